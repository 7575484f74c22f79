/*
 * Reads the system clock as whole seconds since 1970, with the throwing function built on the one
 * that returns an optional.
 */
#include "common/timestamp.h"

#include "base/error.h"

#include <chrono>

namespace zorv {

std::optional<std::uint64_t> readable_utc_timestamp() {
    // Floor, not truncation: half a second before the epoch gives -1 and not 0, so it is refused.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto seconds = now.time_since_epoch().count();
    if (seconds < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(seconds);
}

std::uint64_t utc_timestamp() {
    const auto seconds = readable_utc_timestamp();
    if (!seconds)
        throw Error{"The system clock is set before 1970"};
    return *seconds;
}

} // namespace zorv
