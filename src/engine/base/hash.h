#pragma once

#include <cstdint>
#include <string_view>

namespace mv {

// 32-bit FNV-1a over the text's bytes (UTF-8 as stored); stable across platforms.
constexpr std::uint32_t fnv1a_32(std::string_view text) {
    std::uint32_t hash = 0x811c9dc5u;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x01000193u;
    }
    return hash;
}

}  // namespace mv
