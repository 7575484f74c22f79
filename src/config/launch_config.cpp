#include "config/launch_config.h"

#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/text.h"
#include "config/merging.h"

namespace zorv::config {
namespace {

Args joined(const Args& first, const Args& second) {
    auto all = split_args(first);
    append(all, split_args(second));
    return all;
}

} // namespace

std::vector<std::string> split_args(const Args& args) {
    if (const auto* list = std::get_if<std::vector<std::string>>(&args))
        return *list;

    // Java would take an empty argument for the main class.
    std::vector<std::string> pieces;
    for (const auto piece : split(std::get<std::string>(args), " "))
        if (!piece.empty())
            pieces.emplace_back(piece);
    return pieces;
}

void LaunchConfig::merge(const LaunchConfig& child) {
    args = {.jvm = joined(args.jvm, child.args.jvm), .game = joined(args.game, child.args.game)};
    if (!std::holds_alternative<std::monostate>(child.memory))
        memory = child.memory;
    override_if_set(java, child.java);
    for (const auto& [name, value] : child.env)
        env.insert_or_assign(name, value);
    override_if_set(wrapper, child.wrapper);
    if (child.quick_play.kind != game::QuickPlay::Kind::None)
        quick_play = child.quick_play;
    // False cannot be told from unset.
    use_log4j_config = use_log4j_config || child.use_log4j_config;
}

json::Form<Args> describe(json::Tag<Args>) {
    return json::untagged<Args>("Args");
}

json::Form<LaunchArgs> describe(json::Tag<LaunchArgs>) {
    return json::record("LaunchArgs",
                        json::defaulted("jvm", &LaunchArgs::jvm).omit_when_default(),
                        json::defaulted("game", &LaunchArgs::game).omit_when_default());
}

json::Form<MemoryBounds> describe(json::Tag<MemoryBounds>) {
    return json::record("MemoryBounds",
                        json::required("min", &MemoryBounds::min),
                        json::required("max", &MemoryBounds::max))
        .without_array_form();
}

json::Form<LaunchMemory> describe(json::Tag<LaunchMemory>) {
    return json::untagged<LaunchMemory>("LaunchMemory");
}

json::Form<LaunchConfig> describe(json::Tag<LaunchConfig>) {
    return json::record(
        "LaunchConfig",
        json::defaulted("args", &LaunchConfig::args).omit_when_default(),
        json::defaulted("memory", &LaunchConfig::memory).omit_when_default(),
        json::defaulted("java", &LaunchConfig::java),
        json::defaulted("env", &LaunchConfig::env).omit_when_empty(),
        json::defaulted("wrapper", &LaunchConfig::wrapper).omit_when_empty(),
        json::defaulted("quick_play", &LaunchConfig::quick_play).omit_when_default(),
        json::defaulted("use_log4j_config", &LaunchConfig::use_log4j_config).omit_when_default());
}

} // namespace zorv::config
