#pragma once

#include "platform/mutex.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::net {

/// How a host means its `X-Ratelimit-Reset`.
enum class ResetKind {
    /// Seconds until its window of requests starts again.
    WindowSeconds,
    /// Whole seconds, rounded down, until its leaky bucket is empty; one request's room frees in a share of
    /// it.
    BucketSeconds,
    /// The Unix time at which its window starts again.
    UnixTime,
};

/// How a service's answers speak of its limit beyond what every host's are read for: a 429, `Retry-After` and
/// the `X-Ratelimit-` headers.
struct LimitWords {
    ResetKind reset_kind = ResetKind::WindowSeconds;
    /// A 403 that says that the limit is spent, or when to ask again, refuses for the limit; elsewhere a 403
    /// refuses the request itself.
    bool forbids_for_limit = false;
    /// A refusal's body may name its wait in milliseconds, finer than its headers can: "retry after 200
    /// milliseconds".
    bool words_wait_in_body = false;
};

/// How an answer of no declared service is read: in each of the ways that services are known to speak of
/// their limits, since a request of a plugin's, or to a service's other hosts, may meet any of them.
inline constexpr LimitWords undeclared_limit_words{.forbids_for_limit = true, .words_wait_in_body = true};

/// How a service's answers read, which its client tells the HTTP layer: nothing of it is known by default.
struct Service {
    /// As players know it, for the words of its failures. Where empty, they name the host.
    std::string name{};
    LimitWords limit_words{};
    /// What it calls its limit, where it says that the limit is spent until its reset.
    std::string limit_name{};
    /// Whether an answer from `host` is the service's; every answer of the client's is, when not given.
    std::function<bool(std::string_view host)> answers_from{};
    /// What the player does about a refusal that the service's client has no words of its own for: where
    /// given, such a refusal names the service and says this. A client that words its refusals itself leaves
    /// it empty, so that its words are the ones that the player reads.
    std::string refusal_advice{};
};

/// What one answer says of its host's limit on requests.
struct LimitReading {
    /// The answer refuses the request for the limit: a 429, or a 403 of a service that refuses so.
    bool refuses = false;
    /// How long to wait before the next request, when the server says: of the waits that one answer names,
    /// the one that ends last, and nothing for one that is over. A wait past `longest_readable_wait` is read
    /// as that.
    std::optional<std::chrono::milliseconds> wait{};
    /// When the wait ends, as the server put it, however far off: the date that it named, or now and the
    /// figure that it gave.
    std::optional<std::chrono::sys_seconds> wait_ends{};
    /// How long the host's window of requests lasts from now, when it says.
    std::optional<std::chrono::milliseconds> window{};
    /// The limit is spent until then, as a service whose reset is a time says.
    std::optional<std::chrono::system_clock::time_point> spent_until{};
    /// The answer named waits, and all of them are over: a wait of nothing, a date past, a reset passed.
    /// Unlike an answer that names none, it asks to be asked again.
    bool is_wait_over = false;
};

/// The answer's head, and as much of its body as was read ahead.
struct LimitedAnswer {
    std::string_view host;
    int status = 0;
    /// The first value of a header.
    std::function<std::optional<std::string>(std::string_view name)> header;
    /// Every value of a header that may come more than once; the first alone, when not given.
    std::function<std::vector<std::string>(std::string_view name)> header_values{};
    std::string_view body;
    /// As its service's client says.
    LimitWords words{};
};

/// The longest wait that is read as it is: a server may ask for any, and a longer one is an outage all the
/// same, so that every wait fits the clocks that it is counted on.
inline constexpr std::chrono::milliseconds longest_readable_wait = std::chrono::days{365 * 100};

LimitReading read_limit(const LimitedAnswer& answer,
                        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

/// Why a host takes nothing before its time.
struct HostRefusal {
    /// As the server's answer was read, for a request that cannot wait so long.
    std::string text{};
    /// The same for the player, where the launcher has words for it.
    std::string for_player{};
    /// The host's limit did not lift after the waits that it asked for, so that waiting for it once more
    /// would only meet it again: a request fails at once, however long it may wait.
    bool is_unlifted = false;
};

/// The hosts that have said when they take requests again, shared by all transfers of one client.
class HostLimits {
public:
    using Clock = std::chrono::steady_clock;

    struct Turn {
        Clock::duration wait{};
        /// Why the host takes nothing before then: empty where the wait is nothing.
        HostRefusal refusal{};
    };

    /// How long a request to `host` waits before it goes: nothing, unless the host asked for a pause. A host
    /// that drains one request at a time gives each waiting request a turn of its own, until its window ends.
    Turn claim_turn(const std::string& host);
    /// The host takes no request before `until`; each turn after it is `turn` later than the one before, up
    /// to `window_end` (at `until` when not given), after which the host is free again.
    void hold(const std::string& host, Clock::time_point until, Clock::duration turn = {},
              std::optional<Clock::time_point> window_end = {}, HostRefusal refusal = {});

private:
    struct Hold {
        Clock::time_point until;
        Clock::duration turn;
        Clock::time_point window_end;
        HostRefusal refusal;
    };
    Mutex mutex_;
    std::map<std::string, Hold, std::less<>> holds_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::net
