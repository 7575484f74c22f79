#include "net/transfer_pool.h"

#include "base/error.h"
#include "platform/mutex.h"

namespace zorv::net {

Channel TransferPool::take() {
    auto channel = idle_or_new();
    CURL* const handle = channel.easy.get();
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Or else cancelling would wait for a name lookup that is under way.
    curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
    trust_.attach(handle);
    return channel;
}

void TransferPool::give_back(Channel channel) {
    curl_easy_reset(channel.easy.get());
    const MutexLock lock{mutex_};
    idle_.push_back(std::move(channel));
}

Channel TransferPool::idle_or_new() {
    if (const MutexLock lock{mutex_}; !idle_.empty()) {
        auto channel = std::move(idle_.back());
        idle_.pop_back();
        return channel;
    }
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK)
        fail("Failed to start the HTTP client: {}", curl_easy_strerror(started));
    Channel channel;
    if (!channel.multi || !channel.easy)
        throw std::bad_alloc{};
    return channel;
}

} // namespace zorv::net
