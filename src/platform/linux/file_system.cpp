/*
 * Answers questions about paths and makes links through system calls. Failures are thrown as
 * system errors, except that a missing entry is an ordinary answer for `entry_kind`, and
 * `flush_folder` ignores them.
 */
#include "platform/file_system.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"
#include "platform/linux/entry_kind.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::platform {

EntryKind entry_kind(const fs::path& path) {
    struct stat status {};
    // `lstat` looks at a link itself, so a dangling link is Link and not Missing.
    if (::lstat(path.c_str(), &status) != 0) {
        // `ENOTDIR` means a file stands where the path needs a folder, as in `a.txt/b`, so nothing
        // can exist there.
        if (errno != ENOENT && errno != ENOTDIR)
            throw_last_error(path);
        return EntryKind::Missing;
    }
    return entry_kind_of(status.st_mode);
}

fs::path real_path(const fs::path& path) {
    std::error_code error;
    auto real = fs::canonical(path, error);
    if (error)
        throw std::system_error{error, path.native()};
    return real;
}

std::optional<fs::path> short_path(const fs::path&) {
    return std::nullopt;
}

std::chrono::system_clock::time_point creation_time(const fs::path& path) {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0)
        throw_last_error(path);
    // Not every file system records a birth time; the mask tells whether this one did.
    const auto time = status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_mtime;
    return std::chrono::sys_seconds{std::chrono::seconds{time.tv_sec}} +
           std::chrono::nanoseconds{time.tv_nsec};
}

void flush_folder(const fs::path& folder) {
    // The parent path of a bare file name is empty, and stands for the current folder.
    const char* name = folder.empty() ? "." : folder.c_str();
    if (const Handle handle{::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)})
        ::fsync(descriptor(handle));
}

void create_hard_link(const fs::path& target, const fs::path& link) {
    // A hard link to a relative symbolic link would lead nowhere from its new folder.
    if (::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW) != 0)
        throw_last_error(target);
}

void create_symbolic_link(const fs::path& target, const fs::path& link) {
    if (::symlink(target.c_str(), link.c_str()) != 0)
        throw_last_error(link);
}

bool is_link_refusal(const std::error_code& error) {
    return error == std::errc::operation_not_permitted || error == std::errc::permission_denied;
}

} // namespace zorv::platform
