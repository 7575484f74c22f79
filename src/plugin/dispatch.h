#pragma once

#include "common/job.h"
#include "plugin/handler.h"
#include "plugin/hook_run.h"

#include <memory>

namespace zorv::plugin {

class WasmLoader;

/// The handler that answers the call, never a `MatchHandler`: those are followed. Null when the plugin does
/// not declare the hook, or no case fits.
const HookHandler* select_handler(const HookCall& call);

/// The call in the hands of that handler, or null. Constants and files are read now; nothing is started.
std::unique_ptr<HookRun> prepare_run(HookCall call, WasmLoader& wasm, const Job& job);

} // namespace zorv::plugin
