#include "game/file_batch.h"

#include "platform/system.h"

#include <algorithm>

namespace zorv::game {
namespace {

/// Between two files, a bar that moves by less would not be seen to move.
constexpr std::uint64_t least_step = 256 * 1024;

/// From this size, a file's transfer has held its buffers long enough for the pages that its thread's heap
/// freed meanwhile to count: at the peak, the heaps of all transfers held several megabytes so.
constexpr std::uint64_t large_file = 1024 * 1024;

/// How many bytes of large files end between two hand-backs. On Linux each walks every thread's heap, and
/// stops every thread of the program for each range that it gives back: after every large file, that cost a
/// first install of 1.21.1 a tenth of its processor time and of its wall time, and saved nothing at the peak.
constexpr std::uint64_t large_bytes_per_release = 16 * large_file;

} // namespace

void FileBatch::after_file(std::uint64_t size) {
    if (size < large_file)
        return;
    // Only the file that takes the count past a multiple hands back, however many end together.
    const auto before = large_bytes_ended_.fetch_add(size);
    if (before / large_bytes_per_release != (before + size) / large_bytes_per_release)
        platform::release_free_memory();
}

void FileBatch::add_file(std::uint64_t size, FileWork work, GrowingBatch::Finished finished) {
    {
        const MutexLock lock{mutex_};
        counts_.bytes_total += size;
        bytes_total_ = counts_.bytes_total;
    }
    auto counted_work = [this, size, work = std::move(work)](const std::stop_token& stop) {
        // A body longer than announced counts no further, so that the bar never passes its end.
        std::uint64_t counted = 0;
        const Received received = [&](std::uint64_t bytes) {
            const auto taken = std::min(bytes, size - counted);
            counted += taken;
            count_bytes(taken);
        };
        work(stop, received);
        after_file(size);
        count_bytes(size - counted);
    };
    batch_.add(size, std::move(counted_work), std::move(finished));
}

void FileBatch::add_files(std::vector<GrowingBatch::Item> items) {
    std::uint64_t bytes = 0;
    for (auto& item : items) {
        bytes += item.size;
        item.work = [this, size = item.size, work = std::move(item.work)](const std::stop_token& stop) {
            work(stop);
            after_file(size);
            count_bytes(size);
        };
    }
    {
        const MutexLock lock{mutex_};
        counts_.bytes_total += bytes;
        bytes_total_ = counts_.bytes_total;
    }
    batch_.add(std::move(items));
}

void FileBatch::run() {
    // What the transfers kept is of no more use, and what comes next would only add to it; so too after a
    // failure, which may leave the last 16 MB's worth held.
    try {
        batch_.run();
    } catch (...) {
        start_beside(platform::release_free_memory);
        throw;
    }
    start_beside(platform::release_free_memory);
}

void FileBatch::expect(std::size_t files) {
    const MutexLock lock{mutex_};
    counts_.files_total += files;
}

void FileBatch::show_count() {
    const MutexLock lock{mutex_};
    if (counts_.files_total > 0)
        show("");
}

void FileBatch::show_done(std::string text) {
    const MutexLock lock{mutex_};
    ++counts_.files_done;
    show(std::move(text));
}

void FileBatch::count_bytes(std::uint64_t bytes) {
    bytes_done_ += bytes;
    // A large file tells of itself as it arrives; the small ones are told of by `show_done`.
    if (!is_step_due())
        return;
    const MutexLock lock{mutex_};
    // Another piece may have shown it meanwhile.
    if (is_step_due())
        show("");
}

bool FileBatch::is_step_due() const {
    // Shown first: it never passes what has come, which only grows.
    const std::uint64_t shown = bytes_shown_;
    return bytes_done_ - shown >= std::max(least_step, bytes_total_ / 200);
}

void FileBatch::show(std::string text) {
    counts_.bytes_done = bytes_done_;
    bytes_shown_ = counts_.bytes_done;
    output_.display_important(MessageContents::associated(MessageContents::transfer(counts_),
                                                          MessageContents::simple(std::move(text))));
}

} // namespace zorv::game
