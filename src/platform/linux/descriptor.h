#pragma once

#include "platform/handle.h"

#include <cerrno>
#include <string_view>

namespace zorv::platform {

inline int descriptor(const Handle& handle) {
    return static_cast<int>(handle.native());
}

/// Repeats a system call that a signal interrupted.
auto uninterrupted(auto call) {
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

/// Writes all of `bytes` to a descriptor that blocks, however the system cuts the writes; false, with `errno`
/// set, where one fails.
bool write_whole(int descriptor, std::string_view bytes);

/// From the first call on, writing to a closed pipe is an error and not a fatal signal.
void ignore_broken_pipes();

} // namespace zorv::platform
