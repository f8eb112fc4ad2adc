/*
 * Reads whole regular files under a size cap, and replaces files by renaming a finished temporary
 * over them. Both jobs hold their descriptor in a small owning class, so an early return cannot
 * leak it. The write hook sits in a function-local static that the setter fills and the writer
 * calls last, once the rename has succeeded.
 */
#include "engine/io/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace mv {

namespace {

std::function<void(const std::filesystem::path&)>& after_write_hook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

// Sole owner of one descriptor: copying is deleted because two owners would close the same number
// twice, and by then it might belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Callable by hand when the result matters, since a destructor cannot report it. Setting fd_
    // to -1 makes the destructor's later call do nothing.
    bool close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than offered: of 10 bytes with 4 taken, the next round offers
        // the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; failure here is not fatal, the content already is.
void sync_folder(const std::filesystem::path& folder) {
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

}  // namespace

FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileRead result;
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever; anything but a regular file
    // is refused below anyway.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // ENOTDIR means that a parent in the path is a plain file, so nothing can exist there.
        // Other errors count as Failed.
        result.status =
            (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::NotFound : ReadStatus::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // Read to the end rather than trusting the size: the file may change while we read.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.bytes.clear();
            return result;
        }
        if (got == 0) {
            break;
        }
        // Tested before appending, so the result never outgrows the limit: with a limit of 100 and
        // 90 bytes held, 10 more are kept but 11 give TooLarge.
        if (result.bytes.size() + static_cast<std::size_t>(got) > max_bytes) {
            result.bytes.clear();
            result.status = ReadStatus::TooLarge;
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    result.status = ReadStatus::Ok;
    return result;
}

bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename()) {
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        // The error is not looked at here: without the folder, creating the temporary file fails
        // below.
        std::filesystem::create_directories(folder, error);
    }
    // A name of this save's own, so two processes saving the same file never write into one
    // temporary file.
    std::string temporary = path.string() + ".tmp-XXXXXX";
    {
        // mkostemp writes the chosen name over the X's, so from here on the string names the real
        // file for unlink and rename.
        FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
        if (fd.get() < 0) {
            return false;
        }
        // mkostemp creates the file with mode 0600, hence the fchmod. The flush must come before
        // the rename, or a crash could leave the new name on unwritten data. Closing by hand lets
        // a late error stop the replacement.
        const bool ok = ::fchmod(fd.get(), 0644) == 0 && write_all(fd.get(), bytes) &&
                        ::fsync(fd.get()) == 0 && fd.close();
        if (!ok) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder);
    if (after_write_hook()) {
        after_write_hook()(path);
    }
    return true;
}

bool file_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void set_after_write_hook(std::function<void(const std::filesystem::path&)> hook) {
    after_write_hook() = std::move(hook);
}

}  // namespace mv
