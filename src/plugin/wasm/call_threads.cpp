#include "plugin/wasm/call_threads.h"

#include "base/error.h"
#include "platform/mutex.h"

namespace zorv::plugin {

CallThreads::~CallThreads() {
    MutexLock lock{mutex_};
    closed_ = true;
    lock.unlock();

    for (auto& call : calls_)
        call.thread.request_stop();
    calls_.clear();
}

std::stop_source CallThreads::start(std::function<void(const std::stop_token&)> work) {
    const MutexLock lock{mutex_};
    // A call that is being stopped may still try to start another.
    if (closed_)
        throw Error::cancellation();
    calls_.remove_if([](const Call& call) { return call.done.load(); });

    auto& call = calls_.emplace_back();
    call.thread = std::jthread{[&done = call.done, work = std::move(work)](const std::stop_token& stop) {
        work(stop);
        done = true;
    }};
    return call.thread.get_stop_source();
}

} // namespace zorv::plugin
