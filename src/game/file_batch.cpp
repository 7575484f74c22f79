#include "game/file_batch.h"

#include <algorithm>

namespace zorv::game {
namespace {

/// Between two files, a bar that moves by less would not be seen to move.
constexpr std::uint64_t least_step = 256 * 1024;

} // namespace

void FileBatch::add_file(std::uint64_t size, FileWork work, GrowingBatch::Finished finished) {
    {
        const MutexLock lock{mutex_};
        counts_.bytes_total += size;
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
            count_bytes(size);
        };
    }
    {
        const MutexLock lock{mutex_};
        counts_.bytes_total += bytes;
    }
    batch_.add(std::move(items));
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
    const MutexLock lock{mutex_};
    counts_.bytes_done += bytes;
    // A large file tells of itself as it arrives; the small ones are told of by `show_done`.
    if (counts_.bytes_done - bytes_shown_ >= std::max(least_step, counts_.bytes_total / 200))
        show("");
}

void FileBatch::show(std::string text) {
    bytes_shown_ = counts_.bytes_done;
    output_.display_important(MessageContents::associated(MessageContents::transfer(counts_),
                                                          MessageContents::simple(std::move(text))));
}

} // namespace zorv::game
