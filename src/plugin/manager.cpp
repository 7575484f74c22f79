/*
 * Loads the enabled plugins, keeps them with their workers, and turns a hook and its argument into
 * runs on them. A reload reads the config, unloads everything, then reads and adds the plugins one
 * by one; each goes through its own `on_load` before it joins the list. A call goes from
 * `start_on_all` or `prepare_on` through `make_call`, which gathers what the handler may be told,
 * to `prepare_run`. `mutex_` guards the plugins, workers and context, and is released before a
 * plugin runs.
 */
#include "plugin/manager.h"

#include "base/error.h"
#include "base/files.h"
#include "common/launcher_version.h"
#include "platform/mutex.h"
#include "plugin/dispatch.h"
#include "plugin/executable/worker.h"
#include "plugin/executable/worker_exchange.h"
#include "plugin/hooks.h"
#include "plugin/plugin.h"
#include "plugin/plugin_files.h"
#include "plugin/plugins_config.h"
#include "plugin/wasm/wasm_loader.h"

#include <algorithm>

namespace zorv::plugin {
namespace {

/// Null when the plugin's files are missing.
std::shared_ptr<const Plugin> read_plugin(const std::string& id, const PluginsConfig& config,
                                          const Paths& paths, LauncherOutput& output) {
    // An id names an entry of the plugins folder; one that climbs out would load a manifest from anywhere.
    if (!is_plain_name(id))
        fail("Invalid plugin ID '{}' in {}: an ID names one entry of {}",
             id,
             path_text(plugins_config_path(paths.config)),
             path_text(paths.plugins));
    // The state and the exchange are made anew at each load, so a reloaded plugin shares neither
    // with its earlier self.
    Plugin plugin{
        .id = id, .state = std::make_shared<PersistentState>(), .worker = std::make_shared<WorkerExchange>()};
    const PluginFiles files{id, paths.plugins};
    const auto manifest = files.manifest();
    // An entry of the plugins folder that is a link to elsewhere would be read as the plugin's own.
    for (const auto& entry : {files.folder, manifest})
        if (path_exists(entry) && !leads_inside(entry, paths.plugins))
            fail("Plugin '{}' is read from {}, which leads outside {} through a link; put the plugin's "
                 "files there in place of the link",
                 id,
                 path_text(entry),
                 path_text(paths.plugins));
    if (manifest == files.lone_manifest)
        output.show(TextKind::Warning, fmt::format("Plugin '{}' is using outdated JSON-only format", id));
    else
        plugin.directory = files.folder;

    // Null, not a failure, so that `reload` can treat missing files differently from a broken
    // manifest.
    if (!path_exists(manifest))
        return nullptr;
    plugin.manifest = with_context("Failed to read plugin manifest from file",
                                   [&] { return PluginManifest::load(manifest); });
    if (const auto custom = config.config.find(id); custom != config.config.end())
        plugin.custom_config = json::to_text(custom->second);

    // Being made for a newer launcher earns a warning here, whereas a newer protocol version makes
    // `add` fail.
    if (const auto& version = plugin.manifest.zorv_version; version && is_newer_than_launcher(*version))
        output.show(TextKind::Warning, msg::PluginForNewerVersion, ph::plugin = id);
    return std::make_shared<const Plugin>(std::move(plugin));
}

/// Null unless the handler is a program: no other kind has anything to keep running.
std::unique_ptr<Worker> start_worker(const HookCall& call, WasmLoader& wasm, const Job& job) {
    const auto* handler = select_handler(call);
    if (const auto* execute = handler ? std::get_if<ExecuteHandler>(&handler->form) : nullptr)
        return std::make_unique<Worker>(*execute, call, job);
    // Any other kind of handler is prepared too, so that an error in preparing it still comes up,
    // but the run is discarded unstarted.
    if (prepare_run(call, wasm, job))
        call.plugin->worker->drop_commands();
    return nullptr;
}

} // namespace

// `paths` has been moved from by the time the loader is made, so this reads `paths_`, which is
// declared, and so initialized, before `wasm_loader_`.
PluginManager::PluginManager(Paths paths, net::HttpClient client)
    : paths_{std::move(paths)}, wasm_loader_{std::make_unique<WasmLoader>(paths_.data, std::move(client))} {}

PluginManager::~PluginManager() {
    unload_all();
}

void PluginManager::reload(const Job& job) {
    const MutexLock reloading{reloading_};
    const auto config =
        with_context("Failed to open plugins config", [&] { return load_plugins_config(paths_.config); });
    // Comes after the config has been read, since a failure there must leave the loaded plugins in
    // place.
    unload_all();

    for (const auto& id : config.plugins) {
        const auto error = attempt([&] {
            auto plugin = read_plugin(id, config, paths_, job.output);
            // Named once in the manager's life, not at every reload, until its files come back.
            if (!plugin && named_missing_.insert(id).second)
                job.output.display_missing_plugin(id);
            if (!plugin)
                return;
            named_missing_.erase(id);
            with_context(fmt::format("Failed to add plugin '{}'", id), [&] { add(plugin, job); });
        });
        if (error)
            job.output.display_important(
                MessageContents::failure(TextKind::Error, error->under("Failed to load plugin " + id)));
    }
    // Waits for the whole loop, since a plugin may depend on one listed after it: with a, b in the
    // config and a needing b, a check inside the loop would miss b.
    check_dependencies(job.output);
}

void PluginManager::unload_all() {
    MutexLock lock{mutex_};
    plugins_.clear();
    // Taken out under the lock but destroyed at the end of this function, after the lock is
    // released, because destroying a worker waits for it.
    const auto workers = std::exchange(workers_, {});
    lock.unlock();

    // Asked all at once, so that they finish side by side while the first is waited for.
    for (const auto& [id, worker] : workers)
        worker->ask_to_finish();
    wasm_loader_->clear();
}

void PluginManager::add(std::shared_ptr<const Plugin> plugin, const Job& job) {
    if (plugin->manifest.protocol_version > newest_protocol_version)
        fail("Plugin has a newer protocol version than Zorv Launcher");

    auto call = make_call(plugin, hooks::on_load.erased(), nullptr);
    // `make_call` lists the plugins already added, and this one is not among them yet: the third
    // of a, b, c gets a and b from there and c from here.
    call.plugin_ids.push_back(plugin->id);
    const auto on_load = with_context("Failed to call on_load hook of plugin",
                                      [&] { return prepare_run(call, *wasm_loader_, job); });
    if (on_load)
        on_load->result(job);

    call.hook = hooks::start_worker.erased();
    auto worker = with_context("Failed to call start_worker hook of plugin",
                               [&] { return start_worker(call, *wasm_loader_, job); });

    // Locked only now, since `on_load` may call back into the manager. A failure above leaves the
    // plugin out of the list.
    const MutexLock lock{mutex_};
    if (worker)
        workers_.emplace(plugin->id, std::move(worker));
    plugins_.push_back(std::move(plugin));
}

void PluginManager::check_dependencies(LauncherOutput& output) const {
    for (const auto& plugin : plugins())
        for (const auto& dependency : plugin->manifest.dependencies)
            if (!has_plugin(dependency)) {
                // In turn, so that a "%plugin" in the dependency's id is filled too.
                output.show(TextKind::Warning,
                            output.text_in_turn(msg::PluginDependencyMissing,
                                                ph::dependency = dependency,
                                                ph::plugin = plugin->id));
            }
}

void PluginManager::stop_worker(std::string_view id) {
    MutexLock lock{mutex_};
    // For an id without a worker the extracted node is empty and nothing happens. The plugin
    // itself stays in `plugins_`.
    const auto worker = workers_.extract(std::string{id});
    // The worker is waited for as it is destroyed, which must not hold up other calls.
    lock.unlock();
}

void PluginManager::set_config_provider(std::shared_ptr<const HookContext> context) {
    const MutexLock lock{mutex_};
    // The old context ends up in the parameter, which is destroyed after `lock`, so its destructor
    // does not run under `mutex_` from here.
    context_.swap(context);
}

std::vector<std::shared_ptr<const Plugin>> PluginManager::plugins() const {
    const MutexLock lock{mutex_};
    // A copy, whose shared pointers keep the plugins alive even if a reload drops them meanwhile.
    return plugins_;
}

bool PluginManager::has_plugin(std::string_view id) const {
    return find(id) != nullptr;
}

std::shared_ptr<const Plugin> PluginManager::find(std::string_view id) const {
    const MutexLock lock{mutex_};
    const auto found = std::ranges::find(plugins_, id, &Plugin::id);
    return found == plugins_.end() ? nullptr : *found;
}

HookCall PluginManager::make_call(std::shared_ptr<const Plugin> plugin, AnyHook hook,
                                  json::Value argument) const {
    HookCall call{.plugin = std::move(plugin),
                  .hook = hook,
                  .argument = std::move(argument),
                  .paths = paths_.plugin_paths()};
    const MutexLock lock{mutex_};
    for (const auto& loaded : plugins_)
        call.plugin_ids.push_back(loaded->id);
    call.context = context_;
    return call;
}

std::vector<AnyHandle> PluginManager::start_on_all(AnyHook hook, const json::Value& argument,
                                                   const Job& job) const {
    auto called = plugins();
    // Must come before the sort, which dereferences `handler_for` of every plugin that is left.
    std::erase_if(called, [&](const auto& plugin) { return !plugin->manifest.handler_for(hook.name); });
    // Priorities compare in the order of the enum: b and c with `First` and a with `Any` are
    // started as b, c, a.
    std::ranges::sort(called, {}, [&](const auto& plugin) {
        return std::tie(plugin->manifest.handler_for(hook.name)->priority, plugin->id);
    });

    std::vector<AnyHandle> handles;
    // All runs are prepared before the first is started, so a failure to prepare one leaves none
    // of them started.
    for (const auto& plugin : called) {
        auto run = with_context("Hook failed for plugin " + plugin->id, [&] {
            return prepare_run(make_call(plugin, hook, argument), *wasm_loader_, job);
        });
        if (run)
            handles.push_back({plugin->id, std::move(run)});
    }
    for (const auto& handle : handles)
        with_plugin_context(
            handle.plugin_id, "Failed to start hook handles", [&] { handle.run->start(job); });
    return handles;
}

std::unique_ptr<HookRun> PluginManager::prepare_on(std::string_view id, AnyHook hook,
                                                   const json::Value& argument, const Job& job) const {
    const auto plugin = find(id);
    // An unknown id is an error, whereas a null run from `prepare_run` becomes an empty optional
    // in `call_on`.
    if (!plugin)
        fail("No plugin found that matched the given ID");
    return with_plugin_context(plugin->id, "Plugin hook failed", [&] {
        return prepare_run(make_call(plugin, hook, argument), *wasm_loader_, job);
    });
}

} // namespace zorv::plugin
