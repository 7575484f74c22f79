#pragma once

#include "app/events.h"
#include "app/instance_manager.h"
#include "app/launcher_data.h"
#include "app/logger.h"
#include "app/passkey_cache.h"
#include "app/task_list.h"
#include "common/job.h"
#include "common/paths.h"
#include "net/http.h"
#include "platform/mutex.h"
#include "plugin/manager.h"
#include "updater/launcher_installation.h"

namespace zorv::app {

/// Whether somebody is there to answer questions. Without a window the output's defaults answer them.
enum class Attendance { Attended, Unattended };

/// All that operations share, for the life of the program. Any thread may use any of it. Its destruction
/// cancels the operations under way, waits for them and finishes the log.
class BackState {
public:
    /// Does no more than open the log, so that nothing delays the window.
    BackState(Paths paths, Attendance attendance);

    /// Loads the plugins, imports the game's own folder and registers this program, all in the background.
    /// Listen to `events` first. Operations wait for the plugins.
    void start_up();
    void await_start_up(const std::stop_token& stop);

    /// Not for a task to cancel, which would leave no plugin loaded; only the end of the program does.
    void reload_plugins();
    void invalidate(InvalidateTarget target);

    /// The defaults, with a message, when the file is damaged.
    LauncherData load_launcher_data(LauncherOutput& output) const;
    /// Reads, changes and writes under the file's lock. A change that changes nothing writes nothing.
    void change_launcher_data(const std::function<void(LauncherData&)>& change,
                              const json::IfDamaged& if_damaged);
    /// As above; a damaged file is started anew and kept aside, with a warning.
    void change_launcher_data(const std::function<void(LauncherData&)>& change, LauncherOutput& output);

    const Paths paths;
    const Attendance attendance;
    Logger logger;
    DroppedFailureLog dropped_failures;
    EventChannel events;
    const net::HttpClient http_client;
    PasskeyCache passkeys;
    plugin::PluginManager plugins;
    InstanceManager instances;
    /// Finds the copy of the launcher that an update replaces. Not to be changed while an update runs.
    std::function<updater::Installation()> locate_installation = updater::Installation::current;

private:
    void show_settings_problems(LauncherOutput& output);
    void load_plugins(std::string_view failure_prefix = {});
    void finish_start_up();

    Mutex start_up_mutex_;
    std::condition_variable_any start_up_finished_;
    bool started_up_ ZORV_GUARDED_BY(start_up_mutex_) = false;

public:
    /// Last, so that every operation has ended before anything else is destroyed.
    TaskList tasks;
};

} // namespace zorv::app
