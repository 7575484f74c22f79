#pragma once

#include "plugin/wasm/runtime.h"

#include <memory>

namespace zorv::plugin {

/// Runs components, transpiled to JavaScript, in Node.js processes that start only when they are needed. Each
/// guest has a process to itself while it runs, so that ending it ends nothing else.
std::unique_ptr<WasmRuntime> make_node_runtime();

} // namespace zorv::plugin
