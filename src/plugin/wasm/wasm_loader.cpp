#include "plugin/wasm/wasm_loader.h"

#include "plugin/wasm/component_hook_run.h"
#include "plugin/wasm/node_runtime.h"

namespace zorv::plugin {

WasmLoader::WasmLoader(const fs::path& data_dir, net::HttpClient client)
    : client_{std::move(client)},
      runtime_{make_node_runtime()},
      components_{*runtime_, data_dir / "internal" / "wasm_cache"} {}

std::unique_ptr<HookRun> WasmLoader::prepare(HookCall call, const Job& job) {
    return prepare_component_hook_run(std::move(call), components_, threads_, job.output, client_);
}

void WasmLoader::precompile(std::string_view plugin_id, const fs::path& component, const Job& job) {
    // A call made while the files were being replaced may have loaded the old ones again.
    invalidate(plugin_id);
    components_.load(std::string{plugin_id}, component, job.stop);
}

void WasmLoader::invalidate(std::string_view plugin_id) {
    components_.invalidate(std::string{plugin_id});
}

void WasmLoader::clear() {
    components_.clear();
    runtime_->release_memory();
}

} // namespace zorv::plugin
