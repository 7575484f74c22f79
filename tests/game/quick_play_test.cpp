/*
 * Covers two routes to a quick play target: plain text, where an unknown prefix falls back to a
 * world, and stored JSON, where a bad shape is an error. Game versions are read from JSON too,
 * with an unmatched string kept as an id.
 */
#include "game/quick_play.h"

#include "game/minecraft_version.h"
#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv::game {
namespace {

using enum QuickPlay::Kind;
using testing::HasSubstr;

TEST(QuickPlay, ReadsEveryTextAsSomeTarget) {
    // The first colon ends the prefix and case matters, so "Server:x" stays whole as a world name.
    // Port 65536 exceeds 16 bits, leaving the default port.
    const std::pair<std::string_view, QuickPlay> cases[] = {
        {"world:a:b", {World, "a:b"}},
        {"Server:x", {World, "Server:x"}},
        {"realm:7", {Realm, "7"}},
        {"server:", {Server, ""}},
        {"server:host:+25565:junk", {Server, "host", 25565}},
        {"server:host:65536", {Server, "host"}},
        {"server:host:-1", {Server, "host"}},
    };
    for (const auto& [text, target] : cases)
        EXPECT_EQ(parse_quick_play_target(text), target) << text;
}

TEST(QuickPlay, IsStoredWithItsTypeFirstAndNeverAsAServer) {
    // The type decides which field is kept, so realm is dropped.
    EXPECT_EQ(json::to_text(json::read_text<QuickPlay>(R"({"world": "A", "realm": "B", "type": "world"})")),
              R"({"type":"world","world":"A"})");
    EXPECT_EQ(json::read_text<QuickPlay>(R"(["realm", "123"])"), (QuickPlay{Realm, "123"}));
    EXPECT_EQ(json::read_text<QuickPlay>(R"({"type": "none", "world": "x"})"), QuickPlay{});

    // ["world"] reports length 0 because the tag is not counted.
    const std::pair<std::string_view, std::string> refused[] = {
        {"null", "internally tagged enum QuickPlay"},
        {R"({"world": "x"})", "missing field `type`"},
        {R"({"type": "world"})", "missing field `world`"},
        {R"(["world"])", "invalid length 0, expected struct variant QuickPlay::World with 1 element"},
        {R"({"type": null})", "expected variant identifier"},
        {R"({"type": "server"})", "`world`, `realm`, `none`"},
    };
    for (const auto& [text, problem] : refused)
        EXPECT_THAT(test::failure_of([&text = text] { json::read_text<QuickPlay>(text); }),
                    HasSubstr(problem));
}

TEST(MinecraftVersion, IsAnIdUnlessItIsExactlyOneOfTheLatest) {
    using Kind = MinecraftVersion::Kind;
    EXPECT_EQ(json::read_text<MinecraftVersion>(R"("latest")").kind, Kind::Latest);
    EXPECT_EQ(json::read_text<MinecraftVersion>(R"("Latest")").id, "Latest");
    // An object with a null payload equals the bare string, the form written back.
    EXPECT_EQ(json::to_text(json::read_text<MinecraftVersion>(R"({"latest_snapshot": null})")),
              R"("latest_snapshot")");
    // Unquoted 1.21 is a JSON number, so it cannot serve as an id.
    EXPECT_THAT(test::failure_of([] { json::read_text<MinecraftVersion>("1.21"); }),
                HasSubstr("untagged enum MinecraftVersionDeser"));
}

} // namespace
} // namespace zorv::game
