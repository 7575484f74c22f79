#include "platform/pipe.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zorv::platform {
namespace {

/// False when the limit passes first.
bool await(const Handle& pipe, short event, std::optional<std::chrono::milliseconds> limit,
           const std::stop_token& stop) {
    const Handle wake{::eventfd(0, EFD_CLOEXEC)};
    if (!wake)
        throw_last_error("Failed to wait for a pipe");
    const std::stop_callback on_stop{stop, [&] { ::eventfd_write(descriptor(wake), 1); }};

    std::array watched{pollfd{descriptor(pipe), event, 0}, pollfd{descriptor(wake), POLLIN, 0}};
    const int timeout = limit ? static_cast<int>(std::clamp<std::int64_t>(limit->count(), 0, INT_MAX)) : -1;
    const int ready = uninterrupted([&] { return ::poll(watched.data(), watched.size(), timeout); });
    if (ready < 0)
        throw_last_error("Failed to wait for a pipe");
    return ready > 0;
}

} // namespace

std::optional<std::size_t> Pipe::read_within(std::span<char> buffer,
                                             std::optional<std::chrono::milliseconds> limit,
                                             const std::stop_token& stop) {
    do {
        if (stop.stop_requested())
            throw_cancelled();
        const auto count = ::read(descriptor(handle_), buffer.data(), buffer.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        // How a duplex pipe ends when the other side left some of our bytes unread.
        if (errno == ECONNRESET)
            return 0;
        if (errno != EAGAIN)
            throw_last_error("Failed to read from a pipe");
    } while (await(handle_, POLLIN, limit, stop));
    return std::nullopt;
}

void Pipe::write(std::string_view bytes, const std::stop_token& stop) {
    ignore_broken_pipes();
    while (!bytes.empty()) {
        const auto count = ::write(descriptor(handle_), bytes.data(), bytes.size());
        if (count >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
        else if (errno != EAGAIN)
            throw_last_error("Failed to write to a pipe");
        else if (stop.stop_requested())
            throw_cancelled();
        else
            await(handle_, POLLOUT, std::nullopt, stop);
    }
}

} // namespace zorv::platform
