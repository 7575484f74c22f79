#pragma once

#include "base/parallel.h"
#include "common/output.h"

#include <cstdint>
#include <string>

namespace zorv::game {

/// The one batch in which a version's files are fetched, with one count of them for its progress, so that
/// the count adds up while the list of files is still being learnt.
class FileBatch {
public:
    FileBatch(std::size_t limit, LauncherOutput& output, const std::stop_token& stop)
        : batch_{limit, stop}, output_{output} {}

    LauncherOutput& output() const { return output_; }

    /// `finished` runs on the thread of `run`, which is the one that shows the progress.
    void add(std::uint64_t size, GrowingBatch::Work work, GrowingBatch::Finished finished) {
        batch_.add(size, std::move(work), std::move(finished));
    }
    void add(std::vector<GrowingBatch::Item> items) { batch_.add(std::move(items)); }

    /// Files more to count.
    void expect(std::size_t files) { total_ += files; }
    /// Once any is known.
    void show_count() const {
        if (total_ > 0)
            output_.show_progress(done_, total_, "");
    }
    void show_done(std::string text) { output_.show_progress(++done_, total_, std::move(text)); }

    void run() { batch_.run(); }

private:
    GrowingBatch batch_;
    LauncherOutput& output_;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
};

} // namespace zorv::game
