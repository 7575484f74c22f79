#include "base/parallel.h"

#include "base/error.h"
#include "platform/mutex.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zorv {
namespace {

/// Set on the pool's threads and on the extra ones of a batch.
thread_local bool on_worker_thread = false;

/// Threads are made as they are needed and then kept. A task never waits for a thread, which is what lets
/// batches nest without deadlock.
class Pool {
public:
    /// False when every thread is taken.
    bool try_start(std::function<void()> task) {
        const MutexLock lock{mutex_};
        if (idle_ > 0)
            --idle_;
        else if (!add_thread())
            return false;
        tasks_.push_back(std::move(task));
        task_added_.notify_one();
        return true;
    }

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    /// All are told first, so that they end together rather than one after another.
    ~Pool() {
        for (auto& thread : threads_)
            thread.request_stop();
    }

private:
    static constexpr std::size_t thread_limit = 128;

    bool add_thread() {
        if (threads_.size() == thread_limit)
            return false;
        try {
            threads_.emplace_back([this](const std::stop_token& stop) { serve(stop); });
            return true;
        } catch (const std::system_error&) {
            // Not logged under the pool's lock; the caller does the work itself, as when every thread is
            // taken.
            return false;
        }
    }

    void serve(const std::stop_token& stop) {
        on_worker_thread = true;
        MutexLock lock{mutex_};
        while (task_added_.wait(lock, stop, [this]() ZORV_REQUIRES(mutex_) { return !tasks_.empty(); })) {
            const auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            ++idle_;
        }
    }

    Mutex mutex_;
    std::condition_variable_any task_added_;
    std::deque<std::function<void()>> tasks_ ZORV_GUARDED_BY(mutex_);
    std::size_t idle_ ZORV_GUARDED_BY(mutex_) = 0;
    std::vector<std::jthread> threads_;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

/// A batch's workers. One made outside the pool always gets its limit: when the pool's threads are all
/// taken, by another caller's long batch perhaps, the rest are threads of the batch's own, which end with it.
/// A batch made in a worker's item takes only what the pool has free, its caller working as well, so that
/// nesting stays bounded.
class Workers {
public:
    Workers() : own_threads_{!on_worker_thread} {}
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers() { join(); }

    /// False when no thread was to be had.
    bool try_start(const std::function<void()>& task) {
        if (pool().try_start(task))
            return true;
        if (!own_threads_)
            return false;
        try {
            const MutexLock lock{mutex_};
            extra_.emplace_back([task] {
                on_worker_thread = true;
                task();
            });
            return true;
        } catch (const std::system_error&) {
            // The work is done all the same, by the workers that the batch has or by its caller, as when the
            // pool has no thread free. Not logged under the batch's lock.
            return false;
        }
    }

    /// Once every task has ended.
    void join() {
        std::vector<std::jthread> extra;
        {
            const MutexLock lock{mutex_};
            extra = std::move(extra_);
        }
        extra.clear();
    }

private:
    const bool own_threads_;
    Mutex mutex_;
    std::vector<std::jthread> extra_ ZORV_GUARDED_BY(mutex_);
};

/// Runs `step` without `mutex`, which the caller holds. The first failure is kept in `failure` as an `Error`
/// of its own, so that no exception is shared between threads, and stops the others through `stop`.
template <class Step>
bool guarded(Mutex& mutex, std::optional<Error>& failure, std::stop_source& stop, const Step& step)
    ZORV_REQUIRES(mutex) {
    mutex.unlock();
    try {
        step();
        mutex.lock();
        return true;
    } catch (...) {
        auto error = Error::current();
        mutex.lock();
        if (!failure)
            failure = std::move(error);
        stop.request_stop();
        return false;
    }
}

/// One batch under way: workers claim items, the caller collects the finished ones.
class Run {
public:
    Run(const Batch& batch, const std::stop_token& stop)
        : batch_{batch}, caller_{stop}, relay_{stop, StopRelay{stop_}} {}

    /// False when the pool had no thread to spare.
    bool start_workers() {
        const MutexLock lock{mutex_};
        const auto wanted = std::min(batch_.limit, batch_.count);
        while (workers_ < wanted && threads_.try_start([this] { work(); }))
            ++workers_;
        return workers_ > 0;
    }

    void collect() {
        MutexLock lock{mutex_};
        while (workers_ > 0 || !finished_.empty()) {
            changed_.wait(lock,
                          [this]() ZORV_REQUIRES(mutex_) { return workers_ == 0 || !finished_.empty(); });
            const auto indexes = std::exchange(finished_, {});
            guarded([&] { std::ranges::for_each(indexes, std::cref(batch_.finished)); });
        }
        if (failure_)
            throw Error{*failure_};
        if (next_ < batch_.count)
            throw Error::cancellation();
    }

private:
    struct StopRelay {
        std::stop_source& target;
        void operator()() const { target.request_stop(); }
    };

    void work() {
        const auto stop = stop_.get_token();
        MutexLock lock{mutex_};
        // The caller's token too: a second request to stop returns before the first has reached `stop`.
        while (next_ < batch_.count && !stop.stop_requested() && !caller_.stop_requested()) {
            const auto index = next_++;
            if (guarded([&] { batch_.work(index, stop); }) && batch_.finished) {
                finished_.push_back(index);
                changed_.notify_one();
            }
        }
        --workers_;
        changed_.notify_one();
    }

    template <class Step>
    bool guarded(const Step& step) ZORV_REQUIRES(mutex_) {
        return zorv::guarded(mutex_, failure_, stop_, step);
    }

    const Batch& batch_;
    std::stop_token caller_;
    std::stop_source stop_;
    std::stop_callback<StopRelay> relay_;
    Mutex mutex_;
    std::condition_variable_any changed_;
    // Last, so that its threads are joined before the rest goes.
    Workers threads_;
    std::size_t next_ ZORV_GUARDED_BY(mutex_) = 0;
    std::size_t workers_ ZORV_GUARDED_BY(mutex_) = 0;
    std::vector<std::size_t> finished_ ZORV_GUARDED_BY(mutex_);
    std::optional<Error> failure_ ZORV_GUARDED_BY(mutex_);
};

void run_in_place(const Batch& batch, const std::stop_token& stop) {
    for (std::size_t index = 0; index < batch.count; ++index) {
        throw_if_cancelled(stop);
        batch.work(index, stop);
        if (batch.finished)
            batch.finished(index);
    }
}

} // namespace

class GrowingBatch::State : public std::enable_shared_from_this<State> {
public:
    State(std::size_t limit, const std::stop_token& stop)
        : limit_{std::max<std::size_t>(limit, 1)}, caller_{stop}, relay_{stop, StopRelay{stop_}} {}

    void add(std::vector<Item> items) {
        std::size_t wanted = 0;
        {
            const MutexLock lock{mutex_};
            for (auto& item : items)
                waiting_.emplace(Key{item.size, added_++}, std::move(item));
            if (!is_stopped())
                wanted = std::min(items.size(), limit_ - std::min(workers_, limit_));
            // Counted before they start, so that nobody takes the batch for done meanwhile.
            workers_ += wanted;
        }
        // Made outside the lock, so that the first take their items while the rest are made: a few thousand
        // added at once may start dozens of threads.
        std::size_t started = 0;
        while (started < wanted && threads_.try_start([self = shared_from_this()] { self->serve(); }))
            ++started;
        if (started == wanted)
            return;
        // Without a thread to spare, `run` does the items itself.
        const MutexLock lock{mutex_};
        workers_ -= wanted - started;
        changed_.notify_all();
    }

    void run() {
        // Handed back and forth with `finished_`, so that neither side allocates under the lock each time.
        std::vector<Finished> reports;
        MutexLock lock{mutex_};
        while (true) {
            changed_.wait(lock,
                          [this]() ZORV_REQUIRES(mutex_) { return !finished_.empty() || workers_ == 0; });
            if (!finished_.empty()) {
                reports.swap(finished_);
                guarded([&] {
                    for (const auto& report : reports)
                        report();
                    reports.clear();
                });
                reports.clear();
            } else if (!waiting_.empty() && !is_stopped()) {
                do_next();
            } else {
                break;
            }
        }
        // A copy, since the failure's own exception may be released on a worker's thread.
        if (failure_)
            throw Error{*failure_};
        if (!waiting_.empty())
            throw Error::cancellation();
    }

    void stop_and_wait() {
        stop_.request_stop();
        {
            MutexLock lock{mutex_};
            changed_.wait(lock, [this]() ZORV_REQUIRES(mutex_) { return workers_ == 0; });
        }
        // Here, since the last owner may be one of them.
        threads_.join();
    }

private:
    /// Largest first, then first come.
    struct Key {
        std::uint64_t size;
        std::uint64_t order;
        bool operator<(const Key& other) const {
            return size != other.size ? size > other.size : order < other.order;
        }
    };
    struct StopRelay {
        std::stop_source& target;
        void operator()() const { target.request_stop(); }
    };

    bool is_stopped() const { return stop_.stop_requested() || caller_.stop_requested(); }

    void serve() {
        const MutexLock lock{mutex_};
        while (!waiting_.empty() && !is_stopped())
            do_next();
        --workers_;
        changed_.notify_all();
    }

    void do_next() ZORV_REQUIRES(mutex_) {
        auto item = std::move(waiting_.extract(waiting_.begin()).mapped());
        // What the work holds goes with it, outside the lock that every worker and the caller take.
        const bool worked = guarded([&] {
            item.work(stop_.get_token());
            item.work = nullptr;
        });
        if (worked && item.finished) {
            // Only the first wakes the caller, which takes all that have finished by then.
            if (finished_.empty())
                changed_.notify_all();
            finished_.push_back(std::move(item.finished));
        }
    }

    template <class Step>
    bool guarded(const Step& step) ZORV_REQUIRES(mutex_) {
        return zorv::guarded(mutex_, failure_, stop_, step);
    }

    std::size_t limit_;
    std::stop_token caller_;
    std::stop_source stop_;
    std::stop_callback<StopRelay> relay_;
    Mutex mutex_;
    std::condition_variable_any changed_;
    Workers threads_;
    std::map<Key, Item> waiting_ ZORV_GUARDED_BY(mutex_);
    std::uint64_t added_ ZORV_GUARDED_BY(mutex_) = 0;
    std::size_t workers_ ZORV_GUARDED_BY(mutex_) = 0;
    std::vector<Finished> finished_ ZORV_GUARDED_BY(mutex_);
    std::optional<Error> failure_ ZORV_GUARDED_BY(mutex_);
};

GrowingBatch::GrowingBatch(std::size_t limit, const std::stop_token& stop)
    : state_{std::make_shared<State>(limit, stop)} {}

GrowingBatch::~GrowingBatch() {
    state_->stop_and_wait();
}

void GrowingBatch::add(std::uint64_t size, Work work, Finished finished) {
    std::vector<Item> one;
    one.push_back({size, std::move(work), std::move(finished)});
    state_->add(std::move(one));
}

void GrowingBatch::add(std::vector<Item> items) {
    state_->add(std::move(items));
}

void GrowingBatch::run() {
    state_->run();
}

void start_beside(const std::function<void()>& task) {
    if (!pool().try_start(task))
        task();
}

void parallel_for(const Batch& batch, const std::stop_token& stop) {
    Run run{batch, stop};
    if (batch.count > 1 && batch.limit > 1 && run.start_workers())
        run.collect();
    else
        run_in_place(batch, stop);
}

std::size_t processor_count() {
    return std::max(1U, std::thread::hardware_concurrency());
}

void pause_for(std::chrono::milliseconds delay, const std::stop_token& stop) {
    Mutex mutex;
    MutexLock lock{mutex};
    std::condition_variable_any{}.wait_for(lock, stop, delay, [] { return false; });
    throw_if_cancelled(stop);
}

} // namespace zorv
