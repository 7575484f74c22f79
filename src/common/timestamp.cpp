#include "common/timestamp.h"

#include "base/error.h"

#include <chrono>

namespace zorv {

std::uint64_t utc_timestamp() {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto seconds = now.time_since_epoch().count();
    if (seconds < 0)
        throw Error{"The system clock is set before 1970"};
    return static_cast<std::uint64_t>(seconds);
}

} // namespace zorv
