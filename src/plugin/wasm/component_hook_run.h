#pragma once

#include "net/http.h"
#include "plugin/hook_run.h"

#include <memory>

namespace zorv::plugin {

class CallThreads;
class ComponentCache;

/// The call, not yet started, in the component of a plugin that has a folder. Its start loads the component;
/// the guest then runs on a fresh instance and a thread of its own, writes to a clone of `output` and asks
/// through `client`.
std::unique_ptr<HookRun> prepare_component_hook_run(HookCall call, ComponentCache& components,
                                                    CallThreads& threads, const LauncherOutput& output,
                                                    const net::HttpClient& client);

} // namespace zorv::plugin
