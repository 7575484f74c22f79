#include "app/instance_manager.h"

#include "base/error.h"
#include "base/parallel.h"
#include "platform/mutex.h"

namespace zorv::app {
namespace {

constexpr std::chrono::milliseconds refresh_period{75};

} // namespace

void InstanceManager::watch(LauncherOutput& output) {
    {
        const MutexLock lock{mutex_};
        games_ = launcher::open_running_instances(paths_, output);
    }
    watcher_ = std::jthread{[this](const std::stop_token& stop) {
        try {
            for (;;) {
                pause_for(refresh_period, stop);
                ignore_failure("the running games are looked at again at the next turn",
                               [this] { refresh(); });
            }
        } catch (const Error&) {
            // Cancelled: the program is closing.
        }
    }};
}

void InstanceManager::refresh() {
    MutexLock lock{mutex_};
    auto games = launcher::refresh_running_instances(games_, paths_);
    if (games == games_)
        return;
    games_ = std::move(games);
    lock.unlock();
    notify_changed_();
}

launcher::RunningInstances InstanceManager::get_running_instances() const {
    const MutexLock lock{mutex_};
    return games_;
}

std::optional<launcher::RunningInstanceEntry>
InstanceManager::find_running(std::string_view instance_id) const {
    for (const auto& game : get_running_instances())
        if (game.matches(instance_id))
            return game;
    return std::nullopt;
}

void InstanceManager::follow(platform::ProcessId pid) {
    const MutexLock lock{mutex_};
    followed_[pid] = false;
}

void InstanceManager::note_kill(platform::ProcessId pid) {
    const MutexLock lock{mutex_};
    if (const auto found = followed_.find(pid); found != followed_.end())
        found->second = true;
}

bool InstanceManager::take_kill(platform::ProcessId pid) {
    const MutexLock lock{mutex_};
    const auto node = followed_.extract(pid);
    return !node.empty() && node.mapped();
}

} // namespace zorv::app
