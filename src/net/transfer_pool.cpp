#include "net/transfer_pool.h"

#include "base/error.h"
#include "base/parallel.h"
#include "common/io_settings.h"
#include "platform/mutex.h"

#include <algorithm>

namespace zorv::net {
namespace {

void start_curl() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK)
        fail("Failed to start the HTTP client: {}", curl_easy_strerror(started));
}

CURLSH* new_share() {
    start_curl();
    CURLSH* const share = curl_share_init();
    if (!share)
        throw std::bad_alloc{};
    return share;
}

} // namespace

TransferPool::TransferPool(Timeouts timeouts, std::uint64_t most_held)
    : timeouts_{timeouts}, most_held_{most_held}, shared_{new_share(), curl_share_cleanup} {
    CURLSH* const share = shared_.get();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lock_shared);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlock_shared);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    // Not TLS sessions: resuming one still makes the key exchange, so it saves little, and a session shared
    // between threads is kept apart only by OpenSSL's reference counts, which the race checks cannot follow.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

void TransferPool::lock_shared(CURL* /*handle*/, curl_lock_data data, curl_lock_access /*access*/,
                               void* self) {
    static_cast<TransferPool*>(self)->shared_locks_.at(data).lock();
}

void TransferPool::unlock_shared(CURL* /*handle*/, curl_lock_data data, void* self) {
    static_cast<TransferPool*>(self)->shared_locks_.at(data).unlock();
}

TransferPool::~TransferPool() {
    std::vector<Channel> channels;
    {
        const MutexLock lock{mutex_};
        channels = std::exchange(idle_, {});
    }
    if (leave_at_end_) {
        // Their share stays too, which they still name.
        for (auto& channel : channels) {
            (void)channel.easy.release();
            (void)channel.multi.release();
        }
        (void)shared_.release();
        return;
    }
    // Each connection takes leave of its server; some seventy, one after another, held up the end.
    const auto close = [&](std::size_t index, const std::stop_token&) {
        channels[index].easy.reset();
        channels[index].multi.reset();
    };
    parallel_for({.count = channels.size(), .limit = processor_count(), .work = close}, {});
}

Channel TransferPool::take(const Url& url) {
    auto origin = fmt::format("{}://{}:{}", url.scheme, url.host, url.port);
    // As many as transfers run at once, which open as many connections in any case.
    auto channel = take_idle(origin, get_transfer_limit());
    if (!channel)
        channel = new_channel();
    channel->origin = std::move(origin);
    return *std::move(channel);
}

std::optional<Channel> TransferPool::take_idle(std::string_view origin, std::size_t spared) {
    const MutexLock lock{mutex_};
    const auto same = std::ranges::find(idle_.rbegin(), idle_.rend(), origin, &Channel::origin);
    // Else, once enough are made, the one idle longest, whose host is the least likely to be asked again.
    auto taken = same != idle_.rend() ? std::prev(same.base()) : idle_.begin();
    if (taken == idle_.end() || (same == idle_.rend() && made_ < spared)) {
        ++made_;
        return std::nullopt;
    }
    auto channel = std::move(*taken);
    idle_.erase(taken);
    return channel;
}

void TransferPool::give_back(Channel channel) {
    // Not reset, which would free and rebuild every option for each request. What pointed into the transfer
    // that has ended is cleared; the rest each transfer sets.
    CURL* const handle = channel.easy.get();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    const MutexLock lock{mutex_};
    idle_.push_back(std::move(channel));
}

Channel TransferPool::new_channel() {
    Channel channel;
    if (!channel.multi || !channel.easy)
        throw std::bad_alloc{};
    // What all requests have, set once for the channel.
    CURL* const handle = channel.easy.get();
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Or else cancelling would wait for a name lookup that is under way.
    curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, curl_milliseconds(timeouts_.connect));
    curl_easy_setopt(handle, CURLOPT_SHARE, shared_.get());
    trust_.attach(handle);
    return channel;
}

} // namespace zorv::net
