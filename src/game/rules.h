#pragma once

#include "base/json/form.h"
#include "game/launch_options.h"
#include "platform/system.h"

#include <map>
#include <optional>
#include <span>
#include <string>

namespace zorv::game {

enum class RuleAction { Allow, Disallow };
enum class OSArch { X86, X86_64, Arm };

struct OSConditions {
    std::optional<std::string> name;
    std::optional<OSArch> arch;
};

/// Only a feature that is true asks for anything.
struct RuleFeatures {
    std::optional<bool> has_custom_resolution;
    std::optional<bool> has_quick_play_support;
    std::optional<bool> is_quick_play_singleplayer;
    std::optional<bool> is_quick_play_multiplayer;
    std::optional<bool> is_quick_play_realms;
    /// Features that no launch of ours has, such as the demo.
    std::map<std::string, json::Value> others;
};

/// A condition on a library or an argument.
struct Rule {
    RuleAction action = RuleAction::Allow;
    std::optional<RuleFeatures> features;
    std::optional<OSConditions> os;
};

/// Whether `system` meets every rule; a later rule never overrides an earlier one.
bool rule_os_matches(std::span<const Rule> rules, const platform::System& system);

/// Whether a launch has all the features that the rule names, whatever its action.
bool rule_features_met(const Rule& rule, const LaunchOptions& launch);

json::Form<Rule> describe(json::Tag<Rule>);

} // namespace zorv::game
