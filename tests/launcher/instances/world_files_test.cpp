#include "launcher/instances/world_files.h"

#include "base/files.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::launcher {
namespace {

using testing::ElementsAre;

TEST(WorldFiles, ReplaceAWorldsOwnAtFirstAndLaterOnlyFillGaps) {
    const test::TemporaryFolder game;
    write_file(game / "world_files/data/rules.txt", "shared");
    write_file(game / "saves/old/data/rules.txt", "own");
    WorldFiles files{game.path()};

    ASSERT_TRUE(files.has_new_worlds());
    files.share();
    EXPECT_EQ(read_file(game / "saves/old/data/rules.txt"), "shared");
    EXPECT_FALSE(files.has_new_worlds());

    remove_path(game / "saves/old");
    EXPECT_FALSE(files.has_new_worlds());
    write_file(game / "saves/new/data/rules.txt", "own");
    ASSERT_TRUE(files.has_new_worlds());
    files.share();
    EXPECT_EQ(read_file(game / "saves/new/data/rules.txt"), "own");
}

TEST(WorldFiles, ThatAreLinksCountAsWhatTheyLeadTo) {
    const test::ScopedVariable soft_links{"ZORV_LINK_METHOD", "soft"};
    const test::TemporaryFolder game;
    WorldFiles files{game.path()};
    write_file(game / "saves/first/icon.png", "picture");
    write_file(game / "packs/a.zip", "pack");
    create_folders(game / "saves/second");
    fs::create_symlink("../saves/first/icon.png", game / "world_files/icon.png");
    fs::create_directory_symlink(game / "packs", game / "world_files/datapacks");
    fs::create_directory_symlink(game / "world_files", game / "world_files/loop");

    files.share();
    EXPECT_THAT(test::files_below(game / "saves/second"), ElementsAre("datapacks/a.zip", "icon.png"));
    EXPECT_EQ(read_file(game / "saves/first/icon.png"), "picture");
    EXPECT_EQ(read_file(game / "saves/second/icon.png"), "picture");
}

} // namespace
} // namespace zorv::launcher
