/*
 * Closes owned descriptors, reports `errno` as an error code and writes whole buffers, with
 * `SIGPIPE` ignored on request so that a closed pipe shows up as a failed write.
 */
#include "platform/linux/descriptor.h"

#include "platform/failure.h"

#include <csignal>
#include <unistd.h>

namespace zorv::platform {

Handle::~Handle() {
    if (*this)
        ::close(descriptor(*this));
}

std::error_code last_error() {
    return {errno, std::system_category()};
}

bool write_whole(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto count = uninterrupted([&] { return ::write(descriptor, bytes.data(), bytes.size()); });
        if (count <= 0) {
            // A write that took nothing and said nothing would never end.
            if (count == 0)
                errno = EIO;
            return false;
        }
        // After 3 of 10 bytes are taken, the next round writes the other 7.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

void ignore_broken_pipes() {
    [[maybe_unused]] static const auto previous = std::signal(SIGPIPE, SIG_IGN);
}

} // namespace zorv::platform
