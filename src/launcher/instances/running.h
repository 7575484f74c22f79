#pragma once

#include "common/output.h"
#include "common/paths.h"
#include "platform/process_table.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// `running_instances.json`, through which all launcher processes know the games that any of them has started.

namespace zorv::launcher {

struct RunningInstanceEntry {
    platform::ProcessId pid = 0;
    std::string instance_id;
    /// The launcher that started the game.
    platform::ProcessId parent_pid = 0;
    /// False for a game that a plugin started.
    bool is_java = true;
    /// Names of files in the `stdio` folder.
    std::optional<std::string> stdin_file;
    std::optional<std::string> stdout_file;
    std::optional<std::string> account;
    /// The process's own (`platform::ProcessInfo::start_time`), so that a process that takes the id later is
    /// not taken for the game. Entries written before it was recorded have none.
    std::optional<std::uint64_t> start_time;

    /// Of this instance and, if one is given, of this account.
    bool matches(std::string_view instance, const std::optional<std::string>& wanted_account = {}) const;

    /// Ids are reused: a recorded start time must match, and a Java game's process must still have to do with
    /// Java.
    bool is_alive() const;

    bool operator==(const RunningInstanceEntry&) const = default;
};

/// In the order in which the games were started.
using RunningInstances = std::vector<RunningInstanceEntry>;

/// The games that still run. An unreadable file fails.
RunningInstances read_running_instances(const Paths& paths);
/// As above; an unreadable file is a warning and counts as empty.
RunningInstances open_running_instances(const Paths& paths, LauncherOutput& output);

/// Likewise, for looking again and again: while the file is unreadable, `last` silently stands in for it.
RunningInstances refresh_running_instances(RunningInstances last, const Paths& paths);

// The three that change the file also drop the games that have ended from it, with their stdio files.

/// Also clears away the stdio files that earlier games have left behind.
void register_running_instance(const RunningInstanceEntry& game, const Paths& paths, LauncherOutput& output);

/// The stdio files of this one game stay, for the stop hooks and the player, until a later launch.
void unregister_running_instance(const RunningInstanceEntry& game, const Paths& paths,
                                 LauncherOutput& output);

/// Ends the game by force and unregisters it. One that cannot be ended stays registered, and that is an
/// error.
void kill_running_instance(const RunningInstanceEntry& game, const Paths& paths, LauncherOutput& output);

/// Types `text` into the game's console. Does nothing for a game that takes no input.
void write_instance_input(const RunningInstanceEntry& game, std::string_view text, const Paths& paths,
                          const std::stop_token& stop);

} // namespace zorv::launcher
