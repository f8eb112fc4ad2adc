#pragma once

// Data files that arrive later from their own authors. Until a switch is flipped, a missing file
// of that kind is listed as skipped; a file that is present is always checked in full. Once the
// last picture (or shader program) has landed, set its switch to true: from then on a missing
// file fails the check.

namespace mirre::data_files {

inline constexpr bool PICTURES_REQUIRED = true;
inline constexpr bool SHADERS_REQUIRED = false;

}  // namespace mirre::data_files
