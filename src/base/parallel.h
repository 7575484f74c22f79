#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace zorv {

struct Batch {
    std::size_t count = 0;
    /// How many items may be worked on at once.
    std::size_t limit = 1;
    /// Does one item, on some other thread. Its token also stops when another item has failed.
    std::function<void(std::size_t index, const std::stop_token& stop)> work;
    /// Hears of each item that succeeded, on the calling thread, so it may report progress. Optional.
    std::function<void(std::size_t index)> finished;
};

/// Works through a batch on the process's one bounded pool, starting items in order. The first failure stops
/// the rest and is thrown; nothing is running any more when this returns or throws. Batches may be nested.
void parallel_for(const Batch& batch, const std::stop_token& stop);

/// A batch that takes new items while it runs, from its caller or from its items, and starts the largest
/// waiting item first, on the same pool. For transfers whose list is learnt on the way.
class GrowingBatch {
public:
    using Work = std::function<void(const std::stop_token& stop)>;
    using Finished = std::function<void()>;
    struct Item {
        std::uint64_t size = 0;
        Work work;
        Finished finished{};
    };

    GrowingBatch(std::size_t limit, const std::stop_token& stop);
    GrowingBatch(const GrowingBatch&) = delete;
    GrowingBatch& operator=(const GrowingBatch&) = delete;
    /// Stops what is left, and waits for what is running.
    ~GrowingBatch();

    /// From any thread. Items of equal size start in the order in which they came. `finished` runs on the
    /// thread of `run` once `work` has succeeded.
    void add(std::uint64_t size, Work work, Finished finished = {});
    /// As many at once, which spares the running items a wait for each.
    void add(std::vector<Item> items);

    /// Until every item added has ended. The first failure stops the rest and is thrown; so is a
    /// cancellation that left items undone.
    void run();

private:
    class State;
    std::shared_ptr<State> state_;
};

/// Starts `task` on the same pool and returns at once, for work that nobody waits for, such as giving memory
/// back. Where the pool has no thread to spare, the caller does it. It must not throw.
void start_beside(const std::function<void()>& task);

/// The `limit` for work that is bound by the processor.
std::size_t processor_count();

/// Waits out a delay that somebody else dictates. Throws at once when cancelled.
void pause_for(std::chrono::milliseconds delay, const std::stop_token& stop);

} // namespace zorv
