#include "app/ops/new_instance.h"

#include "support/platform/links.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

// The instances folder swapped for a link while an import fills a new instance: the failed import's folder
// goes from the folder that was opened, and what the link leads to stays.
TEST(NewInstanceFolder, OfAFailedImportGoesOnlyFromTheInstancesFolderItWasMadeIn) {
    const test::TemporaryFolder data;
    const test::TemporaryFolder outside;
    write_file(outside / "new/options.txt", "theirs");
    if (!test::try_link_folder(outside.path(), data / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    const auto fill = [&] {
        write_file(data / "instances/new/options.txt", "ours");
        fs::rename(data / "instances", data / "moved");
        test::try_link_folder(outside.path(), data / "instances");
        fail("The archive is cut short");
    };
    EXPECT_THROW(filling_new_instance_folder(data.path(), "new", fill), Error);
    EXPECT_THAT(test::files_below(outside.path()), testing::ElementsAre("new/options.txt"));
    EXPECT_EQ(read_file(outside / "new/options.txt"), "theirs");
    EXPECT_FALSE(path_exists(data / "moved/new"));
}

} // namespace
} // namespace zorv::app
