#include "app/ops/plugins.h"

#include "app/context.h"
#include "base/files.h"
#include "base/text.h"
#include "common/runtime_config.h"
#include "net/http.h"
#include "platform/console.h"
#include "plugin/plugin.h"
#include "plugin/plugin_files.h"
#include "plugin/plugins_config.h"
#include "plugin/release.h"
#include "plugin/verified.h"

#include <algorithm>

namespace zorv::app {
namespace {

using VerifiedPlugins = std::map<std::string, plugin::VerifiedPlugin>;

VerifiedPlugins verified_plugins(const Context& context) {
    return plugin::get_verified_plugins(
        runtime_config().plugin_registry_url, context.client, context.job.stop);
}

plugin::VerifiedPlugin find_verified(const std::string& id, const Context& context) {
    auto entry = verified_plugins(context).extract(id);
    if (!entry)
        fail("Plugin does not exist");
    return std::move(entry.mapped());
}

void install(const plugin::VerifiedPlugin& entry, const std::optional<std::string>& version,
             Context& context) {
    plugin::install_plugin_from_release(entry, version, context.back.plugins, context.client, context.job);
}

/// Even a change that fails may have ended a worker or removed a file.
void change_and_reload(Context& context, const std::function<void()>& change) {
    std::optional<Error> failure;
    try {
        change();
    } catch (const std::exception&) {
        failure = Error::current();
    }
    context.back.reload_plugins();
    if (failure)
        throw *failure;
}

std::vector<std::string> installed_ids(const fs::path& folder) {
    std::vector<std::string> ids;
    if (!path_exists(folder))
        return ids;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator{folder}) {
        const auto name = path_text(entry.path().filename());
        if (is_work_file(entry.path()))
            continue;
        if (entry.is_directory(ignored)) {
            if (path_exists(entry.path() / plugin::manifest_file_name))
                ids.push_back(name);
        } else if (name.ends_with(".json")) {
            ids.emplace_back(without_suffix(name, ".json"));
        }
    }
    std::ranges::sort(ids);
    return ids;
}

plugin::PluginManifest manifest_or_empty(const std::function<fs::path()>& locate) {
    plugin::PluginManifest manifest;
    ignore_failure("a plugin without a readable manifest names no data folders",
                   [&] { manifest = plugin::PluginManifest::load(locate()); });
    return manifest;
}

/// A plugin may have only folders deleted that are named after it, and its id could be that of ours.
bool may_remove(std::string_view folder, std::string_view id, const Paths& paths) {
    const auto relative = safe_relative_path(folder);
    if (!folder.starts_with(id) || !relative || relative->empty())
        return false;
    const auto written = to_path(folder);
    if (std::ranges::find(written, fs::path{".."}) != written.end())
        return false;
    const auto path = paths.data / *relative;
    const auto overlaps = [&](const fs::path& own) {
        return is_same_path(path, own) || is_inside(path, own) || is_inside(own, path);
    };
    return !is_same_path(path, paths.config) && !is_inside(paths.config, path) &&
           !(is_same_path(path.parent_path(), paths.config) && fs::is_regular_file(path)) &&
           std::ranges::none_of(
               std::array{paths.plugins, paths.internal, paths.logs, paths.data / "instances"}, overlaps);
}

/// What is not removed is the player's to look at, so it is named on the console and where the window shows
/// it, for a player without a console.
void remove_data_folders(const std::string& id, const Paths& paths, LauncherOutput& output) {
    const auto manifest = manifest_or_empty([&] {
        return plugin::PluginFiles{id, paths.plugins}.folder / plugin::manifest_file_name;
    });
    const auto refuse = [&](const std::string& folder) {
        platform::write_standard_output(fmt::format("Not removing plugin dir {} as it is invalid\n", folder));
        output.show(TextKind::Warning,
                    fmt::format("Did not remove '{}', which plugin '{}' names among its data folders, since "
                                "it is not a folder of the plugin's own in {}",
                                folder,
                                id,
                                path_text(paths.data)));
    };
    // Opened once, and each folder removed beneath it, so that one on the way swapped for a link since it was
    // checked leads no removal out of it.
    std::optional<platform::OpenFolder> data;
    for (const auto& folder : manifest.uninstall_dirs) {
        if (!may_remove(folder, id, paths)) {
            refuse(folder);
            continue;
        }
        const auto path = safe_join(paths.data, folder);
        bool removable = true;
        const auto failure = attempt([&] {
            if (!data)
                data = platform::OpenFolder::try_open(paths.data);
            removable = !data || remove_inside(*data, path);
        });
        if (!removable)
            refuse(folder);
        if (failure)
            output.show(
                TextKind::Warning,
                failure
                    ->under(fmt::format("Could not remove the data folder {} of plugin '{}'; remove it by "
                                        "hand if it is no longer wanted",
                                        path_text(path),
                                        id))
                    .one_line());
    }
}

} // namespace

std::vector<PluginInfo> FetchLocalPlugins::run(Context& context) const {
    const auto& paths = context.paths;
    const auto config = with_context("Failed to open plugin config",
                                     [&] { return plugin::load_plugins_config(paths.config); });
    const auto ids = with_context("Failed to get available plugins", [&] {
        return with_context("Failed to read plugin directory", [&] { return installed_ids(paths.plugins); });
    });

    std::vector<PluginInfo> plugins;
    for (const auto& id : ids) {
        const auto manifest = manifest_or_empty([&] {
            return plugin::PluginFiles{id, paths.plugins}.manifest();
        });
        plugins.push_back({id, manifest.version, manifest.metadata, config.is_enabled(id)});
    }
    return plugins;
}

std::vector<PluginInfo> FetchRemotePlugins::run(Context& context) const {
    std::vector<PluginInfo> plugins;
    for (const auto& [key, entry] : verified_plugins(context))
        plugins.push_back({.id = entry.id,
                           .version = entry.version,
                           .metadata = entry.metadata,
                           .official = entry.github_owner == "Zorv Launcher"});
    std::ranges::sort(plugins, {}, &PluginInfo::id);
    return plugins;
}

std::vector<std::string> FetchPluginVersions::run(Context& context) const {
    const auto entry = find_verified(id, context);
    const auto candidates = with_context("Failed to get candidate assets", [&] {
        return plugin::find_plugin_release_asset(entry, std::nullopt, context.client, context.job.stop);
    });
    std::vector<std::string> versions;
    for (const auto& candidate : candidates)
        if (std::ranges::find(versions, candidate.version) == versions.end())
            versions.push_back(candidate.version);
    return versions;
}

std::vector<PluginInfo> FetchConfigCreationPlugins::run(Context& context) const {
    std::vector<PluginInfo> plugins;
    for (const auto& loaded : context.back.plugins.plugins()) {
        const auto& manifest = loaded->manifest;
        if (for_templates ? manifest.supports_template_creation : manifest.supports_instance_creation)
            plugins.push_back({loaded->id, manifest.version, manifest.metadata});
    }
    return plugins;
}

void EnablePlugin::run(Context& context) const {
    // An id without files would only be named as missing at every start.
    plugin::require_plain_id(id);
    if (!path_exists(plugin::PluginFiles{id, context.paths.plugins}.manifest()))
        fail("There is no plugin '{}' installed to enable; install it first", id);
    change_and_reload(context, [&] { plugin::enable_plugin(id, context.paths.config); });
}

void DisablePlugin::run(Context& context) const {
    change_and_reload(context, [&] { plugin::disable_plugin(id, context.paths.config); });
}

void InstallPlugin::run(Context& context) const {
    const auto entry = find_verified(id, context);
    change_and_reload(context, [&] {
        with_context("Failed to install plugin", [&] { install(entry, version, context); });
    });
}

void UninstallPlugin::run(Context& context) const {
    plugin::require_plain_id(id);
    change_and_reload(context, [&] {
        context.back.plugins.stop_worker(id);
        remove_data_folders(id, context.paths, context.output);
        with_context("Failed to remove plugin",
                     [&] { plugin::remove_plugin_files(id, context.paths.plugins); });
        with_context("Failed to disable the plugin after uninstalling it",
                     [&] { plugin::disable_plugin(id, context.paths.config); });
    });
}

void InstallDefaultPlugins::run(Context& context) const {
    const auto verified = verified_plugins(context);
    if (verified.empty())
        throw Error{runtime_config().plugin_registry_url.empty()
                        ? "No plugin registry is configured"
                        : "The plugin registry lists no plugins, or cannot be reached"}
            .under("Failed to get verified plugin list");

    std::vector<std::string> problems;
    const auto note = [&](std::string problem) {
        context.back.logger.log(TextKind::Simple, problem, MessageLevel::Debug);
        problems.push_back(std::move(problem));
    };
    change_and_reload(context, [&] {
        for (std::uint32_t position = 0; position < default_plugins.size(); ++position) {
            const std::string id{default_plugins[position]};
            const auto entry = verified.find(id);
            if (entry == verified.end()) {
                note(fmt::format("Unknown plugin '{}'", id));
                continue;
            }
            if (const auto error = attempt([&] { install(entry->second, std::nullopt, context); }))
                note(fmt::format("Failed to install plugin '{}': {}", id, error->message()));
            context.output.display_important(MessageContents::progress(position, default_plugins.size()));
        }
    });
    if (!problems.empty())
        throw Error{join(problems, "\n")};
}

} // namespace zorv::app
