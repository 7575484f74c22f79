#pragma once

#include <functional>
#include <stop_token>

class QThreadPool;

namespace zorv::gui {

/// One computation at a time, off the window's thread, for an object that lives on it.
class BackgroundWork {
public:
    /// Runs on the window's thread, unless the work was cancelled meanwhile; so it may use the owner.
    using Finish = std::function<void()>;
    /// Runs on a worker: it must not touch the owner, and must not throw.
    using Work = std::function<Finish(std::stop_token)>;

    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    ~BackgroundWork() { cancel(); }

    /// Cancels what was started before. Without a pool, Qt's shared one is used.
    void start(Work work, QThreadPool* pool = nullptr);
    void cancel();
    bool is_running() const { return stop_.stop_possible(); }

private:
    std::stop_source stop_{std::nostopstate};
};

} // namespace zorv::gui
