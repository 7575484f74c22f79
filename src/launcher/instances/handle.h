#pragma once

#include "launcher/instances/running.h"
#include "launcher/instances/world_files.h"
#include "platform/process.h"
#include "plugin/documents/instance.h"
#include "plugin/handles.h"

#include <optional>

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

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
    /// The plugins that run for as long as the game does.
    plugin::HookHandles<plugin::Nothing> companions;
};

/// Stays with the game: echoes its output, shares the world files with new worlds, and at its end unregisters
/// it and tells the plugins. Gives its exit code, 0 if a plugin started it. Cancelling leaves the game
/// running.
int run_instance_until_exit(InstanceHandle handle, const plugin::PluginManager& plugins, const Paths& paths,
                            const Job& job);

} // namespace zorv::launcher
