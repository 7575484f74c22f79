#pragma once

#include "common/job.h"
#include "common/paths.h"
#include "net/http.h"
#include "platform/mutex.h"
#include "plugin/handles.h"
#include "plugin/hook.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zorv::plugin {

class WasmLoader;
class Worker;

/// The loaded plugins and the way to call them:
///
///     for (auto& handle : plugins.call(hooks::on_instance_setup, argument, job))
///         apply(handle.result(job));
///     auto themes = plugins.call(hooks::add_themes, job).flatten_all_results(job);
///     if (auto handle = plugins.call_on(owner, hooks::delete_instance, argument, job))
///         handle->result(job);
///
/// There is one for the life of the program, which the rest refer to. Any thread may use it, also from
/// within a hook: the list of plugins is never locked while a plugin runs.
class PluginManager {
public:
    /// Without plugins until `reload`. The plugins' own requests go through `client`, the launcher's, so that
    /// a host that it holds is held for them too.
    explicit PluginManager(Paths paths, net::HttpClient client = {});
    /// Ends the workers.
    ~PluginManager();

    /// Drops the loaded plugins and loads the enabled ones. A plugin that cannot be loaded is reported to
    /// the job's output and skipped. Fails, having changed nothing, only if `plugins.json` cannot be read.
    void reload(const Job& job);

    /// Ends the plugin's worker, if it has one, so that its files can be replaced or removed.
    void stop_worker(std::string_view id);

    /// The context that calls get from now on. It outlasts reloads.
    void set_config_provider(std::shared_ptr<const HookContext> context);

    /// In the order in which they were loaded.
    std::vector<std::shared_ptr<const Plugin>> plugins() const;
    bool has_plugin(std::string_view id) const;

    const Paths& paths() const { return paths_; }
    WasmLoader& wasm_loader() const { return *wasm_loader_; }

    /// Starts the hook on every plugin that takes part in it.
    template <class Argument, class Result>
    [[nodiscard]] HookHandles<Result> call(const Hook<Argument, Result>& hook,
                                           const std::type_identity_t<Argument>& argument,
                                           const Job& job) const {
        return HookHandles<Result>{start_on_all(hook.erased(), json::write(argument), job)};
    }

    /// Likewise, for a hook whose argument says nothing.
    template <class Argument, class Result>
    requires std::is_empty_v<Argument>
    [[nodiscard]] HookHandles<Result> call(const Hook<Argument, Result>& hook, const Job& job) const {
        return call(hook, Argument{}, job);
    }

    /// The hook on one plugin, which starts when the result is asked for. Nothing if the plugin takes no
    /// part in it; an error if no such plugin is loaded.
    template <class Argument, class Result>
    [[nodiscard]] std::optional<HookHandle<Result>>
    call_on(std::string_view id, const Hook<Argument, Result>& hook,
            const std::type_identity_t<Argument>& argument, const Job& job) const {
        auto run = prepare_on(id, hook.erased(), json::write(argument), job);
        if (!run)
            return std::nullopt;
        return HookHandle<Result>{{std::string{id}, std::move(run)}};
    }

private:
    std::vector<AnyHandle> start_on_all(AnyHook hook, const json::Value& argument, const Job& job) const;
    std::unique_ptr<HookRun> prepare_on(std::string_view id, AnyHook hook, const json::Value& argument,
                                        const Job& job) const;
    std::shared_ptr<const Plugin> find(std::string_view id) const;
    HookCall make_call(std::shared_ptr<const Plugin> plugin, AnyHook hook, json::Value argument) const;

    void unload_all();
    void add(std::shared_ptr<const Plugin> plugin, const Job& job);
    void check_dependencies(LauncherOutput& output) const;

    Paths paths_;
    /// Keeps two reloads from interleaving. Calls never take it.
    Mutex reloading_;
    /// Enabled plugins whose missing files have been named; under `reloading_`, which the analysis cannot
    /// follow into the work that a reload attempts.
    std::set<std::string, std::less<>> named_missing_;
    mutable Mutex mutex_;
    std::vector<std::shared_ptr<const Plugin>> plugins_ ZORV_GUARDED_BY(mutex_);
    std::shared_ptr<const HookContext> context_ ZORV_GUARDED_BY(mutex_);
    // Last, so that whatever still runs has ended before the members that it may reach are destroyed.
    std::map<std::string, std::unique_ptr<Worker>> workers_ ZORV_GUARDED_BY(mutex_);
    std::unique_ptr<WasmLoader> wasm_loader_;
};

} // namespace zorv::plugin
