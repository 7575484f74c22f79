/*
 * Drives parallel_for and GrowingBatch with latches, atomics and stop tokens instead of real work,
 * so that a broken rule shows as a wrong count, a wrong message or a wait that does not end. Work
 * runs on several threads and shares atomics and latches, while the finished callbacks change
 * plain variables, which is sound only because they are expected on the calling thread.
 * parallel_for gets its whole batch in one call; a GrowingBatch is filled through add, even by its
 * own running items, and does its work in run.
 */
#include "base/parallel.h"
#include "support/base/failure_of.h"
#include "support/platform/latch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zorv {
namespace {

using namespace std::chrono_literals;

TEST(ParallelFor, UsesItsLimitFullyAndReportsOnTheCallingThread) {
    test::Latch first_four{4};
    std::atomic<int> running = 0;
    int finished = 0;
    const auto caller = std::this_thread::get_id();
    const auto work = [&](std::size_t index, const std::stop_token&) {
        EXPECT_LE(++running, 4);
        // Items 0 to 3 wait here for each other, so a limit that let only three run together would
        // hang the test. The count above catches the opposite, a fifth item at once.
        if (index < 4)
            first_four.arrive_and_wait();
        --running;
    };
    // A report on another thread adds 0, so the total would fall short of 200.
    const auto count = [&](std::size_t) { finished += std::this_thread::get_id() == caller ? 1 : 0; };
    parallel_for({.count = 200, .limit = 4, .work = work, .finished = count}, {});
    EXPECT_EQ(finished, 200);
}

// The caller goes on at once: the task may still be waiting for it.
TEST(StartBeside, ReturnsBeforeTheTaskHasRun) {
    test::Latch caller_went_on{1};
    test::Latch task_ran{1};
    std::thread::id runner;
    start_beside([&] {
        // Were the task run inside start_beside, this wait would never end: the count_down that
        // frees it comes after that call.
        caller_went_on.wait();
        runner = std::this_thread::get_id();
        task_ran.count_down();
    });
    caller_went_on.count_down();
    // The task writes runner before it counts down, so the read below this wait sees a finished
    // write.
    task_ran.wait();
    EXPECT_NE(runner, std::this_thread::get_id());
}

TEST(ParallelFor, TheFirstFailureStopsTheOthers) {
    const auto work = [](std::size_t index, const std::stop_token& stop) {
        if (index == 2)
            fail("Item {} broke", index);
        // The other items would hold their places for an hour, so the test ends soon only if the
        // failure of item 2 reaches them through the stop token.
        pause_for(1h, stop);
    };
    EXPECT_EQ(test::failure_of([&] { parallel_for({.count = 99, .limit = 3, .work = work}, {}); }),
              "Item 2 broke");
}

TEST(ParallelFor, AndGrowingBatchKeepTheWholeFailure) {
    const auto work = [](std::size_t index) {
        if (index == 1)
            throw Error{"Disk full"}.under("Failed to write item 1");
        if (index == 3)
            throw std::runtime_error{"Out of luck"};
    };
    for (const std::size_t broken : {1, 3}) {
        // An Error keeps the context given to under in front of its own text, joined by a colon; a
        // standard exception gives its text alone.
        const auto message = broken == 1 ? "Failed to write item 1: Disk full" : "Out of luck";
        // Only the chosen index reaches a throwing branch and the others pass 0, so each round has
        // exactly one failure and its message does not depend on timing.
        const auto item = [&](std::size_t index, const std::stop_token&) {
            work(index == broken ? index : 0);
        };
        EXPECT_EQ(test::failure_of([&] { parallel_for({.count = 8, .limit = 4, .work = item}, {}); }),
                  message);
        GrowingBatch batch{4, {}};
        for (std::size_t index = 0; index < 8; ++index)
            batch.add(index, [&, index](const std::stop_token& stop) { item(index, stop); });
        EXPECT_EQ(test::failure_of([&] { batch.run(); }), message);
    }
}

TEST(ParallelFor, ACancelledBatchNeverPassesForComplete) {
    std::stop_source source;
    // No item throws here: each asks for the stop and returns normally, so the failure has to come
    // from parallel_for itself.
    const auto work = [&](std::size_t, const std::stop_token&) { source.request_stop(); };
    const Batch batch{.count = 99, .limit = 2, .work = work};
    EXPECT_EQ(test::failure_of([&] { parallel_for(batch, source.get_token()); }), "Cancelled");
}

TEST(ParallelFor, NestsBeyondThePoolsSize) {
    std::atomic<int> done = 0;
    const Batch inner{.count = 10, .limit = 10, .work = [&](auto, auto&) { ++done; }};
    // Each outer item holds its thread until its ten inner items are done. Were inner items only
    // to wait for a free thread, outer items holding them all would never move on. 300 times 10
    // gives 3000.
    parallel_for({.count = 300, .limit = 300, .work = [&](auto, auto& stop) { parallel_for(inner, stop); }},
                 {});
    EXPECT_EQ(done, 3000);
}

TEST(GrowingBatch, TakesItemsFromItsItemsAndStartsTheLargestWaitingFirst) {
    std::vector<std::string> started;
    int finished = 0;
    const auto caller = std::this_thread::get_id();
    const auto count = [&] { finished += std::this_thread::get_id() == caller ? 1 : 0; };
    // With one place, the first item holds it until it has added the rest.
    GrowingBatch batch{1, {}};
    batch.add(1, [&](const std::stop_token&) {
        // Sizes 1, 50, 7, 50, 300 start as 300, 50, 50, 7, 1, which gives e, b, d, c, a: of the
        // two equal sizes, the one added first goes first. With a limit of one no two items
        // overlap, so started needs no lock.
        for (const auto& item : {std::pair{1, "a"}, {50, "b"}, {7, "c"}, {50, "d"}, {300, "e"}}) {
            const std::string name = item.second;
            batch.add(
                item.first, [&, name](const std::stop_token&) { started.emplace_back(name); }, count);
        }
    });
    batch.run();
    // Five and not six, as the item that adds the others has no finished callback.
    EXPECT_EQ(finished, 5);
    EXPECT_EQ(started, (std::vector<std::string>{"e", "b", "d", "c", "a"}));
}

// Whether the items come one by one or all at once.
TEST(GrowingBatch, UsesItsLimitFully) {
    for (const bool at_once : {false, true}) {
        test::Latch four{4};
        std::atomic<int> running = 0;
        GrowingBatch batch{4, {}};
        std::vector<GrowingBatch::Item> items;
        items.reserve(100);
        for (int item = 0; item < 100; ++item)
            items.push_back(
                {.size = static_cast<std::uint64_t>(item), .work = [&, item](const std::stop_token&) {
                     EXPECT_LE(++running, 4);
                     // The size is the index and larger items start first, so these four come
                     // last. They meet only if all four places are still in use at the very end of
                     // the batch.
                     if (item < 4)
                         four.arrive_and_wait();
                     --running;
                 }});
        if (at_once)
            batch.add(std::move(items));
        else
            for (auto& item : items)
                batch.add(item.size, std::move(item.work));
        batch.run();
    }
}

// The pool's threads all held by a long batch of another caller, as a large download holds them.
TEST(ParallelFor, AndGrowingBatchGetTheirLimitWhenThePoolIsFull) {
    constexpr std::size_t pool_size = 128;
    // Opens only when 128 items run at the same time, since each one then stays on its thread
    // until release opens.
    test::Latch pool_full{pool_size};
    test::Latch release{1};
    std::jthread holder{[&] {
        parallel_for({.count = pool_size,
                      .limit = pool_size,
                      .work =
                          [&](auto, auto&) {
                              pool_full.count_down();
                              release.wait();
                          }},
                     {});
    }};
    ASSERT_TRUE(pool_full.wait_for(1min));

    // Four at once, or the first four wait in vain.
    const auto four_at_once = [](test::Latch& four, std::size_t index) {
        if (index >= 4)
            return;
        // The wait has an end, so a missing place is reported with its item after ten seconds and
        // does not hang the test.
        four.count_down();
        EXPECT_TRUE(four.wait_for(10s)) << "item " << index;
    };
    test::Latch four_items{4};
    parallel_for(
        {.count = 40, .limit = 4, .work = [&](auto index, auto&) { four_at_once(four_items, index); }}, {});
    test::Latch four_growing{4};
    GrowingBatch batch{4, {}};
    // Sizes fall from 40 to 1, so the four items that wait for each other are the first to start.
    for (std::size_t index = 0; index < 40; ++index)
        batch.add(40 - index, [&, index](const std::stop_token&) { four_at_once(four_growing, index); });
    batch.run();
    // The holder joins its thread when it goes out of scope, and that thread ends only after this
    // frees its items.
    release.count_down();
}

// Many items end at once while the caller reports the ones before; a report that fails ends the batch
// without any being reported twice.
TEST(GrowingBatch, ReportsEachItemThatEndedOnceOnTheCallingThread) {
    for (const std::optional<int> failing : {std::optional<int>{}, std::optional<int>{500}}) {
        constexpr int count = 2000;
        std::vector<int> reported(count);
        const auto caller = std::this_thread::get_id();
        GrowingBatch batch{16, {}};
        std::vector<GrowingBatch::Item> items;
        items.reserve(count);
        for (int item = 0; item < count; ++item)
            items.push_back({.size = 1,
                             .work = [](const std::stop_token&) {},
                             .finished =
                                 [&, item] {
                                     EXPECT_EQ(std::this_thread::get_id(), caller);
                                     ++reported[item];
                                     // An empty optional equals no int, so in the first round no
                                     // report fails.
                                     if (item == failing)
                                         fail("Report {} broke", item);
                                 }});
        batch.add(std::move(items));
        EXPECT_EQ(test::failure_of([&] { batch.run(); }), failing ? "Report 500 broke" : "no failure");
        // After a failed report others may never be made, so this round can only rule out
        // duplicates; the exact count is checked when nothing fails.
        EXPECT_LE(std::ranges::max(reported), 1);
        if (!failing) {
            EXPECT_EQ(std::ranges::count(reported, 1), count);
        }
    }
}

TEST(GrowingBatch, StopsAtTheFirstFailureOrWhenCancelled) {
    GrowingBatch failing{3, {}};
    // All sizes are equal, so items start in the order of adding and item 2 is among the first
    // three.
    for (int item = 0; item < 50; ++item)
        failing.add(0, [item](const std::stop_token& stop) {
            if (item == 2)
                fail("Item {} broke", item);
            pause_for(1h, stop);
        });
    EXPECT_EQ(test::failure_of([&] { failing.run(); }), "Item 2 broke");

    std::stop_source source;
    GrowingBatch cancelled{2, source.get_token()};
    for (int item = 0; item < 50; ++item)
        cancelled.add(1, [&](const std::stop_token&) { source.request_stop(); });
    EXPECT_EQ(test::failure_of([&] { cancelled.run(); }), "Cancelled");
}

} // namespace
} // namespace zorv
