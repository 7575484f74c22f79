#include "base/error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorv {
namespace {

TEST(Error, ReportsItsCausesOutermostFirst) {
    const auto error =
        attempt([] { with_context("Middle", [] { throw std::runtime_error{"Two\nlines"}; }); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->report(), "Middle\n\nCaused by:\n    Two\n    lines");
    EXPECT_EQ(error->under("Outer").report(), "Outer\n\nCaused by:\n    0: Middle\n    1: Two\n       lines");
}

TEST(Error, CancellationPassesThroughContextAndAttempt) {
    EXPECT_THROW(ignore_failure([] { with_context("Outer", [] { throw Error::cancellation(); }); }), Error);
}

} // namespace
} // namespace zorv
