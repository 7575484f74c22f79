#include "launcher/instances/world_files.h"

#include "base/files.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"
#include "support/common/recording_output.h"
#include "support/platform/links.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::launcher {
namespace {

using testing::ElementsAre;

TEST(WorldFiles, ReplaceAWorldsOwnAtFirstAndLaterOnlyFillGaps) {
    test::RecordingOutput output;
    const test::TemporaryFolder game;
    write_file(game / "world_files/data/rules.txt", "shared");
    write_file(game / "saves/old/data/rules.txt", "own");
    WorldFiles files{game.path()};

    ASSERT_TRUE(files.has_new_worlds());
    files.share(output);
    EXPECT_EQ(read_file(game / "saves/old/data/rules.txt"), "shared");
    EXPECT_FALSE(files.has_new_worlds());

    remove_path(game / "saves/old");
    EXPECT_FALSE(files.has_new_worlds());
    write_file(game / "saves/new/data/rules.txt", "own");
    ASSERT_TRUE(files.has_new_worlds());
    files.share(output);
    EXPECT_EQ(read_file(game / "saves/new/data/rules.txt"), "own");
}

TEST(WorldFiles, ThatAreLinksCountAsWhatTheyLeadTo) {
    const test::ScopedVariable soft_links{"ZORV_LINK_METHOD", "soft"};
    test::RecordingOutput output;
    const test::TemporaryFolder game;
    WorldFiles files{game.path()};
    write_file(game / "saves/first/icon.png", "picture");
    write_file(game / "packs/a.zip", "pack");
    create_folders(game / "saves/second");
    if (!test::try_link_folder(game / "packs", game / "world_files/datapacks") ||
        !test::try_link_folder(game / "world_files", game / "world_files/loop"))
        GTEST_SKIP() << test::no_folder_link;
    if (!test::try_link_file("../saves/first/icon.png", game / "world_files/icon.png"))
        GTEST_SKIP() << test::no_file_link;

    files.share(output);
    EXPECT_THAT(test::files_below(game / "saves/second"), ElementsAre("datapacks/a.zip", "icon.png"));
    EXPECT_EQ(read_file(game / "saves/first/icon.png"), "picture");
    EXPECT_EQ(read_file(game / "saves/second/icon.png"), "picture");
}

TEST(WorldFiles, NeverComeFromOrGoThroughALinkThatLeadsOutsideTheGameFolder) {
    const test::ScopedVariable soft_links{"ZORV_LINK_METHOD", "soft"};
    test::RecordingOutput output;
    const test::TemporaryFolder root;
    const auto game = root / "game";
    WorldFiles files{game};
    write_file(root / "secret/key", "secret");
    write_file(root / "home/notes.txt", "mine");
    write_file(game / "world_files/data/rules.txt", "shared");
    write_file(game / "world_files/notes.txt", "shared");
    create_folders(game / "saves/first");
    if (!test::try_link_folder(root / "secret", game / "world_files/secrets") ||
        !test::try_link_folder(root / "home", game / "saves/first/data"))
        GTEST_SKIP() << test::no_folder_link;
    // Where only folders can be linked, what is said of them still holds.
    std::vector<std::string> links{"saves/first/data", "world_files/secrets"};
    const bool links_files = test::try_link_file(root / "secret/key", game / "world_files/key") &&
                             test::try_link_file(root / "home/notes.txt", game / "saves/first/notes.txt");
    if (links_files)
        links = {"saves/first/data", "saves/first/notes.txt", "world_files/key", "world_files/secrets"};

    files.share(output);
    EXPECT_THAT(test::files_below(root / "home"), ElementsAre("notes.txt"));
    EXPECT_EQ(read_file(root / "home/notes.txt"), "mine");
    std::vector<std::string> warnings;
    warnings.reserve(links.size());
    for (const auto& link : links)
        warnings.push_back(fmt::format(
            "Warning: The link '{}' leads outside the game folder, so no world files are shared through it",
            to_utf8(game / link)));
    EXPECT_EQ(output.lines(), warnings);

    // Each is named once, and what lies inside is still shared.
    create_folders(game / "saves/second");
    files.share(output);
    EXPECT_EQ(output.lines(), warnings);
    EXPECT_THAT(test::files_below(game / "saves/second"), ElementsAre("data/rules.txt", "notes.txt"));
    EXPECT_EQ(read_file(root / "secret/key"), "secret");

    // A world that is a link to outside is named like any other such link.
    create_folders(root / "elsewhere");
    ASSERT_TRUE(test::try_link_folder(root / "elsewhere", game / "saves/linked"));
    files.share(output);
    EXPECT_THAT(test::files_below(root / "elsewhere"), testing::IsEmpty());
    EXPECT_TRUE(output.has_shown("Warning: The link '" + to_utf8(game / "saves/linked") +
                                 "' leads outside the game folder, so no world files are shared through it"));

    // Nor is a linked world folder written to, or a folder of shared files read.
    remove_path(game / "saves");
    remove_path(game / "world_files");
    ASSERT_TRUE(test::try_link_folder(root / "home", game / "saves"));
    ASSERT_TRUE(test::try_link_folder(root / "secret", game / "world_files"));
    create_folders(root / "home/world");
    files.share(output);
    EXPECT_THAT(test::files_below(root / "home"), ElementsAre("notes.txt"));
    EXPECT_TRUE(output.has_shown(to_utf8(game / "saves") + "' leads outside"));
    EXPECT_TRUE(output.has_shown(to_utf8(game / "world_files") + "' leads outside"));
    if (!links_files)
        GTEST_SKIP() << test::no_file_link;
}

TEST(WorldFiles, GoIntoNoWorldSwappedForALinkWhileTheyAreShared) {
    test::RecordingOutput output;
    const test::TemporaryFolder root;
    const auto game = root / "game";
    WorldFiles files{game};
    write_file(game / "world_files/data/x.txt", "shared");
    create_folders(game / "saves/w1");
    create_folders(game / "saves/w2");
    write_file(root / "outside/data/x.txt", "theirs");

    // As the first file is placed, by a link or a copy, the other world becomes a link to outside.
    std::optional<fs::path> swapped;
    bool is_linked = true;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        const bool places = step == platform::FolderStep::Link || step == platform::FolderStep::Create;
        if (!places || swapped || path.parent_path().filename() != "data")
            return;
        swapped = game / "saves" / (path.parent_path().parent_path().filename() == "w1" ? "w2" : "w1");
        fs::rename(*swapped, root / "moved");
        is_linked = test::try_link_folder(root / "outside", *swapped);
    }};
    files.share(output);
    if (!is_linked)
        GTEST_SKIP() << test::no_folder_link;

    ASSERT_TRUE(swapped);
    EXPECT_EQ(platform::entry_kind(root / "outside/data/x.txt"), platform::EntryKind::File);
    EXPECT_EQ(read_file(root / "outside/data/x.txt"), "theirs");
    EXPECT_THAT(test::files_below(root / "moved"), testing::IsEmpty());
}

// A shared file, or its folder, becomes a link to outside after it was checked, as the first world file is
// placed. What a world gets is the file that was checked, or nothing.
TEST(WorldFiles, ShareOnlyWhatWasChecked) {
    const struct {
        const char* swapped;
        const char* method;
    } cases[]{
        {"data/x.txt", "hard"},
        {"data/x.txt", "soft"},
        {"data/x.txt", "copy"},
        {"data", "hard"},
        {"data", "soft"},
    };
    for (const auto& [each_swapped, method] : cases) {
        // A copy, which the step watch below may capture.
        const std::string swapped{each_swapped};
        SCOPED_TRACE(fmt::format("{} by {}", swapped, method));
        const test::ScopedVariable link_method{"ZORV_LINK_METHOD", method};
        test::RecordingOutput output;
        const test::TemporaryFolder root;
        const auto game = root / "game";
        WorldFiles files{game};
        write_file(game / "world_files/data/x.txt", "shared");
        create_folders(game / "saves/w");
        write_file(root / "outside/data/x.txt", "theirs");
        const auto outside = root / "outside" / swapped;

        bool is_swapped = false;
        bool is_linked = true;
        const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
            const bool places = step == platform::FolderStep::Link || step == platform::FolderStep::Create;
            if (!places || !is_inside(path, game / "saves") || std::exchange(is_swapped, true))
                return;
            const auto entry = game / "world_files" / swapped;
            fs::rename(entry, root / "moved");
            is_linked = fs::is_directory(outside) ? test::try_link_folder(outside, entry)
                                                  : test::try_link_file(outside, entry);
        }};
        files.share(output);
        if (!is_linked)
            GTEST_SKIP() << test::no_file_link;

        ASSERT_TRUE(is_swapped);
        const auto placed = game / "saves/w/data/x.txt";
        if (path_exists(placed)) {
            EXPECT_EQ(read_file(placed), "shared");
            const platform::File theirs{root / "outside/data/x.txt", platform::OpenMode::Read};
            EXPECT_FALSE(theirs.is_at(placed));
        }
        EXPECT_EQ(read_file(root / "outside/data/x.txt"), "theirs");
        EXPECT_THAT(test::files_below(root / "outside"), ElementsAre("data/x.txt"));
    }
}

} // namespace
} // namespace zorv::launcher
