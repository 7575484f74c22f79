/*
 * Proves that work done through an open folder stays in that folder when another program replaces
 * its path with a link. A watch is called at the steps that the code under test takes, and at a
 * chosen step it renames a folder and puts a link to "outside" in its place. The real operation
 * then goes on, and afterwards "outside" must be untouched while the work shows up in the renamed
 * folder. The swap thus happens at an exact moment, with no second thread and no race.
 */
#include "platform/open_folder.h"

#include "platform/file.h"
#include "support/platform/links.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::platform {
namespace {

using testing::ElementsAre;

// Makes the parent folders first. An existing file is an error, so a test can't overwrite its own
// set-up unnoticed.
void write(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    File{path, OpenMode::CreateNew}.write(contents);
}

std::string contents_of(const fs::path& path) {
    File file{path, OpenMode::Read};
    std::string contents(file.size(), '\0');
    contents.resize(file.read(contents));
    return contents;
}

/// As another program may do meanwhile: the folder goes elsewhere, and a link to `target` takes its place.
void swap_for_link(const fs::path& folder, const fs::path& target) {
    // Appends to the last name itself, without a separator, so "game/tree" becomes
    // "game/tree-moved" beside it.
    fs::rename(folder, fs::path{folder} += "-moved");
    // Throws rather than returns, as a test without its link would prove nothing.
    if (!test::try_link_folder(target, folder))
        throw std::runtime_error{"No link was made"};
}

class FoldersBeneathAHandle : public testing::Test {
protected:
    // The names outside repeat names that the tests use inside: two.txt and deep/three.txt as in
    // tree/b, lamp.jar as in the mods. An operation that followed the link would therefore hit
    // something here. The link named "probe" only finds out whether links can be made, and skips
    // the test if not.
    void SetUp() override {
        write(folder / "outside/two.txt", "theirs");
        write(folder / "outside/deep/three.txt", "theirs too");
        write(folder / "outside/lamp.jar", "their lamp");
        if (!test::try_link_folder(folder / "outside", folder / "probe"))
            GTEST_SKIP() << test::no_folder_link;
    }

    void expect_outside_as_it_was() const {
        EXPECT_THAT(test::files_below(folder / "outside"),
                    ElementsAre("deep/three.txt", "lamp.jar", "two.txt"));
        EXPECT_EQ(contents_of(folder / "outside/two.txt"), "theirs");
        EXPECT_EQ(contents_of(folder / "outside/deep/three.txt"), "theirs too");
        EXPECT_EQ(contents_of(folder / "outside/lamp.jar"), "their lamp");
    }

    test::TemporaryFolder folder;
};

// Whichever folder is swapped for a link outside, at whichever step, the removal never reaches through it.
TEST_F(FoldersBeneathAHandle, ARemovalNeverLeavesItsTreeWhateverIsSwappedAndWhen) {
    struct Case {
        FolderStep step;
        std::string_view at;
        std::string_view swapped;
    };
    // Each row says at which step, on which path, which folder is swapped. In the third, tree/b
    // becomes a link just as tree/b/two.txt is to be removed, so a removal by path would delete
    // outside/two.txt. The last two rows swap the root of the tree while something below it is
    // being handled.
    const Case cases[]{
        {FolderStep::Open, "tree/b", "tree/b"},
        {FolderStep::Open, "tree/b/deep", "tree/b"},
        {FolderStep::Remove, "tree/b/two.txt", "tree/b"},
        {FolderStep::Remove, "tree/b", "tree/b"},
        {FolderStep::Remove, "tree/c.txt", "tree"},
        {FolderStep::Open, "tree/a", "tree"},
    };
    int number = 0;
    for (const auto& [step, at, swapped] : cases) {
        SCOPED_TRACE(at);
        // A new game folder for each case, since the last one is left with its link and its moved
        // folder.
        const auto game = folder / ("game-" + std::to_string(++number));
        for (const auto* name : {"tree/a/one.txt", "tree/b/two.txt", "tree/b/deep/three.txt", "tree/c.txt"})
            write(game / name, "ours");
        bool is_swapped = false;
        const FolderStepWatch watch{
            [&, step = step, at = at, swapped = swapped](FolderStep taken, const fs::path& path) {
                // The exchange comes last, so the flag is set only when step and path match. It is
                // set before the swap, which therefore happens once.
                if (taken == step && path == game / at && !std::exchange(is_swapped, true))
                    swap_for_link(game / swapped, folder / "outside");
            }};
        try {
            remove_tree(game / "tree");
        } catch (const std::system_error&) {
            // A folder swapped at the last step is refused; that it is refused is all that matters here.
        }
        // Guards against an empty success: had the step never come, nothing outside could have
        // been harmed.
        EXPECT_TRUE(is_swapped);
        expect_outside_as_it_was();
        // The removal must not have taken the link that stands in the folder's place either.
        EXPECT_EQ(entry_kind(game / swapped), EntryKind::Link);
    }
}

// The folder that a removal starts from is opened by its path, and what is swapped below it then is not
// followed.
TEST_F(FoldersBeneathAHandle, OpeningAFolderByItsPathIsAStepThatTheWatchSees) {
    write(folder / "game/tree/one.txt", "ours");
    bool is_swapped = false;
    const FolderStepWatch watch{[&](FolderStep step, const fs::path& path) {
        // Swaps the tree while its parent is being opened, before the tree itself is reached. The
        // removal then meets a link and takes just that, so the moved folder keeps its file.
        if (step == FolderStep::Open && path == folder / "game" && !std::exchange(is_swapped, true))
            swap_for_link(folder / "game/tree", folder / "outside");
    }};
    remove_tree(folder / "game/tree");
    EXPECT_TRUE(is_swapped);
    expect_outside_as_it_was();
    EXPECT_EQ(entry_kind(folder / "game/tree"), EntryKind::Missing);
    EXPECT_EQ(contents_of(folder / "game/tree-moved/one.txt"), "ours");
}

TEST_F(FoldersBeneathAHandle, AFolderInAFoldersPlaceIsOpenedAndALinkIsNot) {
    write(folder / "game/mods/a.jar", "ours");
    ASSERT_TRUE(test::try_link_folder(folder / "outside", folder / "game/linked"));
    const OpenFolder game{folder / "game"};
    EXPECT_THAT(game.names(), testing::UnorderedElementsAre("mods", "linked"));
    EXPECT_EQ(game.entry_kind("linked"), EntryKind::Link);
    EXPECT_THAT(game.folder("mods").names(), ElementsAre("a.jar"));
    // A link, a name with a separator in it, the parent and an empty name are all refused, so one
    // call can go down by one real folder at most.
    for (const auto* name : {"linked", "mods/a.jar", "..", ""})
        EXPECT_THROW(game.folder(name), std::system_error) << name;

    // Given a link, the removal takes the link and leaves the folder it leads to.
    game.remove_tree("linked");
    EXPECT_EQ(entry_kind(folder / "game/linked"), EntryKind::Missing);
    expect_outside_as_it_was();
}

// The folder that a removal starts from is found through the player's links, as the game finds it.
TEST_F(FoldersBeneathAHandle, TheFolderThatARemovalStartsFromMayBeAPlayersLink) {
    write(folder / "game/saves/world/level.dat", "ours");
    ASSERT_TRUE(test::try_link_folder(folder / "game", folder / "linked-game"));
    remove_tree(folder / "linked-game/saves");
    EXPECT_EQ(entry_kind(folder / "game/saves"), EntryKind::Missing);
    EXPECT_EQ(entry_kind(folder / "linked-game"), EntryKind::Link);
    // This path names the temporary folder itself, which holds everything the test made.
    EXPECT_THROW(remove_tree(folder / "game/.."), std::system_error);
}

TEST_F(FoldersBeneathAHandle, ARenameLandsInTheFoldersItOpenedWhicheverIsSwapped) {
    // One round swaps the folder that receives the file, the other the folder that it comes from.
    for (const auto* swapped : {"kept", "mods"}) {
        SCOPED_TRACE(swapped);
        const auto game = folder / (std::string{"game-"} + swapped);
        write(game / "mods/lamp.jar", "our lamp");
        fs::create_directories(game / "kept");
        const OpenFolder mods{game / "mods"};
        const OpenFolder kept{game / "kept"};
        const FolderStepWatch watch{[&](FolderStep step, const fs::path&) {
            if (step == FolderStep::Rename)
                swap_for_link(game / swapped, folder / "outside");
        }};
        mods.rename_over("lamp.jar", kept, "lamp.jar");
        // Tells where a folder opened earlier is now. With "kept" swapped, "kept" gives
        // "kept-moved" and "mods" stays "mods". The comparison is by text, as one side is a
        // string_view.
        const auto held = [&](std::string_view name) {
            return game / (name == swapped ? std::string{name} + "-moved" : std::string{name});
        };
        EXPECT_EQ(contents_of(held("kept") / "lamp.jar"), "our lamp");
        EXPECT_EQ(entry_kind(held("mods") / "lamp.jar"), EntryKind::Missing);
        expect_outside_as_it_was();
    }
}

// Renamed by their paths, two names in one folder are both taken in that folder as it was opened.
TEST_F(FoldersBeneathAHandle, ARenameByPathsWithinAFolderStaysInTheFolderItOpened) {
    write(folder / "game/lamp.jar", "our lamp");
    bool is_opened = false;
    bool is_swapped = false;
    // The flag is tested before it is updated, so the swap waits for the step after the one that
    // opens "game". Swapped any earlier, the link itself would be what gets opened.
    const FolderStepWatch watch{[&](FolderStep step, const fs::path& path) {
        if (is_opened && !std::exchange(is_swapped, true))
            swap_for_link(folder / "game", folder / "outside");
        is_opened = is_opened || (step == FolderStep::Open && path == folder / "game");
    }};
    rename_over(folder / "game/lamp.jar", folder / "game/lamp.jar.damaged");
    EXPECT_TRUE(is_swapped);
    expect_outside_as_it_was();
    // The file has its new name in the moved folder, so both the old and the new name were looked
    // up there.
    EXPECT_THAT(test::files_below(folder / "game-moved"), ElementsAre("lamp.jar.damaged"));
}

// Swapped just before a file or a link is made in it, the folder held open is still where it lands.
TEST_F(FoldersBeneathAHandle, AFileOrALinkIsMadeInTheFolderItOpenedWhateverTakesItsPlace) {
    // Lies apart from the folder that is swapped, so both kinds of link can still be made to it
    // afterwards.
    write(folder / "store/lamp", "our lamp");
    struct Case {
        std::string_view what;
        std::function<void(const OpenFolder&)> make;
    };
    const Case cases[]{
        {"file",
         [](const OpenFolder& mods) {
             auto file = mods.try_create_file("lamp.jar", Permissions::Normal);
             // Leaves only this lambda when it fails. The checks after the call still run.
             ASSERT_TRUE(file);
             file->write("our lamp");
             EXPECT_TRUE(mods.holds("lamp.jar", *file));
         }},
        {"hard link",
         [&](const OpenFolder& mods) { mods.create_hard_link(folder / "store/lamp", "lamp.jar"); }},
        {"symbolic link",
         [&](const OpenFolder& mods) { mods.create_symbolic_link(folder / "store/lamp", "lamp.jar"); }},
    };
    int number = 0;
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        const auto game = folder / ("game-" + std::to_string(++number));
        fs::create_directories(game / "mods");
        const OpenFolder mods{game / "mods"};
        bool is_swapped = false;
        const FolderStepWatch watch{[&](FolderStep step, const fs::path& path) {
            // A file reports one kind of step and a link the other, so one condition serves the
            // three cases.
            if ((step == FolderStep::Create || step == FolderStep::Link) && path == game / "mods/lamp.jar" &&
                !std::exchange(is_swapped, true))
                swap_for_link(game / "mods", folder / "outside");
        }};
        try {
            make(mods);
        } catch (const std::system_error& error) {
            // Windows lets only some users make a symbolic link to a file.
            if (!is_link_refusal(error.code()))
                throw;
            // Nothing was made, so there is nothing to check, and the loop goes on.
            continue;
        }
        EXPECT_TRUE(is_swapped);
        expect_outside_as_it_was();
        // The same text is expected in each case: written directly, shared by the hard link, or
        // read through the symbolic one.
        EXPECT_EQ(contents_of(game / "mods-moved/lamp.jar"), "our lamp");
    }
}

// Its last name "." or "..", a path names a folder that holds it, which a removal of the path must not take.
TEST(Removal, RefusesAPathThatNamesNoEntryAndLeavesItsFolders) {
    const test::TemporaryFolder folder;
    write(folder / "game/mods/a.jar", "ours");
    // The third path ends in a separator after the dot, so its last component is empty and must be
    // refused like the other two.
    for (const auto& path : {folder / "game/mods/.", folder / "game/mods/..", folder / "game/mods/./"})
        EXPECT_THROW(remove_tree(path), std::system_error) << to_utf8(path);
    EXPECT_EQ(contents_of(folder / "game/mods/a.jar"), "ours");
}

} // namespace
} // namespace zorv::platform
