/*
 * Checks the rules for instance and template ids, which become folder names. There are two levels:
 * a new id must suit every system, while a stored one is refused only where it cannot work. The
 * stored checks take the system as an argument, so both sets of rules run on either one. A refusal
 * is an error whose text tells the player what to change, and the tests compare those texts in
 * full.
 */
#include "config/ids.h"

#include "base/error.h"
#include "config/instance_config.h"
#include "support/base/failure_of.h"

#include <gtest/gtest.h>

namespace zorv::config {
namespace {

TEST(Ids, ANameBecomesAnIdCharacterForCharacter) {
    // Each character that is not kept becomes a dash of its own, so the colon and the blank after
    // it give two. Capitals become small letters.
    EXPECT_EQ(sanitize_id("My Pack: 1.20.1!"), "my-pack--1.20.1-");
    // An accented letter gives one dash, not one for each of its bytes, and the underscore is
    // replaced although an id may hold one.
    EXPECT_EQ(sanitize_id("Ünïcode_K"), "-n-code-k");
}

// An instance made on Linux must move to Windows, where its folder has the id for its name.
TEST(Ids, ANewIdIsOneThatWindowsCanHold) {
    const std::filesystem::path data = "data";
    // Near misses of Windows's device names. Such a name counts only as the whole part before the
    // first dot, so "con-1" and "x.nul" are fine, and the number is a single digit, so "com10" is
    // too.
    for (const auto* id : {"Old_pack-1.2", "a.b", "con-1", "nul_", "x.nul", "com10", "lpt"})
        EXPECT_EQ(instance_dir(data, id).parent_path(), data / "instances") << id;
    // Device names are refused in any case, with any ending and with blanks before the dot, as in
    // "Nul .log"; the raised digits count as digits there. Windows also drops a dot or blank at
    // the end of a name, so these are refused too.
    for (const auto* id :
         {"",       ".",   "..",   "...",      "../x",     "a\\b",     "a b",       "é",          "a:b",
          "c:x",    "CON", "con",  "nul.txt",  "COM1",     "lpt9.log", "aux",       "conin$",     "trail.",
          "trail ", "a+b", "COM0", "lpt0.txt", "Nul .log", "Aux..",    "com\u00b9", "LPT\u00b3.x"}) {
        // The id and the rule are both in the message, and templates follow the same rule as
        // instances.
        EXPECT_EQ(test::failure_of([&] { check_instance_id(id); }),
                  fmt::format("Invalid instance ID '{}': {}", id, id_rule))
            << id;
        EXPECT_EQ(test::failure_of([&] { check_template_id(id); }),
                  fmt::format("Invalid template ID '{}': {}", id, id_rule))
            << id;
    }
}

// Whatever makes it, a plugin or an import as well as the window, so that it is not refused at the next load.
TEST(Ids, ANewIdIsNoLongerThanAFolderNameCanBe) {
    // 255 characters is the last length accepted; one more is refused below, for both kinds.
    const std::string longest(255, 'a');
    EXPECT_NO_THROW(check_instance_id(longest));
    EXPECT_NO_THROW(check_template_id(longest));
    const auto too_long = longest + "a";
    // Too long to be read in a message, the id is not repeated there.
    EXPECT_EQ(test::failure_of([&] { check_instance_id(too_long); }),
              "An instance ID may be at most 255 characters long");
    EXPECT_EQ(test::failure_of([&] { check_template_id(too_long); }),
              "A template ID may be at most 255 characters long");
}

// What a player stored under an older rule, or on the other system, loads wherever it can have its folder.
TEST(Ids, AStoredIdIsRefusedOnlyWhereTheSystemCannotHoldItsFolder) {
    using platform::linux_system;
    using platform::windows_system;
    // One flag for each kind of id on each system: true means that the stored id loads there.
    struct Case {
        std::string_view id;
        bool instance_on_linux, instance_on_windows, template_on_linux, template_on_windows;
    };
    // Instance ids hold a narrow set of ASCII characters on both systems, so "a b" fails on Linux
    // too. Template ids are held only to what a folder name can be: "a b" passes on both, "a*b" on
    // Linux alone. An empty id, or one that leads out of its folder or into another, is refused
    // everywhere.
    const Case cases[] = {
        {"d:e", true, false, true, false},
        {"my:tmpl", true, false, true, false},
        {"CON", true, false, true, false},
        {"COM0.log", true, false, true, false},
        {"trail.", true, false, true, false},
        {"Old_pack-1.2", true, true, true, true},
        {"a b", false, false, true, true},
        {"a+b", false, false, true, true},
        {"\u00e9", false, false, true, true},
        {"a*b", false, false, true, false},
        {"a\\b", false, false, true, false},
        {"", false, false, false, false},
        {"..", false, false, false, false},
        {"../x", false, false, false, false},
        {"a/b", false, false, false, false},
    };
    // attempt returns the failure, if there was one, so nothing returned means that the id was
    // accepted. check is a generic parameter because instances and templates have separate
    // functions.
    const auto accepts = [](auto check, std::string_view id, const platform::System& system) {
        return !attempt([&] { check(id, system); });
    };
    for (const auto& [id, instance_on_linux, instance_on_windows, template_on_linux, template_on_windows] :
         cases) {
        EXPECT_EQ(accepts(check_stored_instance_id, id, linux_system), instance_on_linux) << id;
        EXPECT_EQ(accepts(check_stored_instance_id, id, windows_system), instance_on_windows) << id;
        EXPECT_EQ(accepts(check_stored_template_id, id, linux_system), template_on_linux) << id;
        EXPECT_EQ(accepts(check_stored_template_id, id, windows_system), template_on_windows) << id;
    }
    // The character rule is the reason given here; in the next one it is the system, because "CON"
    // has only permitted characters.
    EXPECT_EQ(
        test::failure_of([] { check_stored_instance_id("a b", linux_system); }),
        "Invalid instance ID 'a b': an instance's ID holds only ASCII letters, digits, '-', '.', ':' and "
        "'_', and no blanks; give the instance another ID in zorv.json, and give its folder in "
        "'instances', if it has one, that name too");
    EXPECT_EQ(
        test::failure_of([] { check_stored_instance_id("CON", windows_system); }),
        "Invalid instance ID 'CON': Windows cannot hold it as a folder's name; give the instance another "
        "ID in zorv.json, and give its folder in 'instances', if it has one, that name too");
    // Other entries refer to a template by its id, so this advice covers their 'from' where the
    // instance's covers the folder.
    EXPECT_EQ(
        test::failure_of([] { check_stored_template_id("my:tmpl", windows_system); }),
        "Invalid template ID 'my:tmpl': Windows cannot hold it as a folder's name, which an instance of "
        "that ID would need; give the template another ID in zorv.json, and give the same one in the "
        "'from' of whatever inherits from it");
}

} // namespace
} // namespace zorv::config
