/*
 * Checks the text protocol between the launcher and an executable plugin, piece by piece and
 * without starting a process. Output is cut into lines, a line is read either as an action or as
 * plain output depending on the protocol version, and messages to the plugin become one line of
 * JSON each. The last test covers the durations shown in diagnostics.
 */
#include "plugin/executable/protocol.h"

#include "plugin/diagnostics.h"
#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv::plugin {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(LineCutter, GivesTheSameLinesWhereverTheReadsAreSplit) {
    // The text has multi-byte letters, a CRLF, an empty line, a doubled carriage return and a last
    // line without an end.
    const std::string_view output = "سلام\r\n\nx\r\r\nlast";
    // Splits fall between bytes, so some cut a letter in half or part a `\r` from its `\n`. Both
    // ends of the range are included, which makes one of the two reads empty.
    for (std::size_t split = 0; split <= output.size(); ++split) {
        LineCutter cutter;
        auto lines = cutter.feed(output.substr(0, split));
        std::ranges::move(cutter.feed(output.substr(split)), std::back_inserter(lines));
        // `last` has no line end, so it comes out only here.
        std::ranges::move(cutter.finish(), std::back_inserter(lines));
        // Just one `\r` is taken off before the `\n`: `x\r\r\n` gives `x\r`.
        EXPECT_THAT(lines, ElementsAre("سلام", "", "x\r", "last")) << split;
    }
}

TEST(OutputLines, AreActionsOnlyWithTheirPrefixFromVersionTwoOn) {
    EXPECT_TRUE(parse_output_line(R"({"end_process": null})", {.version = 0, .base64 = false}));
    // The same text would be a valid action in an older version; without the prefix it is plain
    // output, which gives false and no error.
    EXPECT_FALSE(parse_output_line(R"("end_process")", {.version = 2, .base64 = false}));
    EXPECT_TRUE(
        parse_output_line(R"(%_{"set_command_result": ["ping", null]})", {.version = 2, .base64 = false}));
    // No version is given, so the default applies, under which a bare line is an action. A file
    // may be an object or an array, and the array's third element may be left out.
    EXPECT_TRUE(parse_output_line(
        R"({"start_manual_files_prompt": [{"filename": "a", "url": "u"}, ["b", "u", null], ["c", "u", {"id": "p"}]]})",
        {.base64 = false}));
}

// Under the default version nothing passes as plain output, so even an empty line is an error.
TEST(OutputLines, ThatAreMeantAsActionsMustBeWellFormed) {
    for (const auto* line : {"",
                             "$_hello",
                             R"("set_error")",
                             R"({"start_process": 1})",
                             R"({"text": ["Done"]})",
                             R"({"set_result": 1, "set_state": 3})",
                             R"({"run_worker_command": {"command": "a"}})"})
        EXPECT_THAT(test::failure_of([&] { parse_output_line(line, {.base64 = false}); }),
                    StartsWith("Failed to deserialize output action"))
            << line;
    // With base64 left on, the text after the prefix must decode before it is read as JSON, and a
    // failure of that step has its own message.
    EXPECT_THAT(test::failure_of([] { parse_output_line("%_ImVuZF9wcm9jZXNzIg", {.version = 3}); }),
                StartsWith("Failed to decode action base64"));
}

// The line end is part of the message. An action without data is a bare string, one with data an
// object with a single key.
TEST(InputLines, AreCompactJson) {
    EXPECT_EQ(input_line(action::Terminate{}), "\"terminate\"\n");
    EXPECT_EQ(input_line(action::PromptResult{true}), "{\"prompt_result\":true}\n");
    EXPECT_EQ(input_line(WorkerCommand{"a", 1}), "{\"command\":{\"command\":\"a\",\"payload\":1}}\n");
    EXPECT_EQ(input_line(CommandResult{"a", 1}), "{\"command_result\":{\"command\":\"a\",\"result\":1}}\n");
}

// The unit is the largest that gives at least one, and zeros at the end are dropped: 1,500,000 ns
// is `1.5ms`, and 2,000,001,000 ns keeps its microsecond as `2.000001s`. Seconds are the largest
// unit, hence `1000s`.
TEST(Durations, AreExactInTheLargestUnitThatFits) {
    const std::pair<std::int64_t, std::string_view> cases[]{{0, "0ns"},
                                                            {990, "990ns"},
                                                            {250'000, "250µs"},
                                                            {1'500'000, "1.5ms"},
                                                            {2'000'001'000, "2.000001s"},
                                                            {1'000'000'000'000, "1000s"}};
    for (const auto& [nanoseconds, text] : cases)
        EXPECT_EQ(format_duration(std::chrono::nanoseconds{nanoseconds}), text);
}

} // namespace
} // namespace zorv::plugin
