#pragma once

#include "app/events.h"
#include "platform/mutex.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace zorv::app {

/// The operations under way, each on a thread of its own: one may wait for a player or a game for hours.
class TaskList {
public:
    using Work = std::function<void(RunId run, const std::stop_token& stop)>;

    /// Cancels what still runs and waits for it.
    ~TaskList();

    /// `work` must not throw. Work started during destruction finds itself cancelled.
    RunId start(std::optional<TaskKind> kind, Work work);

    void cancel(RunId run);
    /// Cancels every run that shows as a task of this kind.
    void kill(const TaskKind& kind);
    /// The run goes on but no longer shows as a task, so `kill` passes it by.
    void hide(RunId run);

    /// Stops when the destruction begins.
    std::stop_token closing() const { return closing_.get_token(); }

private:
    struct Entry {
        std::optional<TaskKind> kind;
        std::stop_source stop;
        std::thread thread;
    };

    void cancel_where(const std::function<bool(RunId, const Entry&)>& matches);
    void retire(RunId run);

    Mutex mutex_;
    std::condition_variable_any retired_;
    std::map<RunId, Entry> entries_ ZORV_GUARDED_BY(mutex_);
    /// A thread cannot join itself, so each that ends joins the one that ended before it.
    std::thread last_retired_ ZORV_GUARDED_BY(mutex_);
    std::uint64_t runs_started_ ZORV_GUARDED_BY(mutex_) = 0;
    std::stop_source closing_;
};

} // namespace zorv::app
