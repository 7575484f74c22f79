/*
 * Implements file access over one descriptor. The two open functions hand back an empty handle
 * with `errno` set when the system refuses, so their callers decide which failures matter. The
 * other methods work on the open descriptor; reads, writes and kernel copies go on from its
 * position, which `seek` sets.
 */
#include "platform/file.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::platform {
namespace {

int flags_for(OpenMode mode) {
    switch (mode) {
    case OpenMode::Read: break;
    case OpenMode::CreateNew: return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::Truncate: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::Update: return O_RDWR;
    }
    return O_RDONLY;
}

mode_t mode_for(Permissions permissions) {
    switch (permissions) {
    case Permissions::Normal: break;
    case Permissions::OwnerOnly: return 0600;
    case Permissions::Executable: return 0777;
    }
    // The process's umask takes bits away from these: 0666 under umask 022 becomes 0644.
    return 0666;
}

struct stat status_of(const Handle& handle, const fs::path& path) {
    struct stat status {};
    if (::fstat(descriptor(handle), &status) != 0)
        throw_last_error(path);
    return status;
}

} // namespace

Handle File::open_handle(const fs::path& path, OpenMode mode, Permissions permissions) {
    refuse_nul(path.native());
    return Handle{uninterrupted(
        [&] { return ::open(path.c_str(), flags_for(mode) | O_CLOEXEC, mode_for(permissions)); })};
}

Handle File::open_handle_in(const Handle& folder, const fs::path& name, OpenMode mode,
                            Permissions permissions) {
    refuse_nul(name.native());
    // `O_NOFOLLOW` makes a symbolic link at `name` fail instead of leading out of the folder.
    return Handle{uninterrupted([&] {
        return ::openat(descriptor(folder),
                        name.c_str(),
                        flags_for(mode) | O_CLOEXEC | O_NOFOLLOW,
                        mode_for(permissions));
    })};
}

// One system call, so it may fill less than the buffer; 0 means the end of the file unless the
// buffer is empty.
std::size_t File::read(std::span<char> buffer) {
    const auto count =
        uninterrupted([&] { return ::read(descriptor(handle_), buffer.data(), buffer.size()); });
    if (count < 0)
        throw_last_error(path_);
    return static_cast<std::size_t>(count);
}

void File::write(std::string_view bytes) {
    if (!write_whole(descriptor(handle_), bytes))
        throw_last_error(path_);
}

bool File::copy_in_kernel(File& source) {
    constexpr std::size_t step = std::size_t{1} << 30;
    // Some file systems answer 0 at once for a file that is not empty, so that proves nothing.
    for (bool progressed = false;; progressed = true) {
        // Null offsets advance both files' own positions, so each round goes on where the last
        // stopped. A file of 2.5 GiB could take rounds of 1, 1 and 0.5 GiB, then a 0 that ends it
        // with true. False can come after part of the data was copied.
        const auto count =
            ::copy_file_range(descriptor(source.handle_), nullptr, descriptor(handle_), nullptr, step, 0);
        if (count <= 0)
            return count == 0 && progressed;
    }
}

void File::seek(std::uint64_t offset) {
    if (::lseek(descriptor(handle_), static_cast<off_t>(offset), SEEK_SET) < 0)
        throw_last_error(path_);
}

void File::flush() {
    if (uninterrupted([&] { return ::fsync(descriptor(handle_)); }) != 0)
        throw_last_error(path_);
}

std::uint64_t File::size() const {
    return static_cast<std::uint64_t>(status_of(handle_, path_).st_size);
}

Permissions File::permissions() const {
    const auto mode = status_of(handle_, path_).st_mode;
    // Checked first, so 0755 and 0700 are both Executable; 0644 is then Normal and 0600 OwnerOnly.
    if (mode & S_IXUSR)
        return Permissions::Executable;
    return mode & (S_IRWXG | S_IRWXO) ? Permissions::Normal : Permissions::OwnerOnly;
}

bool File::is_at(const fs::path& path) const {
    const auto ours = status_of(handle_, path_);
    struct stat named {};
    // Device and inode together identify a file, so a path that now names a replacement no longer
    // matches. Links in `path` are followed.
    return ::stat(path.c_str(), &named) == 0 && named.st_dev == ours.st_dev && named.st_ino == ours.st_ino;
}

void File::lock() {
    // The lock belongs to the open file, so closing its last descriptor releases it.
    if (uninterrupted([&] { return ::flock(descriptor(handle_), LOCK_EX); }) != 0)
        throw_last_error(path_);
}

bool File::try_lock() {
    if (::flock(descriptor(handle_), LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK)
        throw_last_error(path_);
    return false;
}

} // namespace zorv::platform
