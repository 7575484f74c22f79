#pragma once

#include "common/output.h"
#include "plugin/hook_run.h"

#include <chrono>
#include <optional>
#include <string>

namespace zorv::plugin {

/// Whether ZORV_PLUGIN_DEBUG and ZORV_PLUGIN_PROFILE are exactly "1" at this moment.
bool plugin_debug_enabled();
bool plugin_profile_enabled();

/// In the largest unit that fits, with no more decimals than it takes to be exact: "1.5ms", "250µs".
std::string format_duration(std::chrono::nanoseconds duration);

/// Times one hook call, if profiling is on when it starts.
class HookTimer {
public:
    void start();
    /// Says how long the call took, the first time only.
    void report(const HookCall& call, LauncherOutput& output);

private:
    std::optional<std::chrono::steady_clock::time_point> start_;
};

} // namespace zorv::plugin
