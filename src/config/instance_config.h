#pragma once

#include "base/json/form.h"
#include "common/list_or_single.h"
#include "common/loader.h"
#include "common/package_kinds.h"
#include "common/side.h"
#include "common/version_pattern.h"
#include "config/launch_config.h"
#include "config/package_entries.h"
#include "game/launch_options.h"
#include "game/minecraft_version.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::config {

struct ClientWindowConfig {
    std::optional<game::WindowResolution> resolution;

    bool operator==(const ClientWindowConfig&) const = default;
};

/// The settings of an instance, which are also the greater part of a template.
struct InstanceConfig {
    /// The ids of the templates to inherit from. Once merged, always written as a list.
    DeserListOrSingle<std::string> from;
    std::optional<Side> type;
    std::optional<std::string> name;
    std::optional<std::string> icon;
    std::optional<game::MinecraftVersion> version;
    /// The text of a `LoaderRequirement`.
    std::optional<std::string> loader;
    LaunchConfig launch;
    ClientWindowConfig window;
    std::optional<std::string> modpack;
    PackageList packages;
    std::optional<std::string> datapack_folder;
    std::optional<PackageStability> package_stability;
    PackageOverrides overrides;
    /// See `game_dir_of`.
    std::optional<std::string> dir;
    /// The plugin that supplies and stores these settings.
    std::optional<std::string> source_plugin;
    /// What the `source_plugin` allows; without one, everything is allowed.
    bool is_editable = false;
    bool is_deletable = false;
    /// A plugin starts the game.
    bool custom_launch = false;
    std::optional<std::string> custom_logging_plugin;
    bool imported = false;
    /// Every other key, kept for the plugins that read it.
    std::map<std::string, json::Value> extra;

    /// Lays the settings of an inheriting `child` over these.
    void merge(const InstanceConfig& child);

    bool operator==(const InstanceConfig&) const = default;
};

/// By instance id.
using InstanceConfigs = std::map<std::string, InstanceConfig, std::less<>>;

json::Form<ClientWindowConfig> describe(json::Tag<ClientWindowConfig>);
json::Form<InstanceConfig> describe(json::Tag<InstanceConfig>);

/// A loader text, `name[@version]`, taken apart.
struct LoaderRequirement {
    Loader loader;
    std::optional<VersionPattern> version;
};

LoaderRequirement parse_loader_requirement(std::string_view text);

/// `instances/<id>` in the data folder. Fails for an id that would name anything else, or that this system
/// cannot hold as a folder's name: the rule of a stored instance, since the folder may be there already.
std::filesystem::path instance_dir(const std::filesystem::path& data_folder, std::string_view id);

/// Where the instance's game runs: the `dir` setting as it stands, nowhere if that is "none", and by default
/// (an empty setting too) `.minecraft` in the `instance_dir`.
std::optional<std::filesystem::path>
game_dir_of(const InstanceConfig& config, const std::filesystem::path& data_folder, std::string_view id);

} // namespace zorv::config
