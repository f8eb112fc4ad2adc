#pragma once

#include <filesystem>
#include <string_view>

namespace mv {

// The game names its data files by paths relative to the project root ("assets/ui/x.png",
// "src/ui/main"). These map such a path to a file on disk, below the resource root.

// The folder that program paths are relative to: $MV_RESOURCE_ROOT when set, else the current
// working folder (the game and the tests run from the project root).
std::filesystem::path resource_root();
// An empty path restores the default.
void set_resource_root(const std::filesystem::path& root);

// The file on disk for a program path; absolute paths are kept as they are.
std::filesystem::path resource_path(std::string_view program_path);

// Whether the data file named by a program path exists.
bool exists(std::string_view program_path);

}  // namespace mv
