#include "base/parallel.h"
#include "support/base/failure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace zorv {
namespace {

using namespace std::chrono_literals;

TEST(ParallelFor, UsesItsLimitFullyAndReportsOnTheCallingThread) {
    std::latch first_four{4};
    std::atomic<int> running = 0;
    int finished = 0;
    const auto caller = std::this_thread::get_id();
    const auto work = [&](std::size_t index, const std::stop_token&) {
        EXPECT_LE(++running, 4);
        if (index < 4)
            first_four.arrive_and_wait();
        --running;
    };
    const auto count = [&](std::size_t) { finished += std::this_thread::get_id() == caller ? 1 : 0; };
    parallel_for({.count = 200, .limit = 4, .work = work, .finished = count}, {});
    EXPECT_EQ(finished, 200);
}

TEST(ParallelFor, TheFirstFailureStopsTheOthers) {
    const auto work = [](std::size_t index, const std::stop_token& stop) {
        if (index == 2)
            fail("Item {} broke", index);
        pause_for(1h, stop);
    };
    EXPECT_EQ(test::failure_of([&] { parallel_for({.count = 99, .limit = 3, .work = work}, {}); }),
              "Item 2 broke");
}

TEST(ParallelFor, ACancelledBatchNeverPassesForComplete) {
    std::stop_source source;
    const auto work = [&](std::size_t, const std::stop_token&) { source.request_stop(); };
    const Batch batch{.count = 99, .limit = 2, .work = work};
    EXPECT_EQ(test::failure_of([&] { parallel_for(batch, source.get_token()); }), "Cancelled");
}

TEST(ParallelFor, NestsBeyondThePoolsSize) {
    std::atomic<int> done = 0;
    const Batch inner{.count = 10, .limit = 10, .work = [&](auto, auto&) { ++done; }};
    parallel_for({.count = 300, .limit = 300, .work = [&](auto, auto& stop) { parallel_for(inner, stop); }},
                 {});
    EXPECT_EQ(done, 3000);
}

} // namespace
} // namespace zorv
