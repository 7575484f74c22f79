/*
 * Checks parse_command_line from both sides: accepted options come back as a Cli, while refused
 * arguments come back as an ExitStatus with the complaint on stderr.
 */
#include "app/command_line.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::HasSubstr;
using testing::VariantWith;

TEST(CommandLine, TakesTheLaunchOptionsAndNamesWhatItDidNotExpectInOrder) {
    const auto read = parse_command_line({"--account", "me", "--launch", "main"});
    ASSERT_THAT(read, VariantWith<Cli>(testing::_));
    EXPECT_EQ(std::get<Cli>(read).launch, "main");
    EXPECT_EQ(std::get<Cli>(read).account, "me");

    // Capture has to start before the call, since the message is printed during parsing and not
    // returned.
    testing::internal::CaptureStderr();
    const auto refused = parse_command_line({"/launch", "x", "y"});
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("The following arguments were not expected: /launch x y"));
    ASSERT_THAT(refused, VariantWith<ExitStatus>(testing::_));
    EXPECT_EQ(std::get<ExitStatus>(refused).code, 2);
}

} // namespace
} // namespace zorv::app
