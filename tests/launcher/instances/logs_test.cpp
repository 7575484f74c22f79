#include "launcher/instances/instance_logs.h"

#include "../configuration_fixture.h"
#include "launcher/instances/instance.h"
#include "platform/file_system.h"
#include "support/base/archive_builder.h"
#include "support/platform/eventually.h"
#include "support/platform/resident_peak.h"

namespace zorv::launcher {
namespace {

using test::failure_of;
using testing::ElementsAre;
using testing::IsEmpty;

class InstanceLogs : public ConfigurationFixture {
protected:
    std::vector<std::string> list() { return list_instance_logs(instance, plugins, output.job()); }
    std::string read(const std::string& id) { return read_instance_log(instance, id, plugins, output.job()); }

    Instance instance{.id = "main", .game_dir = profile.root() / "game"};
    const fs::path logs = *instance.game_dir / "logs";
};

TEST_F(InstanceLogs, AreTheCurrentLogAndThenTheArchivesOldestFirst) {
    EXPECT_THAT(list(), IsEmpty());
    write_file(logs / "b.log.gz", test::make_gzip("caf\xe9"));
    // The clock of a file system ticks coarsely.
    ASSERT_TRUE(test::eventually([&] {
        write_file(logs / "a.log.gz", "plain");
        return platform::creation_time(logs / "a.log.gz") != platform::creation_time(logs / "b.log.gz");
    })) << "The file system gave two files made apart the same creation time";
    write_file(logs / "latest.log", "now");
    create_folders(logs / "folder.log.gz");
    write_file(*instance.game_dir / "options.txt", "");

    EXPECT_THAT(list(), ElementsAre("latest.log", "b.log.gz", "a.log.gz"));
    EXPECT_EQ(read("latest.log"), "now");
    EXPECT_EQ(read("b.log.gz"), "caf\uFFFD");
    EXPECT_THAT(failure_of([&] { read("a.log.gz"); }), testing::StartsWith("Failed to read archived log: "));
    EXPECT_EQ(failure_of([&] { read("folder.log.gz"); }), "Log is not a file");
    EXPECT_ANY_THROW(read("../options.txt"));
}

// Read whole, it would be held beside what it inflates to.
TEST_F(InstanceLogs, AnArchivedLogPastTheBoundIsRefusedHoldingNoMoreThanTheBound) {
    constexpr std::int64_t mebibyte = 1 << 20;
    create_folders(logs);
    test::write_gzip_file(logs / "huge.log.gz", std::string(mebibyte, 'x'), 300);
    const test::ResidentPeak peak;
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    EXPECT_EQ(
        failure_of([&] { read("huge.log.gz"); }),
        "Failed to read archived log: The contents inflate past 256 MiB, far more than any real file, and "
        "were refused");
    EXPECT_LT(peak.most(), 272 * mebibyte);
}

TEST_F(InstanceLogs, OfferTheCurrentLogOnlyWhenItIsAFile) {
    create_folders(logs / "latest.log");
    write_file(logs / "old.log.gz", "");
    EXPECT_THAT(list(), ElementsAre("old.log.gz"));
}

TEST_F(InstanceLogs, ComeFromTheLoggingPluginWhenThereIsOne) {
    instance.config.custom_logging_plugin = "logger";
    EXPECT_EQ(failure_of([&] { list(); }), "Plugin hook failed: No plugin found that matched the given ID");

    test::StandInPlugin{paths, "logger"}.constant("get_instance_logs", R"(["z", "a"])");
    load_plugins();
    EXPECT_THAT(list(), ElementsAre("z", "a"));
    EXPECT_EQ(read("z"), "");
}

} // namespace
} // namespace zorv::launcher
