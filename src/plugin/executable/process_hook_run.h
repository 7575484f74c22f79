#pragma once

#include "common/output.h"
#include "plugin/handler.h"
#include "plugin/hook_run.h"

#include <memory>

namespace zorv::plugin {

/// The call as a child process, not yet started.
std::unique_ptr<HookRun> prepare_process_hook_run(const ExecuteHandler& handler, HookCall call,
                                                  LauncherOutput& output);

} // namespace zorv::plugin
