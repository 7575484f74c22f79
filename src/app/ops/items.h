#pragma once

#include "app/operation.h"
#include "common/loader.h"
#include "config/template_config.h"
#include "plugin/documents/controls.h"

#include <filesystem>

namespace zorv::app {

using plugin::ConfigKind;

/// An instance or a template, as the home page lists it.
struct ItemInfo {
    std::string id;
    ConfigKind kind = ConfigKind::Instance;
    std::optional<std::string> name;
    std::optional<std::string> icon;
    std::optional<game::MinecraftVersion> version;
    std::optional<Loader> loader;
    std::optional<Side> side;
    std::optional<std::string> source_plugin;
    bool editable = false;
    bool deletable = false;

    bool operator==(const ItemInfo&) const = default;
};

struct ItemList {
    /// The configured ones by id, then the versions found in the game's own folder.
    std::vector<ItemInfo> instances;
    /// The base template, then the others by id.
    std::vector<ItemInfo> templates;
};

/// What the configuration editor edits.
struct ConfigTarget {
    std::optional<std::string> id;
    bool creating = false;
    ConfigKind kind = ConfigKind::Instance;

    bool operator==(const ConfigTarget&) const = default;
};

template <class Settings>
struct ConfigForms {
    /// With everything that it inherits.
    Settings resolved;
    /// As it is written.
    Settings stored;
};

struct WorldInfo {
    std::string name;
    std::optional<std::filesystem::path> icon;
};

struct InstanceFiles {
    std::vector<WorldInfo> worlds;
    std::vector<std::filesystem::path> screenshots;
};

/// Plugins add instances and templates of their own.
inline constexpr auto items_or_plugins = InvalidateTarget::Items | InvalidateTarget::Plugins;

struct FetchItems {
    static constexpr auto depends_on = items_or_plugins;
    static constexpr std::chrono::seconds fresh_for{30};
    ItemList run(Context& context) const;
    bool operator==(const FetchItems&) const = default;
};

/// Also answers for a version of the game's own folder, with the instance that launching it would create.
struct FetchInstanceConfig {
    std::string id;

    static constexpr auto depends_on = items_or_plugins;
    std::optional<ConfigForms<config::InstanceConfig>> run(Context& context) const;
    bool operator==(const FetchInstanceConfig&) const = default;
};

struct FetchInstanceOrTemplateConfig {
    ConfigTarget target;

    static constexpr auto depends_on = items_or_plugins;
    std::optional<ConfigForms<config::TemplateConfig>> run(Context& context) const;
    bool operator==(const FetchInstanceOrTemplateConfig&) const = default;
};

/// The resolved configurations of those of the templates that exist.
struct FetchParentConfigs {
    std::vector<std::string> ids;

    static constexpr auto depends_on = items_or_plugins;
    std::vector<config::TemplateConfig> run(Context& context) const;
    bool operator==(const FetchParentConfigs&) const = default;
};

struct FetchInstanceFiles {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::Items | InvalidateTarget::RunningInstances;
    InstanceFiles run(Context& context) const;
    bool operator==(const FetchInstanceFiles&) const = default;
};

} // namespace zorv::app
