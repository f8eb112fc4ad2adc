/*
 * Turns program paths into disk paths by joining them to a root looked up anew on each call, so a
 * changed override applies from the next lookup.
 */
#include "engine/io/resource_path.h"

#include <cstdlib>
#include <system_error>

#include "engine/io/file_access.h"

namespace mv {

namespace {

std::filesystem::path& root_override() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

std::filesystem::path resource_root() {
    if (!root_override().empty()) {
        return root_override();
    }
    if (const char* root = std::getenv("MV_RESOURCE_ROOT"); root && *root) {
        return root;
    }
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    // "." still resolves against the working folder when its full name cannot be obtained.
    return error ? std::filesystem::path(".") : current;
}

void set_resource_root(const std::filesystem::path& root) {
    root_override() = root;
}

std::filesystem::path resource_path(std::string_view program_path) {
    std::filesystem::path path(program_path);
    if (path.is_absolute()) {
        return path;
    }
    return resource_root() / path;
}

bool exists(std::string_view program_path) {
    // An empty path would otherwise resolve to the root folder itself and be reported as existing.
    if (program_path.empty()) {
        return false;
    }
    return file_exists(resource_path(program_path));
}

}  // namespace mv
