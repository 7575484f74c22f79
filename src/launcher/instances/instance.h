#pragma once

#include "base/safe_paths.h"
#include "common/loader.h"
#include "common/output.h"
#include "common/version_pattern.h"
#include "config/instance_config.h"
#include "config/template_config.h"
#include "game/launch_options.h"
#include "game/minecraft_version.h"
#include "pkg/package_config.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::launcher {

/// One installation of the game's client: its settings inherited, checked and turned into ready values. It
/// is built anew by every load of the configuration. Its own folder is `config::instance_dir`.
struct Instance {
    std::string id;
    /// With everything that it inherits. Never to be saved, which would cut it off from its templates.
    config::InstanceConfig config;
    /// As the player, or its plugin, wrote it.
    config::InstanceConfig original_config;

    game::MinecraftVersion version;
    Loader loader;
    std::optional<VersionPattern> loader_version;
    /// False when no plugin installs the loader, so that the game would start without its mods.
    bool loader_is_supported = true;
    game::LaunchOptions launch;
    std::vector<pkg::PackageConfig> packages;
    /// Where the game runs and addons go. It may not exist yet.
    std::optional<fs::path> game_dir;

    /// Empty until set-up has gathered what the plugins add to the launch.
    game::LaunchModifications modifications;

    /// `templates` have their own inheritance resolved. Touches no file.
    static Instance from_config(std::string id, config::InstanceConfig own,
                                const config::TemplateConfigs& templates, const fs::path& data_folder,
                                const config::TemplateConfig& base_template = {});

    /// Creates the `game_dir`, if the instance has one.
    void ensure_game_dir() const;

    /// Every launch does this, so that nobody is left wondering where their mods are, or why the game has
    /// not the memory that was set.
    void warn_of_settings_without_effect(LauncherOutput& output) const;
};

} // namespace zorv::launcher
