#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace mv {

// The folder that holds the player's own files: $XDG_DATA_HOME/<game>, else ~/.local/share/<game>.
// Created when missing. Empty when no home folder can be found, so saves fail instead of writing
// somewhere unexpected.
std::filesystem::path user_data_dir();

// A file inside the user data folder; empty when there is no folder.
std::filesystem::path user_data_path(std::string_view file_name);

// Where the folder would be, from the environment alone, without creating it.
std::filesystem::path default_user_data_dir();

// Replaces the folder lookup: tests point it at a temporary folder, the web build at its
// persistent mount. An empty function restores the default.
void set_user_data_dir_override(std::function<std::filesystem::path()> provider);

inline constexpr std::string_view USER_DATA_FOLDER_NAME = "mirre-vantle";

}  // namespace mv
