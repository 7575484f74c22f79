/*
 * Carries the state of an instance through its set-up, the step after its packages are installed,
 * and its launch. Each argument struct holds its own full copy of the id, version data and config
 * instead of pointing to a shared object, so it stays valid on its own. The result structs start
 * out as an answer that changes nothing, and a plugin's reply fills in the rest.
 */
#pragma once

#include "base/json/form.h"
#include "common/loader.h"
#include "common/side.h"
#include "common/update_depth.h"
#include "common/version_pattern.h"
#include "config/instance_config.h"
#include "game/launch_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What is exchanged as an instance is set up and launched.

namespace zorv::plugin {

struct VersionInfo {
    std::string version;
    /// All that the launcher knows.
    std::vector<std::string> versions;
};

struct GetLoaderVersionsArg {
    Loader loader;
    std::string minecraft_version;
};

struct OnInstanceSetupArg {
    std::string id;
    std::optional<Side> side;
    std::optional<std::string> inst_dir;
    VersionInfo version_info;
    /// The Minecraft version before this set-up.
    std::optional<std::string> old_version;
    // The kind of loader only; its version is held apart, in the two members that follow.
    Loader loader;
    std::optional<std::string> current_loader_version;
    // A pattern, where current_loader_version is one plain version, so the two can't be compared
    // as text.
    VersionPattern desired_loader_version;
    config::InstanceConfig config;
    std::string internal_dir;
    // This and the flag below have initial values for code that builds the struct, but the JSON
    // record requires both keys.
    UpdateDepth update_depth = UpdateDepth::Shallow;
    bool will_update_packages = false;
    std::string jvm_path;
    std::string game_jar_path;
    std::optional<std::string> classpath;
};

// Absence and emptiness both mean no change: the optionals override nothing and the lists add
// nothing. Replacing the game jar's path and excluding the jar are separate members, so code that
// applies the result has to look at both.
struct OnInstanceSetupResult {
    std::optional<std::string> main_class_override;
    std::optional<std::string> jar_path_override;
    std::vector<std::string> classpath_extension;
    /// The version of the loader that the plugin installed.
    std::optional<std::string> loader_version;
    std::vector<std::string> jvm_args;
    std::vector<std::string> game_args;
    std::vector<game::WrapperCommand> wrappers;
    bool exclude_game_jar = false;
    bool exclude_default_args = false;
};

struct AfterPackagesInstalledArg {
    std::string id;
    std::optional<Side> side;
    std::optional<std::string> inst_dir;
    VersionInfo version_info;
    Loader loader;
    config::InstanceConfig config;
    std::string internal_dir;
    UpdateDepth update_depth = UpdateDepth::Shallow;
};

struct InstanceLaunchArg {
    std::string id;
    std::optional<Side> side;
    std::optional<std::string> inst_dir;
    VersionInfo version_info;
    config::InstanceConfig config;
    // May be empty, so a plugin can't rely on having a process to refer to.
    std::optional<std::uint32_t> pid;
    std::optional<std::string> classpath;
    std::optional<std::string> stdout_path;
    std::optional<std::string> stdin_path;
};

struct ReplaceInstanceLaunchResult {
    /// Nothing when the plugin names no process, which it may also say with 0: never a process to look up or
    /// signal.
    std::optional<std::uint32_t> pid;
    std::optional<std::string> stdout_path;
};

// Each type that is nested in another document needs its own overload too, as VersionInfo does for
// the three arguments that hold it.
json::Form<VersionInfo> describe(json::Tag<VersionInfo>);
json::Form<GetLoaderVersionsArg> describe(json::Tag<GetLoaderVersionsArg>);
json::Form<OnInstanceSetupArg> describe(json::Tag<OnInstanceSetupArg>);
json::Form<OnInstanceSetupResult> describe(json::Tag<OnInstanceSetupResult>);
json::Form<AfterPackagesInstalledArg> describe(json::Tag<AfterPackagesInstalledArg>);
json::Form<InstanceLaunchArg> describe(json::Tag<InstanceLaunchArg>);
json::Form<ReplaceInstanceLaunchResult> describe(json::Tag<ReplaceInstanceLaunchResult>);

} // namespace zorv::plugin
