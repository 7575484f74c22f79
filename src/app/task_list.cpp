/*
 * Runs each piece of work on its own thread and lists it until it ends. The list changes only
 * under the mutex, while stop requests and joins happen outside it. An ending thread leaves its
 * handle in `last_retired_` and joins the one it finds there, so the destructor has only the last
 * to join.
 */
#include "app/task_list.h"
#include "platform/mutex.h"

#include <utility>
#include <vector>

namespace zorv::app {

TaskList::~TaskList() {
    // Comes first, so that `start` stops runs begun from here on; the next line reaches those
    // already listed.
    closing_.request_stop();
    cancel_where([](RunId, const Entry&) { return true; });

    MutexLock lock{mutex_};
    retired_.wait(lock, [this]() ZORV_REQUIRES(mutex_) { return entries_.empty(); });
    lock.unlock();
    if (last_retired_.joinable())
        last_retired_.join();
}

RunId TaskList::start(std::optional<TaskKind> kind, Work work) {
    const MutexLock lock{mutex_};
    const RunId run{++runs_started_};
    Entry entry{.kind = std::move(kind)};
    if (closing_.stop_requested())
        entry.stop.request_stop();
    // The lock is still held here, so even work that ends at once cannot retire before its entry
    // is in the map.
    entry.thread = std::thread{[this, run, stop = entry.stop.get_token(), work = std::move(work)]() mutable {
        // Destroys the work and what it captured before the run leaves the list.
        std::exchange(work, {})(run, stop);
        retire(run);
    }};
    entries_.emplace(run, std::move(entry));
    return run;
}

void TaskList::cancel(RunId run) {
    cancel_where([&](RunId id, const Entry&) { return id == run; });
}

void TaskList::kill(const TaskKind& kind) {
    cancel_where([&](RunId, const Entry& entry) { return entry.kind == kind; });
}

void TaskList::hide(RunId run) {
    const MutexLock lock{mutex_};
    // Throws if the run is no longer listed.
    entries_.at(run).kind.reset();
}

void TaskList::cancel_where(const std::function<bool(RunId, const Entry&)>& matches) {
    std::vector<std::stop_source> stops;
    {
        const MutexLock lock{mutex_};
        for (const auto& [run, entry] : entries_)
            if (matches(run, entry))
                stops.push_back(entry.stop);
    }
    // Outside the lock, since a request runs the waiters' callbacks.
    for (auto& stop : stops)
        stop.request_stop();
}

void TaskList::retire(RunId run) {
    MutexLock lock{mutex_};
    auto earlier = std::exchange(last_retired_, std::move(entries_.extract(run).mapped().thread));
    retired_.notify_all();
    lock.unlock();
    if (earlier.joinable())
        earlier.join();
}

} // namespace zorv::app
