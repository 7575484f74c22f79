/*
 * Converts a requested game version between text or JSON and a kind with an id, using one name
 * table for both directions.
 */
#include "game/minecraft_version.h"

#include "base/json/choice.h"
#include "base/name_table.h"

#include <array>

namespace zorv::game {
namespace {

using Kind = MinecraftVersion::Kind;

constexpr auto names = std::to_array<Named<Kind>>({
    {"latest", Kind::Latest},
    {"latest_snapshot", Kind::LatestSnapshot},
});

MinecraftVersion read_text(const json::Value& value) {
    return MinecraftVersion::parse(json::expect_string(value));
}

MinecraftVersion read_named(const json::Value& value) {
    return {json::enumeration<Kind>("MinecraftVersionDeser", names).read(value)};
}

} // namespace

MinecraftVersion MinecraftVersion::parse(std::string text) {
    // Names win over ids, so "latest" becomes a kind with an empty id; other text is kept
    // unchecked as a version id.
    if (const auto named = find_named(names, text))
        return {*named};
    return {Kind::Version, std::move(text)};
}

std::string MinecraftVersion::text() const {
    return kind == Kind::Version ? id : std::string{name_in(names, kind)};
}

json::Form<MinecraftVersion> describe(json::Tag<MinecraftVersion>) {
    return {[](const json::Value& value) {
                // The string form is tried first and takes any string, so read_named matters only
                // for other values. Writing goes through text() and gives a plain string.
                return json::first_fit<MinecraftVersion>(
                    value, "MinecraftVersionDeser", read_text, read_named);
            },
            &MinecraftVersion::text};
}

} // namespace zorv::game
