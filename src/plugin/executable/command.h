#pragma once

#include "common/output.h"
#include "platform/process.h"
#include "platform/system.h"
#include "plugin/handler.h"
#include "plugin/hook_run.h"

namespace zorv::plugin {

/// The command line and environment of the call, as things stand now. Shown when debugging is on. Fails,
/// naming the argument or variable and by how much, where `system` could not carry them.
platform::Command prepare_command(const ExecuteHandler& handler, const HookCall& call, LauncherOutput& output,
                                  const platform::System& system = platform::host_system());

} // namespace zorv::plugin
