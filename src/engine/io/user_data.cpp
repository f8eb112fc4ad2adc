/*
 * Finds the folder for the player's files, from an override function if one is set, else from the
 * environment and the user database. An empty path means "no folder" and is passed up through each
 * step, so callers must test for it.
 */
#include "engine/io/user_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace mv {

namespace {

std::function<std::filesystem::path()>& override_provider() {
    static std::function<std::filesystem::path()> provider;
    return provider;
}

std::filesystem::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return home;
    }
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The strings in entry point into this buffer; the returned path copies the text before the
    // buffer goes away.
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path default_user_data_dir() {
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && *data_home == '/') {
        return std::filesystem::path(data_home) / USER_DATA_FOLDER_NAME;
    }
    const std::filesystem::path home = home_folder();
    if (home.empty()) {
        return {};
    }
    return home / ".local" / "share" / USER_DATA_FOLDER_NAME;
}

std::filesystem::path user_data_dir() {
    std::filesystem::path folder =
        override_provider() ? override_provider()() : default_user_data_dir();
    if (folder.empty()) {
        return {};
    }
    std::error_code error;
    // A failure here is not reported: the path is returned anyway, and the caller meets the
    // problem when it uses the folder.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::filesystem::path user_data_path(std::string_view file_name) {
    const std::filesystem::path folder = user_data_dir();
    // Joining a name to an empty folder would give a bare relative path, which points into the
    // working folder.
    return folder.empty() ? std::filesystem::path() : folder / file_name;
}

void set_user_data_dir_override(std::function<std::filesystem::path()> provider) {
    override_provider() = std::move(provider);
}

}  // namespace mv
