/*
 * Layers instance settings, maps them to JSON, and works out a loader requirement and folders from
 * them. `merge` changes the object it is called on, so callers such as `resolve_instance` copy the
 * parent and lay the child over that copy. Keys without a field of their own travel in `extra`,
 * which `describe` flattens and `merge` combines through `merge_json`. The folder functions take
 * the id separately, since the settings do not hold it.
 */
#include "config/instance_config.h"

#include "base/json/record.h"
#include "base/safe_paths.h"
#include "base/text.h"
#include "common/list_or_single.h"
#include "config/ids.h"
#include "config/merging.h"

namespace zorv::config {
namespace {

/// Objects are merged key by key, null changes nothing, and anything else replaces.
void merge_json(json::Value& parent, const json::Value& child) {
    if (!parent.as<json::Object>() || !child.as<json::Object>()) {
        parent = child;
        return;
    }
    // Parent {"a":1,"b":{"c":2}} with child {"a":null,"b":{"d":3}} gives
    // {"a":1,"b":{"c":2,"d":3}}: the null leaves "a" alone, and "b" is merged one level down.
    for (const auto& [key, value] : *child.as<json::Object>()) {
        if (value.is_null())
            continue;
        if (auto* inherited = parent.find(key))
            merge_json(*inherited, value);
        else
            parent.set(key, value);
    }
    parent = parent.normalized();
}

} // namespace

void InstanceConfig::merge(const InstanceConfig& child) {
    // The parent's ids come first, then the child's. `resolve_instance` loops over its untouched
    // `own.from`, so this growing list does not disturb it.
    append(from, child.from);
    from.written_as_list = true;
    override_if_set(type, child.type);
    override_if_set(name, child.name);
    override_if_set(icon, child.icon);
    override_if_set(version, child.version);
    override_if_set(loader, child.loader);
    launch.merge(child.launch);
    override_if_set(window.resolution, child.window.resolution);
    override_if_set(modpack, child.modpack);
    // Repeats stay in for now. `resolve_instance` later keeps the last entry for a package, so the
    // child's entries must follow the parent's to win.
    append(packages, child.packages);
    override_if_set(datapack_folder, child.datapack_folder);
    override_if_set(package_stability, child.package_stability);
    append(overrides.suppress, child.overrides.suppress);
    append(overrides.force, child.overrides.force);
    override_if_set(custom_logging_plugin, child.custom_logging_plugin);
    for (const auto& [key, value] : child.extra)
        if (!value.is_null())
            merge_json(extra[key], value);

    // These say what one instance is and where it lives, so they are never inherited.
    dir = child.dir;
    // Plain assignment, unlike `override_if_set`: a value the child leaves unset clears the
    // parent's, and a false flag replaces a true one.
    source_plugin = child.source_plugin;
    is_editable = child.is_editable;
    is_deletable = child.is_deletable;
    custom_launch = child.custom_launch;
    imported = child.imported;
}

json::Form<ClientWindowConfig> describe(json::Tag<ClientWindowConfig>) {
    return json::record("ClientWindowConfig",
                        json::defaulted("resolution", &ClientWindowConfig::resolution).omit_when_empty());
}

json::Form<InstanceConfig> describe(json::Tag<InstanceConfig>) {
    using Config = InstanceConfig;
    // A new setting needs an entry here and a line in `merge`; without the entry its key would end
    // up in `extra`.
    return json::record(
        "InstanceConfig",
        json::defaulted("from", &Config::from).omit_when_empty(),
        json::optional("type", &Config::type),
        json::optional("name", &Config::name).omit_when_empty(),
        json::optional("icon", &Config::icon).omit_when_empty(),
        json::optional("version", &Config::version).omit_when_empty(),
        json::optional("loader", &Config::loader).omit_when_empty(),
        json::defaulted("launch", &Config::launch).omit_when_default(),
        json::defaulted("window", &Config::window).omit_when_default(),
        json::optional("modpack", &Config::modpack).omit_when_empty(),
        json::defaulted("packages", &Config::packages).omit_when_empty(),
        json::optional("datapack_folder", &Config::datapack_folder).omit_when_empty(),
        json::optional("package_stability", &Config::package_stability).omit_when_empty(),
        json::defaulted("overrides", &Config::overrides).omit_when_default(),
        json::optional("dir", &Config::dir).alias("game_dir").omit_when_empty(),
        json::optional("source_plugin", &Config::source_plugin).omit_when_empty(),
        json::defaulted("is_editable", &Config::is_editable).omit_when_default(),
        json::defaulted("is_deletable", &Config::is_deletable).omit_when_default(),
        json::defaulted("custom_launch", &Config::custom_launch).omit_when_default(),
        json::optional("custom_logging_plugin", &Config::custom_logging_plugin).omit_when_empty(),
        json::defaulted("imported", &Config::imported).omit_when_default(),
        json::flattened(&Config::extra));
}

LoaderRequirement parse_loader_requirement(std::string_view text) {
    const auto [name, version] = split_once(text, "@").value_or(std::pair{text, std::string_view{}});
    LoaderRequirement requirement{.loader = Loader::from_str(name)};
    // "fabric" and "fabric@" both leave the version unset.
    if (!version.empty())
        requirement.version = VersionPattern::from_str(version);
    return requirement;
}

fs::path instance_dir(const fs::path& data_folder, std::string_view id) {
    // Throws before a path is built; "a/b", for instance, fails because '/' is not allowed in a
    // stored id.
    check_stored_instance_id(id);
    // Joined as one text: on its own, Windows would take the id "c:x" for a path on another drive.
    return data_folder / to_path("instances/" + std::string{id}).make_preferred();
}

std::optional<fs::path> game_dir_of(const InstanceConfig& config, const fs::path& data_folder,
                                    std::string_view id) {
    // An empty path would be the working folder, wherever the launcher happened to start.
    if (!config.dir || config.dir->empty())
        return instance_dir(data_folder, id) / ".minecraft";
    if (*config.dir == "none")
        return std::nullopt;
    // Not joined to `data_folder`, and `id` goes unchecked here, as it does for "none".
    return to_path(*config.dir);
}

} // namespace zorv::config
