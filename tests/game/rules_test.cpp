/*
 * Parses launch rules from JSON text and checks how they decide. A table of rule lists is judged
 * once for Windows and once for Linux, and single rules are judged by their features against a
 * launch that has none switched on.
 */
#include "game/rules.h"

#include <gtest/gtest.h>

namespace zorv::game {
namespace {

// The rules of a list have to hold together: an allow for osx followed by an allow for linux is
// expected to fail on Linux too, because the first rule already does.
TEST(Rules, MustAllBeMetByTheSystem) {
    const struct {
        std::string_view rules;
        bool on_windows;
        bool on_linux;
    } cases[] = {
        {R"([{"action": "disallow"}])", true, true},
        {R"([{"action": "allow"}, {"action": "disallow", "os": {"name": "windows"}}])", false, true},
        {R"([{"action": "allow", "os": {"name": "osx"}}, {"action": "allow", "os": {"name": "linux"}}])",
         false,
         false},
        {R"([{"action": "allow", "os": {"name": "windows", "version": "^5\\."}}])", true, false},
        {R"([{"action": "allow", "os": {"name": "windows-arm64"}}])", false, false},
        {R"([{"action": "allow", "os": {"name": 4}}])", false, true},
        {R"([{"action": "allow", "os": {"arch": "x86"}}])", false, false},
        {R"([{"action": "disallow", "os": {"name": "linux", "arch": "aarch64"}}])", true, false},
    };
    for (const auto& [text, on_windows, on_linux] : cases) {
        const auto rules = json::read_text<std::vector<Rule>>(text);
        EXPECT_EQ(rule_os_matches(rules, platform::windows_system), on_windows) << text;
        EXPECT_EQ(rule_os_matches(rules, platform::linux_system), on_linux) << text;
    }
}

TEST(Rules, AskOnlyForTheFeaturesThatAreTrue) {
    const auto met_by_plain_launch = [](const std::string& features) {
        return rule_features_met(
            json::read_text<Rule>(R"({"action": "allow", "features": )" + features + "}"), {});
    };
    // Features asked for as false pass, and so does the unknown key "new" with a number; a single
    // feature asked for as true does not.
    EXPECT_TRUE(met_by_plain_launch(R"({"has_custom_resolution": false, "is_demo_user": false, "new": 3})"));
    EXPECT_FALSE(met_by_plain_launch(R"({"has_quick_plays_support": true})"));
    EXPECT_FALSE(met_by_plain_launch(R"({"is_demo_user": true})"));
}

} // namespace
} // namespace zorv::game
