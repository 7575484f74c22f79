/*
 * Reads the rules of libraries and arguments from JSON and judges them against a system or a
 * launch. The two judgements are separate: rule_os_matches looks at the os part of a whole list,
 * while rule_features_met takes one rule and looks only at its features. A part that a rule leaves
 * out passes, so a caller that wants both conditions has to ask for both.
 */
#include "game/rules.h"

#include "base/json/choice.h"
#include "base/json/record.h"

#include <algorithm>
#include <array>

namespace zorv::game {
namespace {

std::optional<std::string> read_os_name(const json::Value& value) {
    static constexpr std::array numbered{
        "windows", "windows-arm64", "osx", "osx-arm64", "linux", "linux-arm64"};
    return json::first_fit<std::optional<std::string>>(
        value, "OSName", json::read<std::optional<std::string>>, [](const json::Value& number) {
            // The number is an index into the table, so 3 means "osx-arm64"; at() throws for 6 and
            // above instead of reading past the end.
            return numbered.at(json::read<std::size_t>(number));
        });
}

bool meets(const Rule& rule, const platform::System& system) {
    if (!rule.os)
        return true;
    const bool allows = rule.action == RuleAction::Allow;
    const auto& [name, arch] = *rule.os;
    // Comparing the match with allows turns the test round for a disallowing rule: disallowing
    // "osx" fails on osx, where true is not false, and passes on linux, where both are false. An
    // absent name passes under either action.
    return (!name || (*name == system.name) == allows) && (!arch || (*arch == OSArch::X86_64) == allows);
}

} // namespace

bool rule_os_matches(std::span<const Rule> rules, const platform::System& system) {
    // An empty list passes, since all_of is true when there is nothing to test.
    return std::ranges::all_of(rules, [&](const Rule& rule) { return meets(rule, system); });
}

bool rule_features_met(const Rule& rule, const LaunchOptions& launch) {
    if (!rule.features)
        return true;
    using enum QuickPlay::Kind;
    const auto& wanted = *rule.features;
    const auto target = launch.quick_play.kind;
    const auto met = [](std::optional<bool> required, bool present) { return required != true || present; };
    return met(wanted.has_custom_resolution, launch.resolution.has_value()) &&
           met(wanted.has_quick_play_support, target != None) &&
           met(wanted.is_quick_play_singleplayer, target == World) &&
           met(wanted.is_quick_play_multiplayer, target == Server) &&
           met(wanted.is_quick_play_realms, target == Realm) &&
           std::ranges::none_of(wanted.others, [](const auto& other) { return other.second == true; });
}

json::Form<RuleAction> describe(json::Tag<RuleAction>) {
    return json::enumeration<RuleAction>("RuleAction",
                                         {{"allow", RuleAction::Allow}, {"disallow", RuleAction::Disallow}});
}

json::Form<OSArch> describe(json::Tag<OSArch>) {
    using enum OSArch;
    // Both ARM names read as the same value, so a rule cannot tell aarch64 from arm once it is
    // loaded.
    return json::enumeration<OSArch>("OSArch",
                                     {{"x86", X86}, {"x86_64", X86_64}, {"aarch64", Arm}, {"arm", Arm}});
}

json::Form<OSConditions> describe(json::Tag<OSConditions>) {
    return json::record("OSConditions",
                        json::optional("name", &OSConditions::name).with({.read = read_os_name}),
                        json::optional("arch", &OSConditions::arch));
}

json::Form<RuleFeatures> describe(json::Tag<RuleFeatures>) {
    using F = RuleFeatures;
    // A feature name not listed here lands in others, so an unfamiliar one set to true makes
    // rule_features_met refuse the rule instead of being ignored.
    return json::record(
        "RuleFeatures",
        json::optional("has_custom_resolution", &F::has_custom_resolution),
        json::optional("has_quick_play_support", &F::has_quick_play_support).alias("has_quick_plays_support"),
        json::optional("is_quick_play_singleplayer", &F::is_quick_play_singleplayer),
        json::optional("is_quick_play_multiplayer", &F::is_quick_play_multiplayer),
        json::optional("is_quick_play_realms", &F::is_quick_play_realms),
        json::flattened(&F::others));
}

json::Form<Rule> describe(json::Tag<Rule>) {
    return json::record("Rule",
                        json::required("action", &Rule::action),
                        json::optional("features", &Rule::features),
                        json::optional("os", &Rule::os));
}

} // namespace zorv::game
