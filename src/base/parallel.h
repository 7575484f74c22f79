#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>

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

/// The `limit` for work that is bound by the processor.
std::size_t processor_count();

/// Waits out a delay that somebody else dictates. Throws at once when cancelled.
void pause_for(std::chrono::milliseconds delay, const std::stop_token& stop);

} // namespace zorv
