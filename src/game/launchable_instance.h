#pragma once

#include "game/game_files.h"
#include "game/launch_options.h"

#include <cstdint>
#include <string>

namespace zorv::game {

/// An instance, as far as starting its game goes.
struct InstanceSettings {
    fs::path game_dir;
    LaunchOptions options;
    LaunchModifications modifications;
};

/// An instance whose files are all in place, ready to be started.
struct LaunchableInstance {
    /// With an absolute `game_dir`.
    InstanceSettings settings;
    LoadedVersion version;
    fs::path java_executable;
    /// As the JVM takes it.
    std::string classpath;
    /// Of the runtime at `java_executable`, as it says itself where it does.
    std::uint16_t java_major = 0;
};

/// Fails as `create_launchable_instance` would for a classpath too long for the instance's runtime, before
/// the game's files are fetched. Installs that runtime, if need be.
void check_launchable(GameFiles& game_files, const LoadedVersion& version, const InstanceSettings& settings,
                      const Job& job);

/// Provides whatever the launch needs and is not there yet: the folder, Java, the JAR, assets and libraries.
LaunchableInstance create_launchable_instance(GameFiles& game_files, const LoadedVersion& version,
                                              InstanceSettings settings, const Job& job);

} // namespace zorv::game
