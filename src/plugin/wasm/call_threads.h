#pragma once

#include "platform/mutex.h"

#include <atomic>
#include <functional>
#include <list>
#include <stop_token>
#include <thread>

namespace zorv::plugin {

/// A thread for each running call, which may outlast its handle. They are not the shared pool's, since a hook
/// may run for as long as the game does.
class CallThreads {
public:
    /// Stops the calls that still run, and waits for them.
    ~CallThreads();

    /// Gives the means to stop the `work`, which must not throw.
    std::stop_source start(std::function<void(const std::stop_token&)> work);

private:
    struct Call {
        std::atomic<bool> done = false;
        std::jthread thread;
    };

    Mutex mutex_;
    std::list<Call> calls_ ZORV_GUARDED_BY(mutex_);
    bool closed_ ZORV_GUARDED_BY(mutex_) = false;
};

} // namespace zorv::plugin
