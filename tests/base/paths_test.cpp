#include "base/safe_paths.h"

#include "support/base/failure_of.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using namespace std::literals;
using platform::linux_system;
using platform::windows_system;

TEST(Paths, SafeJoinPassesRealNames) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1.14 Pre-Release 1", "1.14 Pre-Release 1"},
        {"org/lib-1.0+build.7[fabric].jar", "org/lib-1.0+build.7[fabric].jar"},
        {"مودها/نام.jar", "مودها/نام.jar"},
        {"a/../b//./c", "b/c"},
        {"a\\b", "a/b"},
        {"..hidden", "..hidden"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(safe_join("root", text), "root" / to_path(expected)) << text;
}

TEST(Paths, SafeJoinRefusesWhatIsNotBelowTheFolder) {
    for (const auto text : {""sv,
                            "."sv,
                            "a/.."sv,
                            ".."sv,
                            "../root/a"sv,
                            "a/../../b"sv,
                            R"(..\a)"sv,
                            "/etc/passwd"sv,
                            R"(\\server\share)"sv,
                            R"(C:\a)"sv,
                            "c:a"sv,
                            "a\0b"sv})
        EXPECT_TRUE(test::failure_of([&] { safe_join("root", text); }).starts_with("Unsafe path")) << text;
}

TEST(Paths, DevicesAndStreamsAreRefusedOnlyOnWindows) {
    for (const auto* text : {"a/NUL", "com1.txt", "mod.jar:stream", ".. /a", "a/../C:/b"}) {
        EXPECT_FALSE(safe_relative_path(text, windows_system)) << text;
        EXPECT_TRUE(safe_relative_path(text, linux_system)) << text;
    }
    EXPECT_TRUE(safe_relative_path("com/console.jar", windows_system));
}

TEST(Paths, APlainNameIsOneEntry) {
    EXPECT_TRUE(is_plain_name("my plugin.v2"));
    for (const auto* text : {"", ".", "..", "a/b", "a\\b", "a/", "./a", "C:"})
        EXPECT_FALSE(is_plain_name(text)) << text;
}

TEST(Paths, ComparisonNormalisesAndIgnoresCaseOnWindows) {
    EXPECT_TRUE(is_same_path("game/./mods/", fs::current_path() / "game/x/../mods"));
    EXPECT_TRUE(is_same_path(to_path("mods/Ä.jar"), to_path("Mods\\ä.JAR"), windows_system));
    EXPECT_FALSE(is_same_path("mods/A.jar", "mods/a.jar", linux_system));

    EXPECT_TRUE(is_inside("game/mods/a.jar", "game/"));
    EXPECT_TRUE(is_inside("/a", "/"));
    for (const auto* path : {"game", "game/mods/..", "game2/a.jar", "game/../a.jar"})
        EXPECT_FALSE(is_inside(path, "game")) << path;
}

} // namespace
} // namespace zorv
