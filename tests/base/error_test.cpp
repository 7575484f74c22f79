/*
 * Checks how errors gather context, how ignored failures reach a log and which failures are tried
 * again. A log takes in dropped failures for as long as its object lives, and the newest living
 * one gets them.
 */
#include "base/error.h"

#include "base/retry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zorv {
namespace {

TEST(Error, ReportsItsCausesOutermostFirst) {
    const auto error =
        attempt([] { with_context("Middle", [] { throw std::runtime_error{"Two\nlines"}; }); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->report(), "Middle\n\nCaused by:\n    Two\n    lines");
    // A single cause has no number, while several are counted from 0, and further lines of a cause
    // are indented to stand beneath its text.
    EXPECT_EQ(error->under("Outer").report(), "Outer\n\nCaused by:\n    0: Middle\n    1: Two\n       lines");
}

TEST(Error, ADroppedFailureReachesTheNewestLogWithItsReason) {
    std::vector<std::string> program;
    std::vector<std::string> test;
    const DroppedFailureLog program_log{[&](std::string text) { program.push_back(std::move(text)); }};
    {
        // Ends with the inner scope, after which the outer log is the newest again: "gone" goes
        // here and "busy" to the program's.
        const DroppedFailureLog test_log{[&](std::string text) { test.push_back(std::move(text)); }};
        ignore_failure("the file is fetched again",
                       [] { with_context("Failed to read", [] { fail("gone"); }); });
    }
    ignore_failure("nothing depends on it", [] {});
    ignore_failure("it is tried again", [] { fail("busy"); });
    EXPECT_EQ(test,
              std::vector<std::string>{
                  "Went on past a failure, as the file is fetched again: Failed to read: gone"});
    EXPECT_EQ(program, std::vector<std::string>{"Went on past a failure, as it is tried again: busy"});
}

// As a loop that polls two unreadable files meets them, alternating under one reason.
TEST(Error, FailuresDroppedAgainAndAgainAreEachLoggedOnce) {
    std::vector<std::string> logged;
    const DroppedFailureLog log{[&](std::string text) { logged.push_back(std::move(text)); }};
    for (int round = 0; round < 20; ++round)
        for (const auto* problem : {"locked", "gone"})
            ignore_failure("it is read again", [&] { fail("{}", problem); });
    // A known problem under a new reason counts as new, so this adds a third line to the two that
    // the forty drops above leave.
    ignore_failure("nobody needs it", [] { fail("locked"); });
    EXPECT_EQ(logged,
              (std::vector<std::string>{"Went on past a failure, as it is read again: locked",
                                        "Went on past a failure, as it is read again: gone",
                                        "Went on past a failure, as nobody needs it: locked"}));
}

TEST(Error, ALastingFailureIsNotTriedAgainAndStaysLastingUnderContext) {
    for (const bool lasting : {false, true}) {
        int tries = 0;
        const auto failure = attempt([&] {
            with_context("Failed to download", [&] {
                with_retries(3, [&] {
                    ++tries;
                    throw lasting ? Error::lasting("The server stopped answering") : Error{"Reset"};
                });
            });
        });
        ASSERT_TRUE(failure);
        // A lasting error uses up one try and an ordinary one all three. The mark is read from the
        // outer error, so with_context has to hand it on.
        EXPECT_EQ(tries, lasting ? 1 : 3);
        EXPECT_EQ(failure->is_lasting(), lasting);
    }
}

TEST(Error, CancellationPassesThroughContextAndAttempt) {
    // A cancellation is an Error too, but swallowing it would let cancelled work go on.
    EXPECT_THROW(ignore_failure("the test checks that cancellation still leaves",
                                [] { with_context("Outer", [] { throw Error::cancellation(); }); }),
                 Error);
}

} // namespace
} // namespace zorv
