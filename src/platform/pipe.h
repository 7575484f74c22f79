#pragma once

#include "platform/handle.h"

#include <chrono>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace zorv::platform {

/// Our end of a pipe to another process. One thread may read while another writes.
/// A wait that `stop` ends throws `std::errc::operation_canceled`.
class Pipe {
public:
    Pipe() = default;
    explicit Pipe(Handle handle) : handle_{std::move(handle)} {}

    /// Waits for some bytes and returns their number; 0 once the other end is closed.
    std::size_t read(std::span<char> buffer, const std::stop_token& stop = {});
    /// Likewise, but nothing when none came in time. A limit of zero takes only what is there.
    std::optional<std::size_t> read_for(std::span<char> buffer, std::chrono::milliseconds limit,
                                        const std::stop_token& stop = {});
    std::string read_to_end(const std::stop_token& stop = {});

    /// Throws `std::errc::broken_pipe` when the other end is closed.
    void write(std::string_view bytes, const std::stop_token& stop = {});

    void close() { handle_ = {}; }

private:
    std::optional<std::size_t> read_within(std::span<char> buffer,
                                           std::optional<std::chrono::milliseconds> limit,
                                           const std::stop_token& stop);

    Handle handle_;
};

} // namespace zorv::platform
