#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv {

// Reads a whole sound file; false with a reason when it can't be opened or read.
bool read_audio_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace mv
