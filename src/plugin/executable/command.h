#pragma once

#include "common/output.h"
#include "platform/process.h"
#include "plugin/handler.h"
#include "plugin/hook_run.h"

namespace zorv::plugin {

/// The command line and environment of the call, as things stand now. Shown when debugging is on.
platform::Command prepare_command(const ExecuteHandler& handler, const HookCall& call,
                                  LauncherOutput& output);

} // namespace zorv::plugin
