/*
 * Drives a batch with download functions that only report byte counts, and checks the progress it
 * shows through a recording output. Files are added and their number is announced before the batch
 * runs; each file's last callback then has the batch show it as done. Messages are read once the
 * batch has gone out of scope, and the checks look at the Transfer values they carry. Those counts
 * must add up, stop at the announced sizes and never fall.
 */
#include "game/file_batch.h"
#include "support/common/recording_output.h"

#include <gmock/gmock.h>

namespace zorv::game {
namespace {

using Transfer = MessageContents::Transfer;
constexpr std::uint64_t megabyte = 1024 * 1024;

// Messages of other kinds are skipped and the rest keep the order in which they were recorded,
// which the checks for sorted counts depend on.
std::vector<Transfer> transfers_shown(const test::RecordingOutput& output) {
    std::vector<Transfer> shown;
    for (const auto& message : output.messages())
        if (const auto* pair = std::get_if<MessageContents::Associated>(&message.contents.value))
            if (const auto* transfer = std::get_if<Transfer>(&pair->first->value))
                shown.push_back(*transfer);
    return shown;
}

TEST(FileBatch, CountsTheBytesOfALargeFileAsTheyArriveAndNeverPastTheEnd) {
    test::RecordingOutput output;
    {
        FileBatch batch{1, output, {}};
        const auto large = [](const std::stop_token&, const FileBatch::Received& received) {
            received(3 * megabyte);
            // More than it announced, as a server may send.
            received(8 * megabyte);
        };
        batch.add_file(6 * megabyte, large, [&] { batch.show_done("large"); });
        batch.expect(1);
        batch.run();
    }
    auto shown = transfers_shown(output);
    // This looks for a message at exactly 3 MB, which must have been shown before the second piece
    // was counted.
    const auto midway = std::ranges::find(shown, 3 * megabyte, &Transfer::bytes_done);
    ASSERT_NE(midway, shown.end());
    EXPECT_EQ(midway->files_done, 0U);
    EXPECT_DOUBLE_EQ(midway->fraction(), 0.5);
    // The pieces come to 3 + 8 = 11 MB, so a highest count of exactly 6 MB shows that the surplus
    // is left out.
    EXPECT_EQ(std::ranges::max(shown, {}, &Transfer::bytes_done).bytes_done, 6 * megabyte);
    EXPECT_EQ(shown.back().files_done, 1U);

    // Small files count once each has come, and one of unknown size counts only as a file.
    output.clear();
    {
        FileBatch batch{4, output, {}};
        batch.add_files({{megabyte, [](const std::stop_token&) {}, [&] { batch.show_done("small"); }},
                         {megabyte, [](const std::stop_token&) {}, [&] { batch.show_done("small"); }}});
        // A size of 0 adds nothing to either byte count, so the last line reads three files but
        // only 2.0 MB.
        batch.add_file(
            0, [](const auto&, const auto&) {}, [&] { batch.show_done("unknown size"); });
        batch.expect(3);
        batch.show_count();
        batch.run();
    }
    shown = transfers_shown(output);
    EXPECT_TRUE(std::ranges::is_sorted(shown, {}, &Transfer::files_done));
    EXPECT_EQ(shown.back().bytes_done, 2 * megabyte);
    EXPECT_EQ(shown.back().bytes_total, 2 * megabyte);
    EXPECT_TRUE(output.has_shown("[3/3 files, 2.0/2.0 MB] "));
}

// The pieces of many files that arrive at once are counted without the batch's lock.
TEST(FileBatch, ShowsCountsThatNeverGoBackWhileManyFilesArrive) {
    test::RecordingOutput output;
    constexpr int files = 64;
    constexpr std::uint64_t piece = 64 * 1024;
    {
        FileBatch batch{16, output, {}};
        for (int file = 0; file < files; ++file)
            batch.add_file(
                100 * piece,
                [](const std::stop_token&, const FileBatch::Received& received) {
                    for (int count = 0; count < 100; ++count)
                        received(piece);
                },
                [&] { batch.show_done("file"); });
        batch.expect(files);
        batch.run();
    }
    const auto shown = transfers_shown(output);
    EXPECT_TRUE(std::ranges::is_sorted(shown, {}, &Transfer::bytes_done));
    EXPECT_TRUE(std::ranges::is_sorted(shown, {}, &Transfer::files_done));
    // Each file brings 100 pieces of 65,536 bytes, so 64 files come to 419,430,400 bytes; one lost
    // update would leave the sum short.
    EXPECT_EQ(shown.back().bytes_done, files * 100 * piece);
    EXPECT_EQ(shown.back().files_done, static_cast<std::uint64_t>(files));
}

} // namespace
} // namespace zorv::game
