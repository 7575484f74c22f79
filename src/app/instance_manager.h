#pragma once

#include "common/paths.h"
#include "launcher/instances/running.h"
#include "platform/mutex.h"

#include <functional>
#include <map>
#include <thread>

namespace zorv::app {

/// This launcher's picture of the running games, whichever launcher has started them.
class InstanceManager {
public:
    InstanceManager(const Paths& paths, std::function<void()> notify_changed)
        : paths_{paths}, notify_changed_{std::move(notify_changed)} {}

    /// Keeps the picture fresh from now on. Other processes give no sign of a change, so this polls.
    void watch(LauncherOutput& output);
    /// Looks now, for whoever has just made a change.
    void refresh();

    launcher::RunningInstances get_running_instances() const;
    std::optional<launcher::RunningInstanceEntry> find_running(std::string_view instance_id) const;

    /// This launcher waits for the game to end, and wants to know whether the player ended it.
    void follow(platform::ProcessId pid);
    /// The player is ending this game, so its exit code says nothing about how it went.
    void note_kill(platform::ProcessId pid);
    /// Whether `note_kill` was called for a followed game, which is no longer followed.
    bool take_kill(platform::ProcessId pid);

private:
    const Paths& paths_;
    const std::function<void()> notify_changed_;
    mutable Mutex mutex_;
    launcher::RunningInstances games_ ZORV_GUARDED_BY(mutex_);
    /// Whether each is being killed.
    std::map<platform::ProcessId, bool> followed_ ZORV_GUARDED_BY(mutex_);
    std::jthread watcher_;
};

} // namespace zorv::app
