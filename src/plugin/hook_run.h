#pragma once

#include "common/job.h"
#include "common/paths.h"
#include "plugin/hook.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace zorv::plugin {

class HookContext;
struct Plugin;

/// One call of one hook on one plugin, with all that a handler may be told.
struct HookCall {
    std::shared_ptr<const Plugin> plugin;
    AnyHook hook;
    json::Value argument;
    PluginPaths paths;
    /// The loaded plugins, in the order in which they were loaded.
    std::vector<std::string> plugin_ids;
    /// Null until a configuration has been loaded.
    std::shared_ptr<const HookContext> context;
};

/// A handler at work on a `HookCall`; each kind of handler has its own. Making one starts nothing, and
/// dropping one does not wait for the plugin. For one thread at a time.
class HookRun {
public:
    virtual ~HookRun() = default;

    /// Sets the plugin going, unless that has been done. `poll` and `result` do so too.
    virtual void start(const Job& job) = 0;
    /// Attends to what the plugin has done so far, without waiting for more. True once it has finished.
    virtual bool poll(const Job& job) = 0;
    /// Waits for the plugin and gives what `AnyHook::read_result` made of its answer. Called once.
    virtual std::any result(const Job& job) = 0;
    /// Asks the plugin to finish, where it can be asked. Never fails.
    virtual void terminate(const Job& /*job*/) {}
};

} // namespace zorv::plugin
