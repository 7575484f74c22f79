#pragma once

#include "app/game_output.h"
#include "common/paths.h"
#include "launcher/instances/instance_handle.h"
#include "launcher/instances/running.h"
#include "platform/mutex.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <thread>

namespace zorv::app {

/// This launcher's picture of the running games, whichever launcher has started them.
class InstanceManager {
public:
    InstanceManager(const Paths& paths, std::function<void()> notify_changed)
        : paths_{paths}, notify_changed_{std::move(notify_changed)} {}

    /// Keeps the picture fresh from now on. Other processes give no sign of a change, so this polls, and
    /// reads on the way the output of the games that others follow, while somebody waits for it.
    void watch(LauncherOutput& output);
    /// Looks now, for whoever has just made a change.
    void refresh();

    launcher::RunningInstances get_running_instances() const;
    std::optional<launcher::RunningInstanceEntry> find_running(std::string_view instance_id) const;

    /// This launcher waits for the game to end, and wants to know whether the player ended it.
    void follow(platform::ProcessId pid);
    /// What the game's follower reads goes to the sink, which it keeps until the game has ended. Only for a
    /// follower that reads the output: others' looks leave the file to it.
    launcher::OutputSink follow_output(const launcher::RunningInstanceEntry& game);
    /// The player is ending this game, so its exit code says nothing about how it went.
    void note_kill(platform::ProcessId pid);
    /// Whether `note_kill` was called for a followed game, which is no longer followed.
    bool take_kill(platform::ProcessId pid);

    /// Waits, until it is cancelled, for the instance's game to have written more than what is `known`, which
    /// need not hold its news.
    LiveOutput await_output(std::string_view instance_id, const LiveOutput& known,
                            const std::stop_token& stop);

private:
    std::shared_ptr<GameOutput> output_of(const std::string& file) ZORV_REQUIRES(mutex_);
    /// Wakes whoever waits for output or for another game.
    void announce();

    const Paths& paths_;
    const std::function<void()> notify_changed_;
    mutable Mutex mutex_;
    launcher::RunningInstances games_ ZORV_GUARDED_BY(mutex_);
    /// Whether each is being killed.
    std::map<platform::ProcessId, bool> followed_ ZORV_GUARDED_BY(mutex_);
    /// By file, those of the running games that somebody has looked at or that this launcher follows.
    std::map<std::string, std::shared_ptr<GameOutput>, std::less<>> outputs_ ZORV_GUARDED_BY(mutex_);
    /// Counts the announcements, so that none is missed between two waits.
    std::uint64_t announced_ ZORV_GUARDED_BY(mutex_) = 0;
    std::condition_variable_any announcement_;
    std::jthread watcher_;
};

} // namespace zorv::app
