#pragma once

#include "common/job.h"
#include "net/http.h"
#include "plugin/hook_run.h"
#include "plugin/wasm/runtime.h"

#include <optional>
#include <string_view>

namespace zorv::plugin {

/// What the launcher's functions work on during one call of a component.
struct WasmHostState {
    const HookCall& call;
    Job job;
    /// The launcher's, whose hosts' holds the guest's requests keep.
    net::HttpClient client{};
    /// How the last of the launcher's functions that failed failed, whose words the guest hears only in
    /// brief: a plugin that then gives up is told in them. The guest calls one function at a time.
    mutable std::optional<Error> last_failure{};
};

/// Runs the import of `plugin.wit` with this name. Plugins are trusted: paths, commands and addresses are
/// used as they are given.
ImportResult call_import(const WasmHostState& state, std::string_view name, const json::Array& arguments);

} // namespace zorv::plugin
