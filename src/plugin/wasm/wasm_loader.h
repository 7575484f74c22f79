#pragma once

#include "base/safe_paths.h"
#include "common/job.h"
#include "net/http.h"
#include "plugin/hook_run.h"
#include "plugin/wasm/call_threads.h"
#include "plugin/wasm/component_cache.h"

#include <memory>
#include <string_view>

namespace zorv::plugin {

/// All that the rest of the layer knows of WebAssembly. The plugin manager has one, which any thread may use.
class WasmLoader {
public:
    /// Starts nothing and touches no file. The guests' requests go through `client`.
    explicit WasmLoader(const fs::path& data_dir, net::HttpClient client = {});

    /// The call, not yet started, in the component of a plugin that has a folder.
    std::unique_ptr<HookRun> prepare(HookCall call, const Job& job);

    /// Fills the cache of compiled components.
    void precompile(std::string_view plugin_id, const fs::path& component, const Job& job);
    /// Keeps what was compiled for this plugin from being used again: its files are about to be replaced.
    void invalidate(std::string_view plugin_id);
    /// Drops the components held in memory.
    void clear();

private:
    net::HttpClient client_;
    std::unique_ptr<WasmRuntime> runtime_;
    ComponentCache components_;
    // Last, so that the guests have ended before their runtime does.
    CallThreads threads_;
};

} // namespace zorv::plugin
