#include "engine/audio/audio_file.h"

#include <fstream>
#include <iterator>

namespace mv {

bool read_audio_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    // One read of the whole file where its size is known (a regular file), not a character at a
    // time: the game reads every cue and the menu track as it starts.
    const std::streamoff size = in.tellg();
    if (size >= 0 && in.seekg(0)) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            error = path + ": read error";
            return false;
        }
        return true;
    }
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return true;
}

}  // namespace mv
