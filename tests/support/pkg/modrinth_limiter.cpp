/*
 * Decides, under one lock, whether a request fits the leaky bucket, and describes the bucket in
 * the headers. No timer runs: the level is brought up to date when a request comes.
 */
#include "support/pkg/modrinth_limiter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace zorv::test {

// 300 a minute is 0.005 a millisecond. An empty window counts as 1 ms, which avoids dividing by
// zero.
double ModrinthLimiter::pace() const {
    return static_cast<double>(limit_.budget) /
           static_cast<double>(std::max<std::int64_t>(limit_.window.count(), 1));
}

std::optional<WebAnswer> ModrinthLimiter::admit(Headers& headers) {
    using namespace std::chrono;
    const std::scoped_lock lock{mutex_};
    const auto now = Clock::now();
    // A second at 0.005 drains 5 requests, never below zero.
    level_ = std::max(0.0, level_ - duration<double, std::milli>{now - drained_at_}.count() * pace());
    drained_at_ = now;

    const auto budget = static_cast<double>(limit_.budget);
    const bool refuses = level_ + 1 > budget;
    if (!refuses)
        level_ += 1;
    const auto until_empty = pace() > 0 ? level_ / pace() / 1000 : 0.0;
    headers = {
        {"X-Ratelimit-Limit", std::to_string(limit_.budget)},
        {"X-Ratelimit-Remaining", std::to_string(static_cast<std::size_t>(std::max(0.0, budget - level_)))},
        {"X-Ratelimit-Reset", std::to_string(static_cast<std::uint64_t>(std::floor(until_empty)))}};
    if (!refuses)
        return std::nullopt;

    // A refused request adds nothing to the level. With the bucket full at 300, room for one more
    // takes 1 / 0.005 = 200 ms.
    ++refusals_;
    // A bucket that takes nothing is closed for as long as it takes to drain.
    const auto wait =
        pace() > 0 ? std::ceil((level_ + 1 - budget) / pace()) : static_cast<double>(limit_.window.count());
    return WebAnswer{
        .status = 429,
        .body = fmt::format(
            R"({{"error": "ratelimit_error", "description": "rate limit exceeded; retry after {} milliseconds"}})",
            static_cast<std::uint64_t>(wait)),
        .headers = headers};
}

std::size_t ModrinthLimiter::refusal_count() const {
    const std::scoped_lock lock{mutex_};
    return refusals_;
}

} // namespace zorv::test
