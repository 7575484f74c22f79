#pragma once

#include "game/core.h"
#include "game/launch_options.h"

#include <string>

namespace zorv::game {

/// An instance, as far as the core cares.
struct InstanceSettings {
    fs::path game_dir;
    LaunchOptions options;
    LaunchModifications modifications;
};

/// An instance whose files are all in place, ready to be started.
struct CoreInstance {
    /// With an absolute `game_dir`.
    InstanceSettings settings;
    LoadedVersion version;
    fs::path java_executable;
    /// As the JVM takes it.
    std::string classpath;
};

/// Provides whatever the launch needs and is not there yet: the folder, Java, the JAR, assets and libraries.
CoreInstance create_core_instance(Core& core, const LoadedVersion& version, InstanceSettings settings,
                                  const Job& job);

} // namespace zorv::game
