#include "plugin/diagnostics.h"

#include "base/text.h"
#include "platform/environment.h"
#include "platform/launcher_variables.h"
#include "plugin/plugin.h"

#include <fmt/core.h>

#include <array>

namespace zorv::plugin {

bool plugin_debug_enabled() {
    return platform::environment_variable(platform::variable::plugin_debug) == "1";
}

bool plugin_profile_enabled() {
    return platform::environment_variable(platform::variable::plugin_profile) == "1";
}

std::string format_duration(std::chrono::nanoseconds duration) {
    constexpr std::array units{"ns", "µs", "ms", "s"};
    std::size_t unit = 0;
    std::int64_t scale = 1;
    for (; unit + 1 < units.size() && duration.count() >= scale * 1000; ++unit)
        scale *= 1000;

    auto number = fmt::format("{}.{:0{}}", duration.count() / scale, duration.count() % scale, unit * 3);
    number.erase(number.find_last_not_of('0') + 1);
    return fmt::format("{}{}", without_suffix(number, "."), units[unit]);
}

void HookTimer::start() {
    if (plugin_profile_enabled())
        start_ = std::chrono::steady_clock::now();
}

void HookTimer::report(const HookCall& call, LauncherOutput& output) {
    if (const auto start = std::exchange(start_, std::nullopt))
        output.show(TextKind::Simple,
                    fmt::format("Plugin '{}' took {} to run hook '{}'",
                                call.plugin->id,
                                format_duration(std::chrono::steady_clock::now() - *start),
                                call.hook.name));
}

} // namespace zorv::plugin
