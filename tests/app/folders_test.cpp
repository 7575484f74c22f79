/*
 * Checks two folder listings against small trees of files: the versions in a game folder and the
 * launcher's log files. Both tests build their trees through the shared fixture and compare the
 * listed paths with those it returned.
 */
#include "app/log_files.h"
#include "app/minecraft_dir.h"
#include "base/files.h"
#include "platform/file_system.h"
#include "support/base/failure_of.h"
#include "support/platform/eventually.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::StartsWith;

struct Folders : testing::Test {
    fs::path make(std::string_view name, std::string_view contents = "") const {
        write_file(folder / name, contents);
        return folder / name;
    }

    test::TemporaryFolder folder;
};

TEST_F(Folders, AGameFolderListsEachVersionOnceEvenABrokenOne) {
    EXPECT_TRUE(list_minecraft_dir_versions(folder.path()).empty());
    // Two files named 1.9.json give one entry. Neither parses, so the parent and the loader are
    // empty.
    make("versions/1.9/1.9.json", "{");
    make("versions/old/1.9.json", "{");
    make("versions/notes.JSON");
    const auto modded =
        make("versions/a/b/1.10.json", R"({"inheritsFrom": "1.9", "mainClass": "net.neoforged.Main"})");
    // The jar path is derived from the JSON file's path, though no jar exists. The loader comes
    // from the main class, and "1.10" precedes "1.9" as text does.
    EXPECT_THAT(list_minecraft_dir_versions(folder.path()),
                ElementsAre(FieldsAre("1.10", modded, folder / "versions/a/b/1.10.jar", "1.9", "neoforge"),
                            FieldsAre("1.9", testing::_, testing::_, std::nullopt, std::nullopt)));
}

TEST_F(Folders, LogFilesAreListedNewestFirst) {
    EXPECT_THAT(test::failure_of([&] { list_gui_logs(folder.path()); }),
                StartsWith("Failed to read logs directory"));
    make("gui/latest.txt");
    make("gui/log-folder/log-1.txt");
    const auto older = make("gui/log-2.txt");
    const auto newer = folder / "gui/mylog-1.txt";
    // Rewrites the file until its creation time is strictly later, since equal times would leave
    // the order open.
    ASSERT_TRUE(test::eventually([&] {
        write_file(newer, "");
        return platform::creation_time(newer) > platform::creation_time(older);
    }));
    EXPECT_THAT(list_gui_logs(folder.path()), ElementsAre(newer, older));
}

} // namespace
} // namespace zorv::app
