/*
 * Runs the file functions against a real temporary folder and then looks at exactly which files
 * remain, so that a forgotten work file or lock fails a test as much as wrong contents do. Writes
 * go to a staged file or folder first and reach their final name on commit, and updates of JSON
 * records build on that. Several tests swap a folder for a link in the middle of an operation, by
 * way of a watch that is told of each step. Others race threads or kill a process to see what is
 * left behind.
 */
#include "base/files.h"

#include "base/damaged_file.h"
#include "base/json/record_file.h"
#include "platform/file_system.h"
#include "platform/system.h"
#include "support/base/failure_of.h"
#include "support/platform/links.h"
#include "support/platform/on_windows.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace zorv {
namespace {

using test::files_below;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Gives each test a fresh folder and a path in a subfolder that does not exist yet, so the first
// write to it has to make the folder as well.
class Files : public testing::Test {
protected:
    /// Windows lets only some users make them, and the launcher copies instead.
    bool soft_links_allowed() const {
        try {
            platform::create_symbolic_link("anywhere", folder / "trial-link");
        } catch (const std::system_error& error) {
            // Only a refusal means no. Any other error fails the test that asked, instead of
            // quietly choosing the expectations for a system without links.
            if (platform::is_link_refusal(error.code()))
                return false;
            throw;
        }
        // Later checks list everything below the folder, so the trial link may not stay.
        platform::remove_tree(folder / "trial-link");
        return true;
    }

    test::TemporaryFolder folder;
    fs::path file = folder / "deep/file";
};

TEST_F(Files, OnlyAMissingFileCountsAsAbsent) {
    // Here the folder "deep" is missing as well as the file, and that also counts as absent.
    EXPECT_EQ(read_file_if_present(file), std::nullopt);
    EXPECT_THAT(test::failure_of([&] { read_file(file); }), HasSubstr(to_utf8(file)));
    // Something that exists but cannot be read as a file is a failure, even for the function that
    // allows for absence.
    EXPECT_THROW(read_file_if_present(folder.path()), Error);
}

TEST_F(Files, AFolderThatCannotBeListedHasNoEntriesAndIsLogged) {
    std::vector<std::string> logged;
    const DroppedFailureLog log{[&](std::string text) { logged.push_back(std::move(text)); }};
    create_folders(folder / "full" / "inner");
    write_file(folder / "plain", "not a folder");
    const auto names = [](const fs::directory_iterator& entries) {
        std::vector<std::string> found;
        for (const auto& entry : entries)
            found.push_back(to_utf8(entry.path().filename()));
        return found;
    };
    // The reason would appear in the log if a failure were dropped, and the empty log below shows
    // that neither a full nor a missing folder causes one.
    EXPECT_THAT(names(entries_or_none(folder / "full", "unused")), ElementsAre("inner"));
    EXPECT_THAT(names(entries_or_none(folder / "missing", "unused")), ElementsAre());
    EXPECT_THAT(logged, ElementsAre());
    // A plain file in place of the folder gives an empty list too, but this time with a line that
    // names the path and the reason.
    EXPECT_THAT(names(entries_or_none(folder / "plain", "it is skipped")), ElementsAre());
    EXPECT_THAT(logged, ElementsAre(AllOf(HasSubstr("as it is skipped: "), HasSubstr("plain"))));
}

TEST_F(Files, ADamagedFileIsKeptAsideAndOnlyTheLatestOne) {
    std::vector<std::string> told;
    const TellPlayer tell = [&](std::string warning) { told.push_back(std::move(warning)); };
    // With no file there is nothing to set aside, and the player is not told anything.
    set_damaged_file_aside(file, tell);
    EXPECT_THAT(told, ElementsAre());
    for (const auto* damaged : {"first", "second"}) {
        write_file(file, damaged);
        set_damaged_file_aside(file, tell);
        // The second round finds the name already taken by "first" and has to replace it.
        EXPECT_EQ(read_file(folder / "deep/file.damaged"), damaged);
    }
    EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file.damaged"));
    // The message depends only on the two paths, so both rounds tell the same one.
    const auto kept = kept_damaged_message(file, folder / "deep/file.damaged");
    EXPECT_THAT(told, ElementsAre(kept, kept));
    // The player sees the path with the system's own separators. make_preferred changes the path
    // it is called on, hence the copy.
    EXPECT_THAT(kept,
                AllOf(HasSubstr(fmt::format("\"{}\"", to_utf8(fs::path{file}.make_preferred()))),
                      HasSubstr("file.damaged")));
}

// Each way of reading a stored file names it and what to do when the system refuses it, beneath the
// reader's context and above the system's line.
TEST_F(Files, AStoredFileThatCannotBeReadIsNamedWithWhatToDo) {
    // A folder at the very path of the file makes reading fail for any user, including one whom
    // permission bits would not stop.
    create_folders(file);
    const json::Reading reading{.open_context = "Failed to open the record"};
    const std::function<void()> reads[]{
        [&] { json::read_file<int>(file, reading); },
        [&] { json::read_file_if_present<int>(file, reading); },
        [&] { json::update_file<int>(file, {.reading = reading}, json::IfDamaged::refuse(), [](int&) {}); },
    };
    for (const auto& read : reads) {
        const auto failure = attempt(read);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), "Failed to open the record");
        EXPECT_THAT(failure->player_sentence(),
                    AllOf(testing::StartsWith(shown_path(file) + " cannot be read ("),
                          testing::EndsWith("); check that this user may read and write it")));
        // The last link of the chain is the system's own line, which must remain beside the advice
        // and not be replaced by it.
        EXPECT_NE(failure->chain().back(), failure->player_sentence());
    }
}

TEST_F(Files, AnUncommittedWriteLeavesTheOldFileAndNothingElse) {
    write_file(file, "old");
    // Held open for the whole test, because the borrowing form stages its file in a folder that
    // the caller has opened and takes only a name.
    const auto kept = open_folder_creating(folder / "deep");
    const std::vector<std::function<StagedFile()>> stagings{
        [&] { return StagedFile{file}; }, [&] { return StagedFile::borrowing(kept, "file"); }};
    for (const auto& stage : stagings) {
        {
            // Goes out of scope without a commit, and that alone has to remove the work file.
            auto staged = stage();
            staged.write("new");
            EXPECT_EQ(read_file(staged.path()), "new");
            // Work files have to be recognizable by name, so that they can be told from the
            // player's own.
            EXPECT_TRUE(is_work_file(staged.path()));
        }
        EXPECT_EQ(read_file(file), "old");
        EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file"));
    }
    // The same form once more, now committed: the new contents take the place of the old and the
    // work file's name is gone.
    auto staged = StagedFile::borrowing(kept, "file");
    staged.write("new");
    staged.commit();
    EXPECT_EQ(read_file(file), "new");
    EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file"));
}

TEST_F(Files, RacingWritersNeverMixTheirBytes) {
    {
        // Leaving the block destroys the threads, which joins them, so the list of files below is
        // taken after the last write.
        std::vector<std::jthread> writers;
        for (const char letter : {'a', 'b', 'c', 'd'})
            writers.emplace_back([&, letter] {
                for (int round = 0; round < 200; ++round) {
                    write_file(file, std::string(5000, letter));
                    // Another thread may have written in between, so any of the letters is right
                    // as long as all 5000 are the same. An empty read fails as well: seen[0] is
                    // then the terminating zero, and 5000 of those do not equal an empty text.
                    const auto seen = read_file(file);
                    ASSERT_EQ(seen, std::string(5000, seen[0]));
                }
            });
    }
    EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file"));
}

TEST_F(Files, TheNextRunClearsWhatAKilledOneLeft) {
    ZORV_SKIP_ON_WINDOWS(
        "Windows runs a death test as a new process, which makes a temporary folder of its own");
    // Leaves a lock, a half-written file and a half-filled folder behind at the same moment.
    const auto die_at_work = [&] {
        const FileLock lock{file};
        StagedFile staged{file};
        staged.write("half");
        const StagedFolder tree{folder / "tree"};
        write_file(tree.path() / "half", "");
        // Ends the process without running destructors, as a kill would; a plain return would tidy
        // everything up.
        std::_Exit(1);
    };
    ASSERT_DEATH(die_at_work(), "");
    // The child works in the same folder as this process. If it left nothing, the rest of the test
    // would prove nothing.
    ASSERT_FALSE(files_below(folder.path()).empty());
    {
        // Taking the lock must not be hindered by the dead process's lock, and the new write and
        // the new staged folder have to clear away the old work.
        const FileLock lock{file};
        write_file(file, "whole");
        // Commits an empty folder, which does not show in a list of files. The "half" that the
        // killed run put into its own staged folder would.
        StagedFolder{folder / "tree"}.commit();
    }
    EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file"));
}

TEST_F(Files, OnlyThePlayersDataIsWrittenThroughALink) {
    const auto own = folder / "own";
    // Made with owner-only access, which the last check of this test relies on.
    write_file(own, "own", private_data);
    for (const auto method : {LinkMethod::Hard, LinkMethod::Soft}) {
        link_file(own, file, method);
        // Without options a write replaces the name and not the contents behind it. Written in
        // place, "download" would reach the player's own file through either kind of link.
        write_file(file, "download");
        EXPECT_EQ(read_file(own), "own");
    }
    if (!soft_links_allowed())
        GTEST_SKIP() << "This user may not create symbolic links";
    link_file(own, file, LinkMethod::Soft);
    // With player_data the write follows the link instead, so that the link stays and the file it
    // leads to changes.
    write_file(file, "settings", player_data);
    EXPECT_EQ(read_file(own), "settings");
    ZORV_SKIP_ON_WINDOWS("Windows keeps no owner-only mode bits");
    // Writing through the link must not widen the access that the file was given at first.
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Files, LinkingReplacesAFileButNeverTheTargetItself) {
    const auto own = folder / "own";
    const std::string contents(300'000, 'x');
    write_file(own, contents);
    const bool soft_links = soft_links_allowed();
    for (const auto method : {LinkMethod::Hard, LinkMethod::Soft, LinkMethod::Copy}) {
        write_file(file, "old");
        link_file(own, file, method);
        // The second call meets the finished link or copy and has to leave the same result.
        link_file(own, file, method);
        // True when both names lead to one file: by a hard link, or by a soft one where the system
        // allows it. A copy, asked for or made in place of a refused link, is a file of its own.
        EXPECT_EQ(fs::equivalent(own, file),
                  method == LinkMethod::Hard || (method == LinkMethod::Soft && soft_links));
        // Now the other way round. Putting a link to "file" in the place of "own" would remove the
        // only contents there are, or leave a soft link that leads back to itself, so the original
        // has to stay as it is.
        link_file(file, own, method);
        EXPECT_EQ(read_file(own), contents);
        EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file", "own"));
    }
    // With no target to link to, the file already in place must survive. It still holds the
    // contents from the last round.
    EXPECT_THROW(link_file(folder / "missing", file, LinkMethod::Hard), Error);
    EXPECT_EQ(read_file(file), contents);
}

// Swapped for a link between two steps of a write or of placing a link, the folder that was opened first
// still gets the file, and what the link leads to stays as it was.
TEST_F(Files, AWriteOrALinkLandsInTheFolderItOpenedWhateverTakesItsPlace) {
    using platform::FolderStep;
    const auto outside = folder / "outside";
    const auto stored = folder / "store/lamp";
    write_file(outside / "lamp.jar", "theirs");
    write_file(stored, "ours");
    // Checks beforehand that folder links can be made here, as the swap inside the watch does not
    // look at the result.
    if (!test::try_link_folder(outside, folder / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    const auto link_with = [&](LinkMethod method) {
        // The method is copied because the returned function outlives this call; the rest is
        // captured by reference and lives as long as the test.
        return [&, method](const fs::path& to) { link_file(stored, to, method); };
    };
    // The step says at which moment of the operation the folder is swapped, so one operation
    // appears once for each step worth interrupting.
    struct Case {
        const char* what;
        FolderStep step;
        std::function<void(const fs::path&)> place;
    };
    const Case cases[]{
        {"write", FolderStep::Create, [](const fs::path& to) { write_file(to, "ours", player_data); }},
        {"write", FolderStep::Rename, [](const fs::path& to) { write_file(to, "ours"); }},
        {"hard link", FolderStep::Create, link_with(LinkMethod::Hard)},
        {"hard link", FolderStep::Link, link_with(LinkMethod::Hard)},
        {"hard link", FolderStep::Rename, link_with(LinkMethod::Hard)},
        {"soft link", FolderStep::Rename, link_with(LinkMethod::Soft)},
        {"copy", FolderStep::Rename, link_with(LinkMethod::Copy)},
    };
    int number = 0;
    for (const auto& [what, step, place] : cases) {
        SCOPED_TRACE(testing::Message() << what << " " << static_cast<int>(step));
        // A new folder for each case, since the swap leaves the old one renamed and a link in its
        // place.
        const auto game = folder / ("game-" + std::to_string(++number));
        write_file(game / "mods/lamp.jar", "old");
        bool is_swapped = false;
        // Called for each step taken while it lives. It acts only on the wanted step inside this
        // case's mods folder, and only once: the flag is set before the rename, so nothing that
        // follows can start a second swap.
        const platform::FolderStepWatch watch{[&, step = step](FolderStep taken, const fs::path& path) {
            if (taken == step && path.parent_path() == game / "mods" && !std::exchange(is_swapped, true)) {
                fs::rename(game / "mods", game / "moved");
                test::try_link_folder(outside, game / "mods");
            }
        }};
        place(game / "mods/lamp.jar");
        // If the step never came, the checks below would pass without having tested anything.
        EXPECT_TRUE(is_swapped);
        EXPECT_THAT(files_below(outside), ElementsAre("lamp.jar"));
        EXPECT_EQ(read_file(outside / "lamp.jar"), "theirs");
        // The real folder now goes by the name "moved". It has to hold the new file in place of
        // "old", and no work file beside it.
        EXPECT_THAT(files_below(game / "moved"), ElementsAre("lamp.jar"));
        EXPECT_EQ(read_file(game / "moved/lamp.jar"), "ours");
    }
}

// A link that the player made before, to the folder or to a folder on the way, leads every write there.
TEST_F(Files, WritesAndLinksFollowThePlayersLinksOnTheWay) {
    const auto stored = folder / "store/lamp";
    write_file(stored, "ours");
    create_folders(folder / "my mods");
    create_folders(folder / "game");
    // Two links on one way: the mods folder leads elsewhere, and so does the whole game folder
    // that contains it.
    if (!test::try_link_folder(folder / "my mods", folder / "game/mods") ||
        !test::try_link_folder(folder / "game", folder / "linked game"))
        GTEST_SKIP() << test::no_folder_link;
    write_file(folder / "linked game/mods/options.txt", "mine", player_data);
    write_file(folder / "linked game/mods/servers.dat", "theirs");
    link_file(stored, folder / "game/mods/hard.jar", LinkMethod::Hard);
    link_file(stored, folder / "linked game/mods/soft.jar", LinkMethod::Soft);
    // Here "new" does not exist yet and has to be made beyond both links.
    link_file(stored, folder / "linked game/mods/new/copy.jar", LinkMethod::Copy);
    EXPECT_THAT(files_below(folder / "my mods"),
                ElementsAre("hard.jar", "new/copy.jar", "options.txt", "servers.dat", "soft.jar"));
    EXPECT_EQ(read_file(folder / "my mods/soft.jar"), "ours");
    EXPECT_EQ(read_file(folder / "my mods/options.txt"), "mine");
    // The player's link must still be a link, not a real folder put in its place.
    EXPECT_EQ(platform::entry_kind(folder / "game/mods"), platform::EntryKind::Link);
}

// The folders of a path inside an open folder are made beneath it, one name at a time: the player's links are
// followed where they lead inside it, and no other link, there already or swapped in as they are made, leads
// one elsewhere.
TEST_F(Files, FoldersAreMadeInsideAnOpenFolderOnlyBeneathIt) {
    const auto game = folder / "game";
    const auto outside = folder / "outside";
    create_folders(game / "saves/world");
    create_folders(game / "elsewhere");
    create_folders(outside);
    write_file(game / "file", "mine");
    create_folders(folder / "gone");
    // "inner" leads to a place inside the game folder, "out" to one beside it, and "dangling" will
    // lead nowhere.
    if (!test::try_link_folder(game / "elsewhere", game / "inner") ||
        !test::try_link_folder(outside, game / "out") ||
        !test::try_link_folder(folder / "gone", game / "dangling"))
        GTEST_SKIP() << test::no_folder_link;
    // Existed only while the link to it was made; without it the link dangles.
    remove_path(folder / "gone");
    const platform::OpenFolder top{game};
    // An empty path opens the top folder itself, and "fresh/../made" comes out as "made". A link
    // to the outside, a dangling link, a file in the way and a path that climbs out each give no
    // folder.
    const struct {
        std::string_view path;
        /// Where it is made, if it is.
        std::optional<std::string_view> made;
    } cases[] = {
        {"saves/world/datapacks/more", "saves/world/datapacks/more"},
        {"inner/new", "elsewhere/new"},
        {"fresh/../made", "made"},
        {"", ""},
        {"out/new", std::nullopt},
        {"dangling/new", std::nullopt},
        {"file/new", std::nullopt},
        {"../beside", std::nullopt},
    };
    for (const auto& [path, made] : cases) {
        SCOPED_TRACE(path);
        const auto opened = open_folder_creating_inside(top, game / path);
        ASSERT_EQ(opened.has_value(), made.has_value());
        if (made) {
            // Both sides are resolved first, because the temporary folder may itself be reached
            // through a link.
            EXPECT_TRUE(is_same_path(opened->real_path(), platform::real_path(game / *made)));
        }
    }
    // An empty result is not enough: the refusal must come before anything is made on the far side
    // of a link.
    EXPECT_FALSE(path_exists(outside / "new"));
    EXPECT_FALSE(path_exists(folder / "gone"));
    EXPECT_FALSE(path_exists(folder / "beside"));

    // Swapped as the last folder is made: it is made in the folder made before it, wherever that is now.
    bool is_swapped = false;
    // By now saves/new exists, so the rename carries it along to moved/new. The last folder has to
    // appear there, though "saves" already leads outside.
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (step == platform::FolderStep::Create && path == game / "saves/new/datapacks" &&
            !std::exchange(is_swapped, true)) {
            fs::rename(game / "saves", game / "moved");
            test::try_link_folder(outside, game / "saves");
        }
    }};
    const auto opened = open_folder_creating_inside(top, game / "saves/new/datapacks");
    EXPECT_TRUE(is_swapped);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(is_same_path(opened->real_path(), platform::real_path(game / "moved/new/datapacks")));
    EXPECT_FALSE(path_exists(outside / "new"));
}

TEST_F(Files, AStagedFolderReplacesTheOldOneOnlyWhenCommitted) {
    write_file(folder / "java/old", "");
    // The round without a commit comes first and must leave java/old for the second round to
    // replace.
    for (const bool commit : {false, true}) {
        {
            StagedFolder staged{folder / "java"};
            // The scratch file belongs to the staging and not to the result, so it is gone after
            // either round.
            write_file(staged.scratch_file(), "archive");
            write_file(staged.path() / "top/new", "");
            // A name that is not in the staged folder is refused, and the staging can still be
            // committed afterwards.
            EXPECT_THROW(staged.commit_subfolder("other"), Error);
            if (commit)
                staged.commit_subfolder("top");
        }
        EXPECT_THAT(files_below(folder.path()), ElementsAre(commit ? "java/new" : "java/old"));
    }
}

// The folder that holds a staged folder, swapped for a link at any point of its life, still gets the commit,
// and what the link leads to keeps its own folder of that name.
TEST_F(Files, AStagedFolderIsCommittedInTheFolderItOpenedWhateverTakesItsPlace) {
    using platform::FolderStep;
    const auto outside = folder / "outside";
    write_file(outside / "runtime/theirs", "theirs");
    if (!test::try_link_folder(outside, folder / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    // The empty value stands for a swap between two operations, after the staged folder is made
    // and before it is filled, and so at no watched step.
    const std::optional<FolderStep> swapped_at[]{
        std::nullopt, FolderStep::Create, FolderStep::Rename, FolderStep::Remove};
    int number = 0;
    for (const auto& step : swapped_at) {
        SCOPED_TRACE(step ? static_cast<int>(*step) : -1);
        const auto game = folder / ("game-" + std::to_string(++number));
        const auto java = game / "java";
        write_file(java / "runtime/old", "");
        bool is_swapped = false;
        const auto swap = [&] {
            if (!std::exchange(is_swapped, true)) {
                fs::rename(java, game / "moved");
                test::try_link_folder(outside, java);
            }
        };
        {
            // Declared before the staged folder and so destroyed after it, which lets the watch
            // see steps taken during that destruction too.
            const platform::FolderStepWatch watch{[&](FolderStep taken, const fs::path& path) {
                // An empty optional equals no step, so in that case the swap is left to the call
                // below.
                if (taken == step && is_inside(path, java))
                    swap();
            }};
            StagedFolder staged{java / "runtime"};
            if (!step)
                swap();
            // Whenever the swap came, the staged path must still lead to the staged folder, for
            // "ours" is expected in the moved one.
            write_file(staged.path() / "ours", "ours");
            staged.commit();
        }
        EXPECT_TRUE(is_swapped);
        // The other folder has a "runtime" of its own, so a commit that went by the path would
        // have replaced it.
        EXPECT_THAT(files_below(outside), ElementsAre("runtime/theirs"));
        EXPECT_THAT(files_below(game / "moved"), ElementsAre("runtime/ours"));
    }
}

TEST_F(Files, ALockFileIsRemovedFromTheFolderItWasMadeIn) {
    const auto outside = folder / "outside";
    const auto game = folder / "game";
    // The name that the lock for options.txt uses. A removal that went by the path would delete
    // this file through the link.
    write_file(outside / ".zorv-options.txt.lock", "theirs");
    create_folders(game);
    if (!test::try_link_folder(outside, folder / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    {
        const FileLock lock{game / "options.txt"};
        // Moved while the lock is held, so its end has to remove the lock file from the folder's
        // new place.
        fs::rename(game, folder / "moved");
        test::try_link_folder(outside, game);
    }
    EXPECT_THAT(files_below(outside), ElementsAre(".zorv-options.txt.lock"));
    EXPECT_TRUE(files_below(folder / "moved").empty());
}

TEST_F(Files, ConcurrentUpdatesLoseNoChange) {
    {
        std::vector<std::jthread> writers;
        writers.reserve(4);
        for (int writer = 0; writer < 4; ++writer)
            writers.emplace_back([&] {
                // Each round reads the number, adds one and writes it back. Four writers with a
                // hundred rounds make 400 only if the lock covers the whole of that; two that read
                // the same number would lose one. The first update finds no file and counts from
                // 0.
                for (int round = 0; round < 100; ++round)
                    json::update_file<int>(
                        file, {.options = {}}, json::IfDamaged::refuse(), [](int& count) { ++count; });
            });
    }
    EXPECT_EQ(json::read_file<int>(file), 400);
    EXPECT_THAT(files_below(folder.path()), ElementsAre("deep/file"));
}

// Each write of the player's data is flushed, and most updates change nothing; a file written by hand keeps
// its form until a change.
TEST_F(Files, AnUpdateWritesOnlyAChangedRecord) {
    // Tells whether the file was written, which the text alone could not show when old and new are
    // the same.
    const auto update = [&](bool changes) {
        return json::update_file<std::vector<int>>(file,
                                                   {},
                                                   json::IfDamaged::refuse(),
                                                   [&](auto& numbers) {
                                                       if (changes)
                                                           numbers.push_back(2);
                                                   })
            .written;
    };
    // A missing file is written even when the change does nothing, so that it exists afterwards.
    EXPECT_TRUE(update(false));
    EXPECT_EQ(read_file(file), "[]");
    write_file(file, "[ 1 ]");
    // The numbers are the same before and after, so the spaces typed by hand stay. The next update
    // adds one and writes the whole record in the compact form.
    EXPECT_FALSE(update(false));
    EXPECT_EQ(read_file(file), "[ 1 ]");
    EXPECT_TRUE(update(true));
    EXPECT_EQ(read_file(file), "[1,2]");
}

// A missing file is made from a default written by hand, which keeps its form until a change.
TEST_F(Files, AnUpdateOfAMissingFileStartsFromItsFreshText) {
    const auto update = [&](bool changes) {
        // Each call starts from a missing file, so the second does not build on the first.
        remove_path(file);
        json::update_file<std::vector<int>>(
            file, {.fresh_text = "[ 1 ]"}, json::IfDamaged::refuse(), [&](auto& numbers) {
                if (changes)
                    numbers.push_back(2);
            });
        return read_file(file);
    };
    EXPECT_EQ(update(false), "[ 1 ]");
    // The fresh text is read as a record before the change, which is why the 1 is there beside the
    // added 2.
    EXPECT_EQ(update(true), "[1,2]");
}

// A damaged record is refused, or else started anew and kept aside, and only once the change has succeeded.
TEST_F(Files, AnUpdateOfADamagedRecordKeepsIt) {
    std::vector<std::string> told;
    const auto if_damaged = [&](bool starts_anew) {
        return starts_anew
                   ? json::IfDamaged::start_anew([&](std::string text) { told.push_back(std::move(text)); })
                   : json::IfDamaged::refuse();
    };
    const auto add_one = [](std::vector<int>& numbers) { numbers.push_back(1); };
    const auto fails = [](std::vector<int>&) { zorv::fail("no change"); };
    // Where "after" is empty the update has to fail and leave the file as it was; otherwise it is
    // the text expected afterwards.
    const struct {
        const char* kind;
        bool starts_anew;
        std::function<void(std::vector<int>&)> change;
        std::optional<std::string> after;
    } cases[]{
        {"refused", false, add_one, std::nullopt},
        {"failed change", true, fails, std::nullopt},
        {"started anew", true, add_one, "[1]"},
    };
    // Appends to the name without a separator, giving deep/file.damaged.
    const auto kept = fs::path{file} += ".damaged";
    for (const auto& one : cases) {
        const auto& [kind, starts_anew, change, after] = one;
        told.clear();
        remove_path(kept);
        // A list that breaks off, which no JSON reader can complete.
        write_file(file, "[1,");
        const auto failure = attempt(
            [&] { json::update_file<std::vector<int>>(file, {}, if_damaged(one.starts_anew), one.change); });
        EXPECT_EQ(failure.has_value(), !after) << kind;
        EXPECT_EQ(read_file(file), after.value_or("[1,")) << kind;
        // The damaged text is kept aside only when a new record takes its place. A change that
        // fails moves nothing, and the player hears nothing of it.
        EXPECT_EQ(read_file_if_present(kept), after ? std::optional<std::string>{"[1,"} : std::nullopt)
            << kind;
        EXPECT_EQ(told, after ? std::vector{kept_damaged_message(file, kept)} : std::vector<std::string>{})
            << kind;
    }
    // Starting anew with no one to tell would set the file aside unsaid, so it is refused as it is asked.
    EXPECT_THROW(json::IfDamaged::start_anew({}), std::invalid_argument);
}

} // namespace
} // namespace zorv
