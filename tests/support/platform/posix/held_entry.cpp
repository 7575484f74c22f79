/*
 * Keeps a file from being changed, renamed or deleted by setting its immutable flag for the
 * object's lifetime. Where the flag cannot be set, as without the privilege for it, in_force_ is
 * false and the destructor only closes the descriptor.
 */
#include "support/platform/held_entry.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zorv::test {
namespace {

bool set_immutable(int descriptor, bool immutable) {
    int flags = 0;
    if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    // FS_IOC_SETFLAGS replaces the whole set, so the file's other flags are read first and passed
    // back unchanged.
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
}

} // namespace

HeldEntry::HeldEntry(const std::filesystem::path& file) : file_{file} {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    in_force_ = set_immutable(descriptor, true);
    native_ = descriptor;
}

HeldEntry::~HeldEntry() {
    if (native_ < 0)
        return;
    const auto descriptor = static_cast<int>(native_);
    if (in_force_)
        set_immutable(descriptor, false);
    ::close(descriptor);
}

} // namespace zorv::test
