#pragma once

#include "net/http.h"
#include "net/rate_limit.h"
#include "net/trust_store.h"
#include "net/url.h"
#include "platform/mutex.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::net {

/// A span as curl's options take it: milliseconds in a `long`, which is 32 bits on Windows, so that a longer
/// span is held to the most that it holds (some 24 days) instead of wrapping; and never zero, which to curl
/// means no bound at all.
template <class Long = long>
Long curl_milliseconds(std::chrono::milliseconds span) {
    return static_cast<Long>(
        std::clamp<std::int64_t>(span.count(), 1, std::int64_t{std::numeric_limits<Long>::max()}));
}

/// What carries one transfer at a time, and keeps its connections open for the next.
struct Channel {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi{curl_multi_init(), curl_multi_cleanup};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), curl_easy_cleanup};
    /// The scheme, host and port of its last transfer, to which it likely still holds a connection.
    std::string origin{};
};

/// What the transfers of one client share. Each takes a channel for itself and runs on its caller's thread,
/// so that decrypting, hashing and writing spread over all processors without a lock between them. The
/// channels share the names they have looked up, so that a channel that connects to a host that another has
/// reached skips the lookup.
class TransferPool {
public:
    TransferPool(Timeouts timeouts, std::uint64_t most_held);
    ~TransferPool();

    const Timeouts& timeouts() const { return timeouts_; }
    std::uint64_t most_held() const { return most_held_; }
    HostLimits& host_limits() { return host_limits_; }
    TrustStore& trust() { return trust_; }
    void leave_connections_at_end() { leave_at_end_ = true; }

    /// A channel with the options that all requests have, for a transfer to `url`: the idle one that reached
    /// its origin last, if any. The options of the request before are left, so each transfer sets all of its
    /// own.
    Channel take(const Url& url);
    void give_back(Channel channel);

private:
    static void lock_shared(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
    static void unlock_shared(CURL* handle, curl_lock_data data, void* self);

    /// Nothing where a new channel is to be made: up to `spared` channels, a transfer to an origin that no
    /// idle channel has reached gets a new one, which leaves the idle ones to their own hosts. Else a batch's
    /// first transfers would take the channel that fetched its documents, and the next document would wait
    /// for a handshake behind them.
    std::optional<Channel> take_idle(std::string_view origin, std::size_t spared);
    Channel new_channel();

    Timeouts timeouts_;
    std::uint64_t most_held_;
    HostLimits host_limits_;
    TrustStore trust_;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> shared_locks_;
    // Before the channels, which must all be gone when it goes.
    std::unique_ptr<CURLSH, decltype(&curl_share_cleanup)> shared_;
    Mutex mutex_;
    std::vector<Channel> idle_ ZORV_GUARDED_BY(mutex_);
    std::size_t made_ ZORV_GUARDED_BY(mutex_) = 0;
    std::atomic<bool> leave_at_end_ = false;
};

} // namespace zorv::net
