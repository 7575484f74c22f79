/*
 * Checks how a plugin's JSON message becomes terminal text and log text, which malformed messages
 * are refused, how placeholders are filled, and when the wait for manually downloaded files ends.
 * Messages go through the JSON reader first, so the format checks rest on a successful read. The
 * wait runs in the background against a throwaway Downloads folder.
 */
#include "common/output.h"

#include "base/files.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/background.h"
#include "support/platform/on_windows.h"

#include <gmock/gmock.h>

namespace zorv {
namespace {

using testing::HasSubstr;

TEST(Message, WhatAPluginSendsIsRenderedForTheTerminalAndForTheLog) {
    struct Case {
        const char* sent;
        const char* plain;
        const char* logged;
    };
    // The log ends a success with a full stop unless it already has an end mark: "Done" gains one,
    // "Done!" does not. A package that came in as a dependency is shown by its repository on the
    // terminal, [r:b], but by what needed it in the log, [a -> b].
    const Case cases[]{
        {R"({"Success": "Done"})", "Done", "[SUCCESS] Done."},
        {R"({"Success": "Done!"})", "Done!", "[SUCCESS] Done!"},
        {R"({"Success": ""})", "", "[SUCCESS] ."},
        {R"({"Header": "h"})", "# h", "### h ###"},
        {R"({"Associated": [{"Progress": [3, 10]}, {"StartProcess": "x"}]})", "[3/10] x...", "(3/10) x..."},
        {R"({"Property": ["Java", {"ListItem": {"Notice": "17"}}]})",
         "Java:  - Notice: 17",
         "Java:  - [NOTICE] 17"},
        {R"({"Package": [{"id": "b", "repository": "r", "source": {"dependency": {"id": "a"}}}, {"Error": "x"}]})",
         "[r:b] Error: x",
         "[a -> b] [ERR] x"},
    };
    for (const auto& [sent, plain, logged] : cases) {
        const auto contents = json::read_text<MessageContents>(sent);
        EXPECT_EQ(contents.default_format(), plain);
        EXPECT_EQ(contents.log_format(), logged);
    }
}

TEST(Message, MalformedContentsAreRefused) {
    // Progress may be given as a list, but then needs both numbers. 4294967296 is one more than a
    // u32 holds.
    const std::pair<const char*, const char*> cases[]{
        {R"("Simple")", "invalid type"},
        {R"({"simple": "x"})", "unknown variant `simple`"},
        {R"({"Property": ["a"]})", "tuple variant MessageContents::Property with 2 elements"},
        {R"({"Property": ["a", null]})", "invalid type"},
        {R"({"Progress": [1]})", "struct variant MessageContents::Progress with 2 elements"},
        {R"({"Progress": {"current": 4294967296, "total": 1}})", "u32"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(test::failure_of([&] { json::read_text<MessageContents>(entry.first); }),
                    HasSubstr(entry.second));
}

TEST(Output, FillsEveryPlaceholderButNotThoseInsideValues) {
    NoOpOutput output;
    // Values are not searched again: a second pass over the result would turn the inserted
    // %version2 into 2.
    EXPECT_EQ(output.text(msg::StartUpdatingVersion, ph::version1 = "%version2", ph::version2 = 2),
              "Updating instance from %version2 to 2");
    // A percent sign before a blank is plain text, and %b stays because it has no value.
    EXPECT_EQ(fill_placeholders("%a, 100% of %a %b", {{"a", "x"}}), "x, 100% of x %b");
}

TEST(Output, TheWaitForManualFilesEndsWhenTheyArriveOrOnCancellation) {
    ZORV_SKIP_ON_WINDOWS("Windows's Downloads folder follows no variable, so it cannot be a throwaway one");
    // Declared before both waits, so that the folder outlives them.
    const test::ThrowawayProfile profile;
    const auto wait = [](std::stop_token stop) {
        return test::failure_of([&] { NoOpOutput{}.prompt_manual_files({{.filename = "a b.jar"}}, stop); });
    };
    test::Background cancelled{"the cancelled wait", wait};
    // The file has not been written yet, so only the stop request can end this wait. Its result
    // must be collected before the file appears.
    cancelled.request_stop();
    EXPECT_EQ(cancelled.get(), Error::cancellation().message());

    // A default stop token can never be stopped, which leaves the file's arrival as the way out.
    test::Background patient{"the wait for the file", [&] { return wait({}); }};
    write_file(profile.downloads() / "a b.jar", "mod");
    EXPECT_EQ(patient.get(), "no failure");
}

} // namespace
} // namespace zorv
