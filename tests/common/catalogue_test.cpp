/*
 * Holds the message catalogue to its keys, texts and placeholders. Assertions at compile time
 * guard key numbers and the placeholder comparison, so a break there stops the build; the tests
 * then read texts by key and fill messages in through a NoOpOutput.
 */
#include "common/output.h"
#include "common/translation.h"
#include "common/window_text.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Order does not matter, but a repeated name does not make up for a missing one, even where the
// counts agree.
static_assert(message_check::gives_exactly({"a", "b"}, {"b", "a"}));
static_assert(!message_check::gives_exactly({"a", "b"}, {"a", "a"}));
static_assert(!message_check::gives_exactly({"a"}, {}));
static_assert(!message_check::gives_exactly({}, {"a"}));

// A key's number is its place in the list, and the old ones keep theirs.
static_assert(static_cast<int>(TranslationKey::NoticeLabel) == 0);
static_assert(static_cast<int>(TranslationKey::CoreRepoName) == 25);
static_assert(static_cast<int>(TranslationKey::AuthenticationSuccessful) == 62);
static_assert(static_cast<int>(TranslationKey::FilesVersionTooNew) == 88);

TEST(Catalogue, OutputTextsKeepTheirKeysAndBytes) {
    EXPECT_EQ(default_text(TranslationKey::CoreRepoName), "Core");
    EXPECT_EQ(default_text(TranslationKey::AssetFailed), "Asset failed to download:\n%error");
    EXPECT_EQ(default_text(TranslationKey::InvalidInstanceConfig),
              "Configuration for instance '%instance' is invalid:\n%error");
    EXPECT_EQ(default_text(TranslationKey::FilesVersionTooNew).size(), 110);
    EXPECT_EQ(msg::PackagesInstalled.key, TranslationKey::PackagesInstalled);
    EXPECT_EQ(msg::PackagesInstalled.english, "Installed %count packages");
    EXPECT_TRUE(msg::PackagesInstalled.persian.empty());
}

// English stands in wherever the Persian catalogue has no text, so that no toast or line is ever blank.
TEST(Catalogue, NoTextIsEmptyInEitherLanguage) {
#define ZORV_CHECK_OUTPUT(name, ...) EXPECT_NE(default_text(TranslationKey::name), "") << #name;
    // The list macro applies the check to each of its entries, so a new message is covered without
    // a change here.
    ZORV_OUTPUT_MESSAGES(ZORV_CHECK_OUTPUT)
#undef ZORV_CHECK_OUTPUT
#define ZORV_CHECK_WINDOW(name, ...)                                                                         \
    for (const bool persian : {false, true})                                                                 \
        EXPECT_NE(window_text(WindowText::name, persian), "") << #name << (persian ? " in Persian" : "");
    ZORV_WINDOW_MESSAGES(ZORV_CHECK_WINDOW)
#undef ZORV_CHECK_WINDOW
}

TEST(Catalogue, FillsInOneGoOrInTurn) {
    NoOpOutput output;
    // Values are matched by name, not by position: new_ is given first but used second, and
    // current fills two places.
    EXPECT_EQ(output.text(msg::FilesVersionTooNew, ph::new_ = "0.0.1-beta", ph::current = 2),
              "Zorv Launcher files are version 2, but you are running version 0.0.1-beta. "
              "Please update to version 2.");
    // Filled in one go, a value that looks like a placeholder stays as it is. In turn, "%plugin"
    // is put in for the dependency first and then replaced by "a" itself, so the order of the
    // arguments matters.
    EXPECT_EQ(output.text(msg::PluginDependencyMissing, ph::dependency = "%plugin", ph::plugin = "a"),
              "Dependency %plugin is missing for plugin a");
    EXPECT_EQ(output.text_in_turn(msg::PluginDependencyMissing, ph::dependency = "%plugin", ph::plugin = "a"),
              "Dependency a is missing for plugin a");
}

} // namespace
} // namespace zorv
