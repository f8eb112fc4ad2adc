#include "engine/audio/audio_file.h"

#include <fstream>
#include <iterator>

namespace mv {

bool read_audio_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return true;
}

}  // namespace mv
