#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mv {

enum class ReadStatus { Ok, NotFound, Failed, TooLarge };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
};

// The whole file; a file larger than max_bytes is not read at all.
FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes);

// Replaces the file so that a crash leaves either the old or the new content, never a torn mix:
// the bytes go to a temporary file beside the target, are flushed to disk, and the temporary
// file is renamed over the target. Creates the parent folder when missing.
bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

bool file_exists(const std::filesystem::path& path);

// Called after every successful atomic write; the web build syncs its persistent mount here.
// An empty function removes the hook.
void set_after_write_hook(std::function<void(const std::filesystem::path&)> hook);

}  // namespace mv
