#include "launcher/addons/linker.h"

#include "base/files.h"
#include "launcher/instances/instance.h"
#include "platform/open_folder.h"
#include "support/common/recording_output.h"
#include "support/platform/links.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace zorv::launcher {
namespace {

using testing::ElementsAre;

class AddonLinking : public testing::Test {
protected:
    /// Links a new addon file and one in the way of a player's file, and then undoes both.
    void link_and_undo(const std::function<void()>& before_undo) {
        write_file(stored, "lamp");
        write_file(game / "mods/lamp.jar", "my own build");
        const HeldAddonFolders held{instance};
        AddonJournal journal{game / "zorv_lock.json"};
        AddonLinker linker{{}, instance, journal, held};
        linker.link(stored, game / "mods/wire.jar", AddonKind::Mod);
        linker.link(stored, game / "mods/lamp.jar", AddonKind::Mod);
        before_undo();
    }

    test::TemporaryFolder root;
    fs::path game = root / "game";
    fs::path stored = root / "store/lamp";
    Instance instance{.id = "main", .game_dir = game};
};

TEST_F(AddonLinking, AnUndoPutsBackWhatWasThere) {
    link_and_undo([] {});
    EXPECT_THAT(test::files_below(game / "mods"), ElementsAre("lamp.jar"));
    EXPECT_EQ(read_file(game / "mods/lamp.jar"), "my own build");
    EXPECT_FALSE(path_exists(game / "zorv_lock.pending"));
}

// As a player or another program may do while an update runs.
TEST_F(AddonLinking, AnUndoRemovesNothingThroughAFolderSwappedForALink) {
    const auto outside = root / "outside";
    write_file(outside / "lamp.jar", "theirs");
    write_file(outside / "lamp.jar.bak", "theirs too");
    write_file(outside / "wire.jar/inside.txt", "theirs as well");
    link_and_undo([&] {
        fs::rename(game / "mods", game / "moved");
        if (!test::try_link_folder(outside, game / "mods"))
            GTEST_SKIP() << test::no_folder_link;
    });
    if (IsSkipped())
        return;
    EXPECT_THAT(test::files_below(outside), ElementsAre("lamp.jar", "lamp.jar.bak", "wire.jar/inside.txt"));
    EXPECT_EQ(read_file(outside / "lamp.jar"), "theirs");
    EXPECT_EQ(read_file(outside / "lamp.jar.bak"), "theirs too");
    // Everything is put back in the folder that was changed, which is still in the game folder.
    EXPECT_THAT(test::files_below(game / "moved"), ElementsAre("lamp.jar"));
    EXPECT_EQ(read_file(game / "moved/lamp.jar"), "my own build");
    EXPECT_FALSE(path_exists(game / "zorv_lock.pending"));
}

TEST_F(AddonLinking, AnUndoLeavesAFolderMovedOutOfTheGameFolderAsItIs) {
    link_and_undo([&] { fs::rename(game / "mods", root / "away"); });
    EXPECT_THAT(test::files_below(root / "away"), ElementsAre("lamp.jar", "lamp.jar.bak", "wire.jar"));
    EXPECT_EQ(read_file(root / "away/lamp.jar.bak"), "my own build");
    // What was left undone is the next update's to clear.
    EXPECT_TRUE(path_exists(game / "zorv_lock.pending"));
}

// Swapped between the two steps of putting a player's file back: the addon's removal and the rename.
TEST_F(AddonLinking, AnUndoPutsAFileBackInTheFolderThatItCheckedWhateverTakesItsPlace) {
    const auto outside = root / "outside";
    write_file(outside / "lamp.jar", "theirs");
    write_file(outside / "lamp.jar.bak", "theirs too");
    if (!test::try_link_folder(outside, root / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    bool is_undoing = false;
    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (is_undoing && step == platform::FolderStep::Remove && path == game / "mods/lamp.jar" &&
            !std::exchange(is_swapped, true)) {
            fs::rename(game / "mods", game / "moved");
            test::try_link_folder(outside, game / "mods");
        }
    }};
    link_and_undo([&] { is_undoing = true; });
    EXPECT_TRUE(is_swapped);
    EXPECT_THAT(test::files_below(outside), ElementsAre("lamp.jar", "lamp.jar.bak"));
    EXPECT_EQ(read_file(outside / "lamp.jar"), "theirs");
    EXPECT_EQ(read_file(outside / "lamp.jar.bak"), "theirs too");
    // The other file is taken out of the folder that it was placed in, too.
    EXPECT_THAT(test::files_below(game / "moved"), ElementsAre("lamp.jar"));
    EXPECT_EQ(read_file(game / "moved/lamp.jar"), "my own build");
    EXPECT_FALSE(path_exists(game / "zorv_lock.pending"));
}

// Swapped once the player's file is set aside, or just before a new addon's link is made: each link is made
// in the folder that was looked in, and nothing outside is replaced by it.
TEST_F(AddonLinking, ALinkIsMadeInTheFolderThatWasLookedInWhateverTakesItsPlace) {
    const auto outside = root / "outside";
    write_file(outside / "lamp.jar", "theirs");
    write_file(outside / "wire.jar", "theirs too");
    if (!test::try_link_folder(outside, root / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    struct Case {
        const char* method;
        platform::FolderStep step;
        /// Empty for the first such step in the folder.
        std::string_view at;
    };
    const Case cases[]{
        {"hard", platform::FolderStep::Rename, "mods/lamp.jar"},
        {"hard", platform::FolderStep::Link, "mods/lamp.jar"},
        {"soft", platform::FolderStep::Link, "mods/wire.jar"},
        {"copy", platform::FolderStep::Rename, "mods/lamp.jar"},
        {"copy", platform::FolderStep::Create, ""},
    };
    write_file(stored, "lamp");
    int number = 0;
    for (const auto& [method, step, at] : cases) {
        SCOPED_TRACE(testing::Message() << method << " " << at);
        const test::ScopedVariable links{"ZORV_LINK_METHOD", method};
        const auto game = root / ("game-" + std::to_string(++number));
        write_file(game / "mods/lamp.jar", "my own build");
        const Instance instance{.id = "main", .game_dir = game};
        const HeldAddonFolders held{instance};
        bool is_swapped = false;
        const platform::FolderStepWatch watch{
            [&, step = step, at = at](platform::FolderStep taken, const fs::path& path) {
                const bool is_due =
                    taken == step && (at.empty() ? path.parent_path() == game / "mods" : path == game / at);
                if (is_due && !std::exchange(is_swapped, true)) {
                    fs::rename(game / "mods", game / "moved");
                    test::try_link_folder(outside, game / "mods");
                }
            }};
        AddonJournal journal{game / "zorv_lock.json"};
        {
            AddonLinker linker{{}, instance, journal, held};
            linker.link(stored, game / "mods/lamp.jar", AddonKind::Mod);
            linker.link(stored, game / "mods/wire.jar", AddonKind::Mod);
            test::RecordingOutput output;
            linker.commit(output);
        }
        EXPECT_TRUE(is_swapped);
        EXPECT_THAT(test::files_below(outside), ElementsAre("lamp.jar", "wire.jar"));
        EXPECT_EQ(read_file(outside / "lamp.jar"), "theirs");
        EXPECT_EQ(read_file(outside / "wire.jar"), "theirs too");
        EXPECT_THAT(test::files_below(game / "moved"), ElementsAre("lamp.jar", "lamp.jar.bak", "wire.jar"));
        EXPECT_EQ(read_file(game / "moved/lamp.jar"), "lamp");
        EXPECT_EQ(read_file(game / "moved/lamp.jar.bak"), "my own build");
    }
}

TEST_F(AddonLinking, AFinishedJournalIsRemovedOnlyFromTheGameFolderItWasOpenedIn) {
    write_file(root / "outside/zorv_lock.pending", "theirs");
    create_folders(game);
    if (!test::try_link_folder(root / "outside", root / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    {
        AddonJournal journal{game / "zorv_lock.json"};
        fs::rename(game, root / "moved");
        test::try_link_folder(root / "outside", game);
        journal.finish();
    }
    EXPECT_THAT(test::files_below(root / "outside"), ElementsAre("zorv_lock.pending"));
    EXPECT_EQ(read_file(root / "outside/zorv_lock.pending"), "theirs");
}

// The game folder swapped for a link as the journal's lock is taken: the journal is read and written in the
// folder that the lock holds.
TEST_F(AddonLinking, AJournalIsKeptOnlyInTheGameFolderItWasOpenedIn) {
    write_file(game / "zorv_lock.pending", "\"earlier.jar\"");
    write_file(root / "outside/zorv_lock.pending", "\"theirs.jar\"");
    if (!test::try_link_folder(root / "outside", root / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (step == platform::FolderStep::Create && path.filename() == ".zorv-zorv_lock.pending.lock" &&
            !std::exchange(is_swapped, true)) {
            fs::rename(game, root / "moved");
            test::try_link_folder(root / "outside", game);
        }
    }};
    {
        AddonJournal journal{game / "zorv_lock.json"};
        ASSERT_TRUE(is_swapped);
        EXPECT_THAT(journal.files(), ElementsAre(ReleasedFile{"earlier.jar"}));
        journal.note({"mods/new.jar", AddonKind::Mod, "new.jar"});
    }
    EXPECT_EQ(read_file(root / "outside/zorv_lock.pending"), "\"theirs.jar\"");
    EXPECT_THAT(test::files_below(root / "outside"), ElementsAre("zorv_lock.pending"));
    EXPECT_THAT(read_file(root / "moved/zorv_lock.pending"), testing::HasSubstr("new.jar"));
}

// Each note starts a line of its own, so that one cut short by a kill ends before the next: only such a line
// is passed over.
TEST_F(AddonLinking, AJournalReadsEveryWholeNoteAndPassesOverOnlyOneCutShort) {
    const ReleasedFile first{"mods/a.jar", AddonKind::Mod, "a.jar"};
    const ReleasedFile second{"mods/b.jar", AddonKind::Mod, "b.jar"};
    {
        AddonJournal journal{game / "zorv_lock.json"};
        journal.note(first);
        journal.note(second);
    }
    // A third note, cut short.
    std::ofstream{game / "zorv_lock.pending", std::ios::app} << "\n"
                                                             << R"({"path": "mods/c)";
    std::vector<std::string> passed_over;
    const DroppedFailureLog dropped{[&](std::string text) { passed_over.push_back(std::move(text)); }};
    const AddonJournal journal{game / "zorv_lock.json"};
    EXPECT_THAT(journal.files(), ElementsAre(first, second));
    EXPECT_EQ(passed_over.size(), 1U) << testing::PrintToString(passed_over);
}

// The player's own links, made before, lead the links where the player keeps their mods.
TEST_F(AddonLinking, APlayersLinkedModsFolderIsFollowed) {
    write_file(root / "my mods/lamp.jar", "my own build");
    create_folders(game);
    if (!test::try_link_folder(root / "my mods", game / "mods"))
        GTEST_SKIP() << test::no_folder_link;
    write_file(stored, "lamp");
    const HeldAddonFolders held{instance};
    AddonJournal journal{game / "zorv_lock.json"};
    AddonLinker linker{{}, instance, journal, held};
    linker.link(stored, game / "mods/lamp.jar", AddonKind::Mod);
    linker.link(stored, game / "mods/wire.jar", AddonKind::Mod);
    test::RecordingOutput output;
    linker.commit(output);
    EXPECT_THAT(test::files_below(root / "my mods"), ElementsAre("lamp.jar", "lamp.jar.bak", "wire.jar"));
    EXPECT_EQ(read_file(root / "my mods/wire.jar"), "lamp");
    EXPECT_EQ(read_file(root / "my mods/lamp.jar.bak"), "my own build");
}

// Undone where it was done, beneath where the player's link led as the update began.
TEST_F(AddonLinking, AnUndoPutsBackWhatWasThereInAPlayersLinkedModsFolder) {
    create_folders(root / "my mods");
    create_folders(game);
    if (!test::try_link_folder(root / "my mods", game / "mods"))
        GTEST_SKIP() << test::no_folder_link;
    link_and_undo([] {});
    EXPECT_THAT(test::files_below(root / "my mods"), ElementsAre("lamp.jar"));
    EXPECT_EQ(read_file(root / "my mods/lamp.jar"), "my own build");
    EXPECT_FALSE(path_exists(game / "zorv_lock.pending"));
}

} // namespace
} // namespace zorv::launcher
