#pragma once

#include "launcher/instances/running.h"
#include "launcher/instances/world_files.h"
#include "platform/process.h"
#include "plugin/documents/instance_setup.h"
#include "plugin/handles.h"

#include <functional>
#include <optional>
#include <string_view>

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// Hears each piece of a game's output once, as its follower reads it. `restarted` says that the file has
/// been cut short, and that the piece is the first of what it holds now.
using OutputSink = std::function<void(std::string_view piece, bool restarted)>;

/// A game that has been started. Dropping this leaves the game running, and registered.
struct InstanceHandle {
    RunningInstanceEntry entry;
    /// What the hooks are told of this launch.
    plugin::InstanceLaunchArg argument;
    /// Nothing for a game that a plugin started, and likewise the world files.
    std::optional<platform::Child> child;
    std::optional<WorldFiles> world_files;
    /// The file that the game writes its output to, open for reading.
    std::optional<platform::File> game_output;
    /// Whoever else in this process follows the output, beside the echo.
    OutputSink output_sink;
    /// The plugins that run for as long as the game does.
    plugin::HookHandles<plugin::Nothing> companions;
};

/// How a game ended.
struct GameEnd {
    /// 0 if a plugin started it.
    int exit_code = 0;
    /// Where the code is another, the game's last lines, read through the handle opened as it started: once
    /// it has ended, any look at the running games may remove its file.
    std::string last_lines{};
};

/// Stays with the game: echoes its output and hands it to the sink, shares the world files with new worlds,
/// and at its end unregisters it and tells the plugins. Cancelling leaves the game running.
GameEnd run_instance_until_exit(InstanceHandle handle, const plugin::PluginManager& plugins,
                                const Paths& paths, const Job& job);

} // namespace zorv::launcher
