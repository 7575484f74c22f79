#pragma once

#include "base/paths.h"
#include "common/job.h"
#include "plugin/hook_run.h"

#include <memory>
#include <string_view>

namespace zorv::plugin {

/// All that the rest of the layer knows of WebAssembly. The plugin manager has one, which any thread may use.
class WasmLoader {
public:
    explicit WasmLoader(const fs::path& data_dir);

    /// The call, not yet started, in the component of a plugin that has a folder.
    std::unique_ptr<HookRun> prepare(HookCall call, const Job& job);

    /// Fills the cache of compiled components.
    void precompile(std::string_view plugin_id, const fs::path& component, const Job& job);
    /// Keeps what was compiled for this plugin from being used again: its files are about to be replaced.
    void invalidate(std::string_view plugin_id);
    /// Drops the components held in memory.
    void clear();
};

} // namespace zorv::plugin
