/*
 * Exercises files, links and folders on the real disk, inside a temporary folder made afresh for
 * each test. Many tests hold a file or folder open while its path is renamed, removed or replaced,
 * and then check that the handle still means the same object. Files are written through
 * temporaries that close at the end of their statement, so the next step finds them complete and
 * unlocked. Where the user may not create symbolic links, the tests that need them are skipped.
 */
#include "platform/file.h"

#include "platform/file_system.h"
#include "platform/open_folder.h"
#include "support/platform/left_as_found.h"
#include "support/platform/on_windows.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace zorv::platform {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// Sizes the buffer from the file, then cuts it to the count that the read returned.
std::string contents_of(const fs::path& path) {
    File file{path, OpenMode::Read};
    std::string contents(file.size(), '\0');
    contents.resize(file.read(contents));
    return contents;
}

class PlatformFiles : public testing::Test {
protected:
    // Must stay declared before the path, whose initializer uses it.
    test::TemporaryFolder folder;
    // Only a name at first: nothing exists there until a test creates it. Its letters are not
    // ASCII, so the path's encoding is tested along the way.
    fs::path path = folder / "پرونده";
};

TEST_F(PlatformFiles, EachModeKeepsItsPromise) {
    EXPECT_FALSE(File::try_open(path, OpenMode::Read));
    // The parent is missing here, and that too is an empty result and not an exception.
    EXPECT_FALSE(File::try_open(path / "below", OpenMode::Update));
    File{path, OpenMode::CreateNew}.write("one");
    EXPECT_FALSE(File::try_open(path, OpenMode::CreateNew));
    File{path, OpenMode::Append}.write(" two");
    EXPECT_EQ(contents_of(path), "one two");

    File source{path, OpenMode::Read};
    // Copying starts at the source's position: 4 skips "one " and leaves "two".
    source.seek(4);
    File{folder / "copy", OpenMode::Truncate}.copy_from(source);
    EXPECT_EQ(contents_of(folder / "copy"), "two");
    EXPECT_THAT(test::files_below(folder.path()), ElementsAre("copy", "پرونده"));
}

TEST_F(PlatformFiles, AFailureNamesThePathAndTheSystemsReason) {
    try {
        const File missing{path, OpenMode::Read};
        // Without this, a constructor that threw nothing would let the test pass.
        ADD_FAILURE() << "A missing file opened";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_THAT(error.what(), HasSubstr(to_utf8(path)));
        // Windows words unlike failures alike, so its own code is named too.
        if (test::on_windows()) {
            EXPECT_THAT(error.what(), EndsWith(" (error " + std::to_string(error.code().value()) + ")"));
        }
    }
}

TEST_F(PlatformFiles, ALockExcludesOtherOpeningsUntilClosedAndHindersNothingElse) {
    File{path, OpenMode::CreateNew}.write("old");
    // Optional so that the file can be closed at a chosen point, before the test ends.
    std::optional<File> holder{std::in_place, folder / "new", OpenMode::CreateNew};
    holder->lock();
    holder->write("new");
    holder->flush();
    EXPECT_TRUE(holder->is_at(folder / "new"));
    EXPECT_FALSE(holder->is_at(path));

    // The file is renamed while it is open and locked. The handle goes along with it, so its old
    // path no longer matches, and the locked file can still be read.
    rename_over(folder / "new", path);
    EXPECT_FALSE(holder->is_at(folder / "new"));
    EXPECT_EQ(contents_of(path), "new");

    File rival{path, OpenMode::Read};
    EXPECT_FALSE(rival.try_lock());
    // Takes away the name while both handles stay open, so the rival can gain the lock afterwards
    // only because the holder closed.
    remove_tree(path);
    holder.reset();
    EXPECT_TRUE(rival.try_lock());
}

TEST_F(PlatformFiles, PathsMayBeLongerThanWindowsOnceAllowed) {
    // Each name of 200 characters is within the usual limit of 255 for one name, but two of them
    // pass the 260 that Windows once set for a whole path.
    const auto deep = folder / std::string(200, 'd');
    fs::create_directory(deep);
    File{path, OpenMode::CreateNew}.write("far");
    platform::create_hard_link(path, deep / std::string(200, 'f'));
    EXPECT_EQ(contents_of(deep / std::string(200, 'f')), "far");
    remove_tree(deep);
    EXPECT_EQ(entry_kind(deep), EntryKind::Missing);
}

TEST_F(PlatformFiles, RemovingATreeSparesWhatItsLinksLeadTo) {
    fs::create_directories(folder / "tree/inner");
    fs::create_directory(folder / "saves");
    File{folder / "saves/world", OpenMode::CreateNew}.write("");
    try {
        platform::create_symbolic_link(folder / "saves", folder / "tree/inner/link");
    } catch (const std::system_error& error) {
        // Any other error is a real failure and goes on to fail the test.
        if (!platform::is_link_refusal(error.code()))
            throw;
        GTEST_SKIP() << "This user may not create symbolic links";
    }

    EXPECT_EQ(entry_kind(folder / "tree/inner/link"), EntryKind::Link);
    EXPECT_EQ(real_path(folder / "tree/inner/link"), real_path(folder / "saves"));
    remove_tree(folder / "tree");
    EXPECT_THAT(test::files_below(folder.path()), ElementsAre("saves/world"));
}

// What a test writes into the system's own folders goes with it, and what was there before stays.
TEST_F(PlatformFiles, WhatATestPutsWhereTheSystemLooksGoesWithItAndNothingElse) {
    // Lists folders as well as files, so that an empty folder left behind is noticed. The order of
    // a directory iterator is unspecified, hence the sorting.
    const auto entries = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator{folder.path()})
            found.push_back(entry.path().lexically_relative(folder.path()).generic_string());
        std::ranges::sort(found);
        return found;
    };
    fs::create_directory(folder / "Java");
    File{folder / "Java/jdk-17", OpenMode::CreateNew}.write("the player's");
    // Three situations: a new file beneath a folder that exists, a file that was there before, and
    // a new file whose topmost folder is new too.
    for (const auto* written : {"Java/jdk-21/bin/java", "Java/jdk-17", "Other/jdk-21/bin/java"}) {
        {
            // Lives only to the end of this inner block, so the clean-up is over before the
            // expectations below look.
            const test::LeftAsFound placed{folder / written};
            if (!fs::exists(folder / written)) {
                fs::create_directories((folder / written).parent_path());
                File{folder / written, OpenMode::CreateNew}.write("mine");
            }
        }
        EXPECT_THAT(entries(), ElementsAre("Java", "Java/jdk-17")) << written;
        EXPECT_EQ(contents_of(folder / "Java/jdk-17"), "the player's");
    }
}

// A folder checked and then swapped for a link elsewhere must not have the removals meant for it done there.
TEST_F(PlatformFiles, AnOpenFolderRemovesOnlyItsOwnEntriesWhateverTakesItsPlace) {
    fs::create_directories(folder / "game/mods/sub");
    fs::create_directory(folder / "outside");
    // The name a.jar exists in both folders, so a removal that went by path after the swap would
    // show as a loss outside.
    for (const auto* name : {"game/mods/a.jar", "outside/a.jar", "outside/x.jar"})
        File{folder / name, OpenMode::CreateNew}.write(name);
    try {
        create_symbolic_link(folder / "outside/x.jar", folder / "game/mods/link.jar");
    } catch (const std::system_error& error) {
        if (!is_link_refusal(error.code()))
            throw;
        GTEST_SKIP() << "This user may not create symbolic links";
    }
    const OpenFolder mods{folder / "game/mods"};
    EXPECT_EQ(mods.real_path(), real_path(folder / "game/mods"));

    fs::rename(folder / "game/mods", folder / "game/moved");
    create_symbolic_link(folder / "outside", folder / "game/mods");
    EXPECT_EQ(mods.real_path(), real_path(folder / "game/moved"));
    // Of these names, the file and the link go, the link's target stays, the folder is left alone,
    // and the missing name is no error.
    for (const auto* name : {"a.jar", "link.jar", "sub", "missing.jar"})
        mods.remove_file(name);
    EXPECT_THROW(mods.remove_file("../outside/a.jar"), std::system_error);
    EXPECT_THAT(test::files_below(folder / "game/moved"), testing::IsEmpty());
    EXPECT_EQ(entry_kind(folder / "game/moved/sub"), EntryKind::Folder);
    EXPECT_THAT(test::files_below(folder / "outside"), ElementsAre("a.jar", "x.jar"));
}

TEST_F(PlatformFiles, CreationTimesAreOnTheSystemClock) {
    File{path, OpenMode::CreateNew}.write("");
    // An hour leaves room for coarse file times, while a time counted from another epoch, such as
    // Windows's 1601, would be centuries off.
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - creation_time(path)),
              std::chrono::hours{1});
}

} // namespace
} // namespace zorv::platform
