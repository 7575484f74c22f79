/*
 * Lets a build without WebAssembly link: preparing or precompiling fails with a message, while
 * `invalidate` and `clear` do nothing, as nothing is cached.
 */
#include "plugin/wasm/loader.h"

#include "base/error.h"

namespace zorv::plugin {

WasmLoader::WasmLoader(const fs::path&) {}

std::unique_ptr<HookRun> WasmLoader::prepare(HookCall, const Job&) {
    fail("This build cannot run WebAssembly plugins");
}

void WasmLoader::precompile(std::string_view, const fs::path&, const Job&) {
    fail("This build cannot run WebAssembly plugins");
}

void WasmLoader::invalidate(std::string_view) {}

void WasmLoader::clear() {}

} // namespace zorv::plugin
