/*
 * Answers the window's read-only questions about instances, templates and the files of an
 * instance. Each run loads the configuration afresh and returns copies built from it, so the
 * operations share no state and can be called in any order. Instance lookups can fall back on the
 * versions in the game's own folder, which are presented as instances although the configuration
 * has no entry for them. An unknown id gives an empty result rather than an error.
 */
#include "app/ops/items.h"

#include "app/context.h"
#include "app/game_folder.h"
#include "base/files.h"
#include "config/inheritance.h"
#include "platform/file_system.h"

#include <algorithm>

namespace zorv::app {
namespace {

// What belongs to no plugin can be edited and deleted whatever its flags say; the two flags count
// only once source_plugin is set. The loader is left unset for the caller to fill in.
ItemInfo describe_item(std::string id, ConfigKind kind, const config::InstanceConfig& settings) {
    return {.id = std::move(id),
            .kind = kind,
            .name = settings.name,
            .icon = settings.icon,
            .version = settings.version,
            .side = settings.type,
            .source_plugin = settings.source_plugin,
            .editable = !settings.source_plugin || settings.is_editable,
            .deletable = !settings.source_plugin || settings.is_deletable};
}

std::vector<ItemInfo> list_instances(const launcher::Config& config, Context& context) {
    std::vector<ItemInfo> items;
    for (const auto& [id, instance] : config.instances) {
        auto& item = items.emplace_back(describe_item(id, ConfigKind::Instance, instance.config));
        // These replace the values taken from the settings with those that loading worked out for
        // the instance.
        item.version = instance.version;
        item.loader = instance.loader;
    }
    for (const auto& version : game_folder_versions(context.back, context.output)) {
        const auto id = instance_id_for_version(version.name);
        // The search covers the configured instances and the versions already added, so a
        // configured one wins and two versions that map to the same id give one entry.
        if (std::ranges::find(items, id, &ItemInfo::id) != items.end())
            continue;
        const auto settings = instance_for_version(version);
        auto& item = items.emplace_back(describe_item(id, ConfigKind::Instance, settings));
        item.loader = Loader::from_str(*settings.loader);
        // No configuration entry stands behind it yet: DeleteInstance, for one, would fail with
        // "Instance not found".
        item.editable = item.deletable = false;
    }
    return items;
}

std::vector<ItemInfo> list_templates(const launcher::Config& config) {
    // Not deletable, by the default of ItemInfo.
    std::vector<ItemInfo> items{{.id = std::string{config::base_template_id},
                                 .kind = ConfigKind::BaseTemplate,
                                 .name = "Base Template",
                                 .editable = true}};
    for (const auto& [id, settings] : config.consolidated_templates) {
        auto& item = items.emplace_back(describe_item(id, ConfigKind::Template, settings.instance));
        // The client comes last, so its loader is the one shown when the two sides differ.
        for (const auto side : {Side::Server, Side::Client})
            if (const auto requirement = settings.get_loader(side))
                item.loader = requirement->loader;
    }
    return items;
}

/// What `folder` itself holds of one kind, by name.
std::vector<fs::path> list_folder(const fs::path& folder, platform::EntryKind kind) {
    std::vector<fs::path> paths;
    // A game that has not yet made the folder gives an empty list; the iterator would throw.
    if (!path_exists(folder))
        return paths;
    for (const auto& entry : fs::directory_iterator{folder})
        ignore_failure("an entry that vanishes while its folder is listed is not listed", [&] {
            if (platform::entry_kind(entry) == kind)
                paths.push_back(entry);
        });
    // Directory iteration has no specified order.
    std::ranges::sort(paths);
    return paths;
}

} // namespace

ItemList FetchItems::run(Context& context) const {
    const auto config = context.load_config();
    return {list_instances(config, context), list_templates(config)};
}

std::optional<ConfigForms<config::InstanceConfig>> FetchInstanceConfig::run(Context& context) const {
    const auto config = context.load_config();
    if (const auto found = config.instances.find(id); found != config.instances.end())
        return {{found->second.config, found->second.original_config}};
    // Both forms are the same, since no entry is written that could differ from the resolved
    // settings.
    if (const auto settings = find_game_folder_instance(id, context.back, context.output))
        return {{*settings, *settings}};
    return std::nullopt;
}

std::optional<ConfigForms<config::TemplateConfig>>
FetchInstanceOrTemplateConfig::run(Context& context) const {
    const auto config = context.load_config();
    // Comes before the id check because the base template is found by its kind alone.
    if (target.kind == ConfigKind::BaseTemplate)
        return {{config.base_template, config.base_template}};
    if (!target.id)
        fail("ID missing");

    if (target.kind == ConfigKind::Template) {
        const auto resolved = config.consolidated_templates.find(*target.id);
        if (resolved == config.consolidated_templates.end())
            return std::nullopt;
        // Relies on each consolidated template having its written form under the same id; at
        // throws otherwise.
        return {{resolved->second, config.templates.at(*target.id)}};
    }
    const auto found = config.instances.find(*target.id);
    if (found == config.instances.end())
        return std::nullopt;
    // Wrapped as templates so that one result type serves both kinds; SaveConfig takes only the
    // instance part back out.
    return {{config::TemplateConfig::from_common(found->second.config),
             config::TemplateConfig::from_common(found->second.original_config)}};
}

std::vector<config::TemplateConfig> FetchParentConfigs::run(Context& context) const {
    const auto loaded = context.load_config();
    const auto& templates = loaded.consolidated_templates;
    std::vector<config::TemplateConfig> parents;
    // Keeps the order of the ids, repeats included, and skips unknown ones, so the result can be
    // shorter than ids: "a", "gone", "a" gives two entries when only "a" exists.
    for (const auto& id : ids)
        if (const auto found = templates.find(id); found != templates.end())
            parents.push_back(found->second);
        else if (id == config::base_template_id)
            parents.push_back(loaded.base_template);
    return parents;
}

InstanceFiles FetchInstanceFiles::run(Context& context) const {
    const auto config = context.load_config();
    const auto found = config.instances.find(id);
    if (found == config.instances.end() || !found->second.game_dir)
        return {};
    const auto& game_dir = *found->second.game_dir;

    // Listed before the aggregate is built: GCC 12 destroys members it never built when an initialiser
    // throws, and a folder can refuse to be read.
    auto screenshots = list_folder(game_dir / "screenshots", platform::EntryKind::File);
    InstanceFiles files{.screenshots = std::move(screenshots)};
    for (const auto& world : list_folder(game_dir / "saves", platform::EntryKind::Folder)) {
        // A world without this file is still listed, with no icon.
        const auto icon = world / "icon.png";
        files.worlds.push_back(
            {path_text(world.filename()), path_exists(icon) ? std::optional{icon} : std::nullopt});
    }
    return files;
}

} // namespace zorv::app
