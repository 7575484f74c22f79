/*
 * Layers the public reads over `read_within`, which differ only in the limit they pass and in how
 * they treat its result.
 */
#include "platform/pipe.h"

#include <array>

namespace zorv::platform {

std::size_t Pipe::read(std::span<char> buffer, const std::stop_token& stop) {
    return read_within(buffer, std::nullopt, stop).value_or(0);
}

std::optional<std::size_t> Pipe::read_for(std::span<char> buffer, std::chrono::milliseconds limit,
                                          const std::stop_token& stop) {
    return read_within(buffer, limit, stop);
}

std::string Pipe::read_to_end(const std::stop_token& stop) {
    std::string bytes;
    std::array<char, 16 * 1024> buffer{};
    // A short read does not end the loop; only a count of 0 does.
    while (const auto count = read(buffer, stop))
        bytes.append(buffer.data(), count);
    return bytes;
}

} // namespace zorv::platform
