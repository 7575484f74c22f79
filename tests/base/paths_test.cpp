/*
 * Checks which text may become a path below a folder, which may name a single entry, and when two
 * paths are the same or one lies inside the other. Many calls take the system as an argument, so
 * the rules of Windows and Linux are both tested wherever the tests run.
 */
#include "base/safe_paths.h"

#include "support/base/failure_of.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using namespace std::literals;
using platform::linux_system;
using platform::windows_system;

TEST(Paths, SafeJoinPassesRealNames) {
    // Empty and "." parts drop out and ".." takes back the part before it, so "a/../b//./c"
    // becomes "b/c". Only a whole part of two dots climbs, which leaves "..hidden" an ordinary
    // name.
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
    // The first three come out as the root itself, which is refused just like a path above it.
    // "../root/a" is refused although it would lead back in. The sv suffix keeps the null
    // character in the last text, where a plain C string would end at "a".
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
    // A device name counts in any case, with an extension, and with blanks or dots after it. The
    // superscript digits one to three count as port numbers too.
    for (const auto* text : {"a/NUL",
                             "com1.txt",
                             "mod.jar:stream",
                             ".. /a",
                             "a/../C:/b",
                             "COM0",
                             "lpt0.log",
                             "a/Com\u00b9",
                             "LPT\u00b2.txt",
                             "lpt\u00b3",
                             "Nul .txt",
                             "aux..",
                             "CON . .x"}) {
        EXPECT_FALSE(safe_relative_path(text, windows_system)) << text;
        EXPECT_TRUE(safe_relative_path(text, linux_system)) << text;
    }
    // Near misses: two digits after the port name, a superscript four, or the device name as
    // extension only.
    for (const auto* text : {"com/console.jar", "com10", "lpt\u00b9\u00b9", "com\u2074", "a.con", "nul_"})
        EXPECT_TRUE(safe_relative_path(text, windows_system)) << text;
}

TEST(Paths, ANameThatThePlayerGaveIsHeldWhereTheSystemCanHoldIt) {
    for (const auto* name : {"d:e", "CON", "trail.", "a*b", "a\\b", "tab\there"}) {
        EXPECT_TRUE(can_hold_as_name(name, linux_system)) << name;
        EXPECT_FALSE(can_hold_as_name(name, windows_system)) << name;
    }
    for (const auto* name : {"my pack", "..hidden", "x.nul", "\u00e9"})
        EXPECT_TRUE(can_hold_as_name(name, windows_system)) << name;
    // One letter more than the 255 that common file systems allow in a name.
    const std::string too_long(256, 'a');
    for (const auto text : {""sv, "."sv, ".."sv, "a/b"sv, "a\0b"sv, std::string_view{too_long}}) {
        EXPECT_FALSE(can_hold_as_name(text, linux_system)) << text;
        EXPECT_FALSE(can_hold_as_name(text, windows_system)) << text;
    }
}

TEST(Paths, APlainNameIsOneEntry) {
    EXPECT_TRUE(is_plain_name("my plugin.v2"));
    // The backslash and "C:" are refused here on every system, whereas can_hold_as_name accepts a
    // backslash on Linux.
    for (const auto* text : {"", ".", "..", "a/b", "a\\b", "a/", "./a", "C:"})
        EXPECT_FALSE(is_plain_name(text)) << text;
}

TEST(Paths, ComparisonNormalisesAndIgnoresCaseOnWindows) {
    EXPECT_TRUE(is_same_path("game/./mods/", fs::current_path() / "game/x/../mods"));
    EXPECT_TRUE(is_same_path(to_path("mods/Ä.jar"), to_path("Mods\\ä.JAR"), windows_system));
    EXPECT_FALSE(is_same_path("mods/A.jar", "mods/a.jar", linux_system));

    EXPECT_TRUE(is_inside("game/mods/a.jar", "game/"));
    EXPECT_TRUE(is_inside("/a", "/"));
    // A folder is not inside itself, also when "mods/.." leads back to it, and "game2" merely
    // shares its first letters.
    for (const auto* path : {"game", "game/mods/..", "game2/a.jar", "game/../a.jar"})
        EXPECT_FALSE(is_inside(path, "game")) << path;
}

} // namespace
} // namespace zorv
