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

void ignore_broken_pipes() {
    [[maybe_unused]] static const auto previous = std::signal(SIGPIPE, SIG_IGN);
}

} // namespace zorv::platform
