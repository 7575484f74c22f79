#include "game/minecraft_version.h"

#include "base/json/choice.h"

namespace zorv::game {
namespace {

using Kind = MinecraftVersion::Kind;

constexpr std::pair<std::string_view, Kind> names[] = {{"latest", Kind::Latest},
                                                       {"latest_snapshot", Kind::LatestSnapshot}};

MinecraftVersion read_text(const json::Value& value) {
    return MinecraftVersion::parse(json::expect_string(value));
}

MinecraftVersion read_named(const json::Value& value) {
    return {json::enumeration<Kind>("MinecraftVersionDeser", names).read(value)};
}

} // namespace

MinecraftVersion MinecraftVersion::parse(std::string text) {
    for (const auto& [name, named] : names)
        if (text == name)
            return {named};
    return {Kind::Version, std::move(text)};
}

std::string MinecraftVersion::text() const {
    for (const auto& [name, named] : names)
        if (kind == named)
            return std::string{name};
    return id;
}

json::Form<MinecraftVersion> describe(json::Tag<MinecraftVersion>) {
    return {[](const json::Value& value) {
                return json::first_fit<MinecraftVersion>(
                    value, "MinecraftVersionDeser", read_text, read_named);
            },
            &MinecraftVersion::text};
}

} // namespace zorv::game
