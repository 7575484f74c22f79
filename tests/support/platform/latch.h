#pragma once

#include "support/platform/patience.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace zorv::test {

/// A countdown that threads meet at. `std::latch` loses wake-ups where the standard library has no futex
/// and reads its count outside any lock, as MinGW's GCC 12 does; a mutex and a condition variable do not.
class Latch {
public:
    explicit Latch(std::ptrdiff_t count) : count_{count} {}
    Latch(const Latch&) = delete;
    Latch& operator=(const Latch&) = delete;

    void count_down() {
        const std::lock_guard lock{mutex_};
        if (count_ > 0 && --count_ == 0)
            reached_.notify_all();
    }

    /// Throws when the others have not all come within `patience`.
    void wait() {
        if (!wait_for(patience()))
            give_up("the others at a latch");
    }

    /// False when the others have not all come within `bound`, so that a fault fails rather than hangs.
    bool wait_for(std::chrono::milliseconds bound) {
        std::unique_lock lock{mutex_};
        return reached_.wait_for(lock, bound, [this] { return count_ == 0; });
    }

    void arrive_and_wait() {
        count_down();
        wait();
    }

private:
    std::mutex mutex_;
    std::condition_variable reached_;
    std::ptrdiff_t count_;
};

} // namespace zorv::test
