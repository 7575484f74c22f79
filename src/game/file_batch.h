#pragma once

#include "base/parallel.h"
#include "common/output.h"
#include "platform/mutex.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace zorv::game {

/// The one batch in which a version's files are fetched, with one count of their files and bytes for its
/// progress, so that the count adds up while the list of files is still being learnt.
class FileBatch {
public:
    /// Told of each piece of a file's bytes as it arrives, on the thread of the file's work.
    using Received = std::function<void(std::uint64_t bytes)>;
    using FileWork = std::function<void(const std::stop_token& stop, const Received& received)>;

    FileBatch(std::size_t limit, LauncherOutput& output, const std::stop_token& stop)
        : batch_{limit, stop}, output_{output} {}

    LauncherOutput& output() const { return output_; }

    /// Work that fetches no file of the count. `finished` runs on the thread of `run`, which is the one that
    /// shows the progress.
    void add(std::uint64_t size, GrowingBatch::Work work, GrowingBatch::Finished finished) {
        batch_.add(size, std::move(work), std::move(finished));
    }
    /// A file of `size` bytes, 0 if that is unknown, whose bytes count once its work has succeeded or as
    /// the work tells of them.
    void add_file(std::uint64_t size, FileWork work, GrowingBatch::Finished finished);
    /// Files that count their bytes once each has arrived.
    void add_files(std::vector<GrowingBatch::Item> items);

    /// Files more to count.
    void expect(std::size_t files);
    /// Once any is known.
    void show_count();
    void show_done(std::string text);

    /// Then gives back the memory that the transfers freed, beside what follows, which the player waits for:
    /// it takes a millisecond or two.
    void run();

private:
    /// Gives back what the heaps hold freed, now and then as large files end.
    void after_file(std::uint64_t size);
    void count_bytes(std::uint64_t bytes);
    /// Whether the bytes have moved on enough since they were last shown for the bar to move.
    bool is_step_due() const;
    void show(std::string text) ZORV_REQUIRES(mutex_);

    GrowingBatch batch_;
    LauncherOutput& output_;
    Mutex mutex_;
    /// But for the bytes that have come, which every piece of every transfer adds to.
    MessageContents::Transfer counts_ ZORV_GUARDED_BY(mutex_){};
    // Counted without the lock, which is taken only when a step is due; what is shown is read under it, so
    // the counts shown never go back.
    std::atomic<std::uint64_t> bytes_done_ = 0;
    std::atomic<std::uint64_t> bytes_total_ = 0;
    std::atomic<std::uint64_t> bytes_shown_ = 0;
    /// Of the large files that have ended; the heaps give back what they hold freed each time this passes a
    /// multiple of a bound.
    std::atomic<std::uint64_t> large_bytes_ended_ = 0;
};

} // namespace zorv::game
