#pragma once

#include "support/net/stand_in_web.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zorv::test {

/// Modrinth's limit: 300 requests a minute, of which all may come at once.
struct ModrinthRateLimit {
    /// How many the bucket holds, and so how many come at once.
    std::size_t budget = 300;
    /// How long the bucket takes to drain when full.
    std::chrono::milliseconds window = std::chrono::minutes{1};
};

/// Modrinth's limiter as its server runs it: a leaky bucket. Every answer says how full it is, and its reset
/// is the whole seconds, rounded down, until it is empty; a refusal is a 429 without `Retry-After` whose only
/// figure of the wait that is needed is in its text. For one stand-in or another: the bench's too.
class ModrinthLimiter {
public:
    using Clock = std::chrono::steady_clock;
    using Headers = std::map<std::string, std::string>;

    explicit ModrinthLimiter(ModrinthRateLimit limit) : limit_{limit} {}

    /// Takes a request: the headers of its answer, and the refusal in place of the answer if it is over the
    /// limit.
    std::optional<WebAnswer> admit(Headers& headers);

    std::size_t refusal_count() const;

private:
    /// Requests a millisecond, which the bucket drains by.
    double pace() const;

    ModrinthRateLimit limit_;
    mutable std::mutex mutex_;
    double level_ = 0;
    Clock::time_point drained_at_ = Clock::now();
    std::size_t refusals_ = 0;
};

} // namespace zorv::test
