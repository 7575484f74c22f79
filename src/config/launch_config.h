#pragma once

#include "base/json/form.h"
#include "game/launch_options.h"
#include "game/quick_play.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorv::config {

/// Arguments as the player wrote them: one by one, or in one text.
struct Args : std::variant<std::vector<std::string>, std::string> {
    using variant::variant;
};

/// A text is cut at its spaces; quotes mean nothing.
std::vector<std::string> split_args(const Args& args);

struct LaunchArgs {
    Args jvm;
    Args game;

    bool operator==(const LaunchArgs&) const = default;
};

struct MemoryBounds {
    std::string min;
    std::string max;

    bool operator==(const MemoryBounds&) const = default;
};

/// Unset, one amount for both bounds, or one for each. The amounts are unchecked texts such as "4G".
using LaunchMemory = std::variant<std::monostate, std::string, MemoryBounds>;

/// How the game is to be started, as configured.
struct LaunchConfig {
    LaunchArgs args;
    LaunchMemory memory;
    /// The text of a `game::JavaInstallationKind`.
    std::optional<std::string> java;
    std::map<std::string, std::string> env;
    std::optional<game::WrapperCommand> wrapper;
    game::QuickPlay quick_play;
    bool use_log4j_config = false;

    /// Lays the settings of an inheriting `child` over these.
    void merge(const LaunchConfig& child);

    bool operator==(const LaunchConfig&) const = default;
};

json::Form<Args> describe(json::Tag<Args>);
json::Form<LaunchArgs> describe(json::Tag<LaunchArgs>);
json::Form<MemoryBounds> describe(json::Tag<MemoryBounds>);
json::Form<LaunchMemory> describe(json::Tag<LaunchMemory>);
json::Form<LaunchConfig> describe(json::Tag<LaunchConfig>);

} // namespace zorv::config
