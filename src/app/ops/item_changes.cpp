#include "app/ops/item_changes.h"

#include "app/context.h"
#include "app/game_folder.h"
#include "base/files.h"
#include "base/text.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/data_lock.h"
#include "launcher/lifecycle/import_export.h"
#include "launcher/lifecycle/update.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"
#include "plugin/hooks.h"

#include <algorithm>
#include <set>

namespace zorv::app {
namespace {

template <class Settings>
launcher::ConfigModification add_or_modify(const ConfigTarget& target, Settings settings) {
    if (target.creating)
        return launcher::Add<Settings>{*target.id, std::move(settings)};
    return launcher::Modify<Settings>{*target.id, std::move(settings)};
}

/// A cycle would make the whole configuration unloadable.
void refuse_cycle(const std::string& id, std::vector<std::string> ancestors,
                  const config::TemplateConfigs& templates) {
    std::set<std::string> seen;
    while (!ancestors.empty()) {
        const auto ancestor = std::move(ancestors.back());
        ancestors.pop_back();
        if (ancestor == id)
            fail("Template {} cannot derive from itself", id);
        if (const auto found = templates.find(ancestor);
            found != templates.end() && seen.insert(ancestor).second)
            std::ranges::copy(found->second.instance.from, std::back_inserter(ancestors));
    }
}

/// Links resolved, so that none leads into or out of a folder unseen. Nothing when the system cannot say.
std::optional<fs::path> real_path(const fs::path& path) {
    std::error_code error;
    auto real = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? std::nullopt : std::optional{std::move(real)};
}

bool holds(const fs::path& folder, const fs::path& path) {
    return is_same_path(path, folder) || is_inside(path, folder);
}

/// What deleting an instance would do to its folder.
struct FolderPlan {
    std::optional<fs::path> deleted;
    /// The instances folder that `deleted` was checked against, held so that it is removed beneath it.
    std::optional<platform::OpenFolder> instances;
    std::optional<KeptFolder> kept;
};

/// The folder that deleting the instance removes, unless it is kept: the one around its game folder, or the
/// game folder itself where `dir` names it. Nothing when it has no game folder.
std::optional<fs::path> instance_folder(const launcher::Instance& instance, const Paths& paths) {
    if (!instance.game_dir)
        return std::nullopt;
    return instance.config.dir ? *instance.game_dir : config::instance_dir(paths.data, instance.id);
}

/// Only what lies strictly inside the instances folder is the launcher's to delete: a `dir` may name the
/// player's own game folder, or any other.
FolderPlan plan_folder(const launcher::Instance& instance, const launcher::Config& config,
                       const Paths& paths) {
    const auto found = instance_folder(instance, paths);
    if (!found)
        return {};
    const auto& folder = *found;
    // One that never ran has none yet, and a new profile has no instances folder to check it against.
    if (platform::entry_kind(folder) == platform::EntryKind::Missing)
        return {};
    const auto keep = [&](bool shared) { return FolderPlan{.kept = KeptFolder{path_text(folder), shared}}; };
    const auto real = real_path(folder);
    auto held = platform::OpenFolder::try_open(paths.data / "instances");
    const auto instances = held ? std::optional{held->real_path()} : std::nullopt;
    if (!real || !instances || !is_inside(*real, *instances))
        return keep(false);

    const auto shares_it = [&](const auto& other) {
        if (other.first == instance.id || !other.second.game_dir)
            return false;
        const auto theirs = real_path(*other.second.game_dir);
        return !theirs || holds(*real, *theirs) || holds(*theirs, *real);
    };
    if (std::ranges::any_of(config.instances, shares_it))
        return keep(true);
    return {.deleted = folder, .instances = std::move(held)};
}

std::optional<KeptFolder> delete_instance(const launcher::Instance& instance, const launcher::Config& config,
                                          Context& context) {
    // The folder that holds all instances is never removed: one by its name is refused wherever it lies.
    with_context("Failed to delete files", [&] {
        const auto folder = instance_folder(instance, context.paths);
        if (folder && !instance.config.dir && path_text(folder->filename()) == "instances")
            fail("Attempted to remove instances directory");
    });
    const auto& stored = instance.original_config;
    if (stored.source_plugin && !stored.is_deletable)
        fail("Plugin instance does not support deletion");
    // Fails for a plugin that is not loaded while the files are still there; the hook runs when asked.
    auto hook =
        stored.source_plugin
            ? context.back.plugins.call_on(
                  *stored.source_plugin, plugin::hooks::delete_instance, {instance.id, stored}, context.job)
            : std::nullopt;

    const auto plan = plan_folder(instance, config, context.paths);
    with_context("Failed to delete files", [&] {
        if (!plan.deleted)
            return;
        const auto parent = open_folder_inside(*plan.instances, plan.deleted->parent_path());
        if (!parent)
            fail("{} was moved out of the instances folder while it was being deleted, and is kept; delete "
                 "it yourself if you no longer need it",
                 path_text(*plan.deleted));
        parent->remove_tree(plan.deleted->filename());
    });
    // The record only tells plugins what was deleted; the instance is gone either way.
    ignore_failure("the record only tells plugins what was deleted, and the instance is gone either way",
                   [&] { launcher::record_instance_deleted(instance.id, context.paths, context.output); });

    if (hook)
        hook->result(context.job);
    if (!stored.source_plugin)
        with_context("Failed to modify and write config",
                     [&] { context.write_config({launcher::RemoveInstance{instance.id}}); });
    return plan.kept;
}

std::vector<std::string> items_derived_from(const std::string& id, const launcher::Config& config) {
    std::vector<std::string> derived;
    const auto note = [&](const std::string& child, const config::InstanceConfig& settings) {
        if (std::ranges::find(settings.from, id) != settings.from.end())
            derived.push_back(child);
    };
    for (const auto& [child, settings] : config.templates)
        note(child, settings.instance);
    for (const auto& [child, instance] : config.instances)
        note(child, instance.original_config);
    return derived;
}

} // namespace

void SaveConfig::run(Context& context) const {
    if (target.kind == ConfigKind::BaseTemplate)
        return launcher::edit_config_file(context.paths,
                                          [&](config::ConfigDeser& file) { file.base_template = config; });
    if (!target.id)
        fail("ID missing");
    // The next load would drop an instance under such an id, or put it in the place, and the folder, of a
    // plugin's instance, after "Saved" had been shown.
    if (target.creating && target.kind == ConfigKind::Instance)
        launcher::check_new_instance_id(*target.id, context.load_config(), context.paths);
    if (target.kind == ConfigKind::Template) {
        const auto templates = context.load_config().templates;
        if (target.creating && templates.contains(*target.id))
            fail("Template {} already exists", *target.id);
        refuse_cycle(*target.id, config.instance.from, templates);
    }

    NoOpOutput silence;
    const auto change = target.kind == ConfigKind::Instance ? add_or_modify(target, config.instance)
                                                            : add_or_modify(target, config);
    launcher::write_modified_config(
        {change}, context.paths, context.back.plugins, {silence, silence, context.job.stop});
}

void DeleteInstance::run(Context& context) const {
    const auto config = context.load_config();
    const auto found = config.instances.find(id);
    if (found == config.instances.end())
        fail("Instance not found");
    // A game still has its files open: deleting under it would end it mid-save, and on Windows leave the
    // instance half deleted.
    if (context.back.instances.find_running(id))
        fail("Instance {} is running; stop it before deleting it", id);
    const auto kept = with_context("Failed to delete instance",
                                   [&] { return delete_instance(found->second, config, context); });
    context.forget_resolution_error(id);
    if (kept)
        context.replace_success_text(fmt::format("Instance deleted; its folder {} was kept", kept->path));
}

std::optional<KeptFolder> FetchKeptFolder::run(Context& context) const {
    const auto config = context.load_config();
    const auto found = config.instances.find(id);
    if (found == config.instances.end())
        fail("Instance not found");
    return plan_folder(found->second, config, context.paths).kept;
}

void DeleteTemplate::run(Context& context) const {
    const auto config = context.load_config();
    if (const auto derived = items_derived_from(id, config); !derived.empty())
        fail("Template {} is still used by {}", id, join(derived, ", "));
    if (config.templates.contains(id) && !launcher::open_config_file(context.paths).templates.contains(id))
        fail("Template {} is provided by a plugin and cannot be deleted here", id);
    context.write_config({launcher::RemoveTemplate{id}});
}

void UpdateInstance::run(Context& context) const {
    const auto depth = force ? UpdateDepth::Force : UpdateDepth::Full;
    const launcher::UpdateStages stages{.setup = mode == UpdateMode::All,
                                        .packages = mode != UpdateMode::Modpack,
                                        .modpack = mode != UpdateMode::Packages};
    auto config = context.load_config();
    auto game_files = context.setup_game_files(depth);
    auto& instance = find_instance(config, id);
    with_context("Failed to update instance", [&] {
        launcher::update_instance(
            instance, context.update_services(config, game_files), depth, stages, context.job);
    });
    if (stages.packages)
        context.forget_resolution_error(id);
}

Reporting UpdateInstance::reporting() const {
    const auto type = mode == UpdateMode::All        ? TaskKind::UpdateInstance
                      : mode == UpdateMode::Packages ? TaskKind::UpdateInstancePackages
                                                     : TaskKind::UpdateInstanceModpack;
    return {.task = TaskKind{type, id}, .changes = InvalidateTarget::Instance | InvalidateTarget::Versions};
}

void ImportMinecraftVersions::run(Context& context) const {
    const auto versions = list_minecraft_dir_versions(resolve_minecraft_dir(context.back, context.output));
    if (versions.empty())
        return;

    const auto config = context.load_config();
    std::set<std::string> added;
    std::vector<launcher::ConfigModification> additions;
    for (const auto& version : versions) {
        const auto id = instance_id_for_version(version.name);
        if (!config.instances.contains(id) && added.insert(id).second)
            additions.emplace_back(launcher::AddInstance{id, instance_for_version(version)});
    }
    if (!additions.empty())
        context.write_config(additions);
}

} // namespace zorv::app
