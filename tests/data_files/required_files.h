#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// Data files that arrive later from their own authors. Until a switch is flipped (or, for a
// shader program, its path leaves the list of those still to come), a missing file of that kind
// is listed as skipped; a file that is present is always checked in full. From then on a missing
// file fails the check.

namespace mirre::data_files {

inline constexpr bool PICTURES_REQUIRED = true;

// Programs whose screens have not been written yet; an author removes a path on landing it.
inline constexpr std::array<std::string_view, 0> SHADERS_TO_COME{
};

constexpr bool shader_required(std::string_view path) {
    return std::find(SHADERS_TO_COME.begin(), SHADERS_TO_COME.end(), path) == SHADERS_TO_COME.end();
}

}  // namespace mirre::data_files
