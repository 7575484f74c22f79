#include "launcher/instances/instance_logs.h"

#include "../configuration_fixture.h"
#include "base/text.h"
#include "launcher/instances/instance.h"
#include "platform/file_system.h"
#include "support/base/archive_builder.h"
#include "support/platform/eventually.h"
#include "support/platform/resident_peak.h"

#include <fmt/format.h>

namespace zorv::launcher {
namespace {

using test::failure_of;
using testing::ElementsAre;
using testing::IsEmpty;

class InstanceLogs : public ConfigurationFixture {
protected:
    std::vector<std::string> list() { return list_instance_logs(instance, plugins, output.job()); }
    BoundedText read(const std::string& id, std::uint64_t most = whole_log_bound) {
        return read_instance_log(instance, id, plugins, output.job(), most);
    }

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
    EXPECT_EQ(read("latest.log").text, "now");
    EXPECT_EQ(read("b.log.gz").text, "caf\uFFFD");
    EXPECT_THAT(failure_of([&] { read("a.log.gz"); }), testing::StartsWith("Failed to read archived log: "));
    EXPECT_EQ(failure_of([&] { read("folder.log.gz"); }), "Log is not a file");
    EXPECT_ANY_THROW(read("../options.txt"));
}

// Past the bound, its end tells why the log ran away; a line or a character cut at its start would mislead.
TEST_F(InstanceLogs, PastTheBoundOnlyTheEndIsShownFromALineOrCharacterStart) {
    struct Case {
        std::string contents;
        std::uint64_t most;
        std::string shown;
    };
    const Case cases[] = {
        {"a\nbb\nccc\n", 9, "a\nbb\nccc\n"},
        {"line one\nline two\nline three\n", 16, "line three\n"},
        {"line one\nline two\nline three", 16, "line three"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 5, "\u00e9\u00e9"},
        {"x\n\xff\xfe end", 7, "\uFFFD end"},
        // Each stray byte is shown as three, within the bound all the same.
        {"ab\n\xff\xff\xff\xff", 6, "\uFFFD\uFFFD"},
    };
    create_folders(logs);
    for (const auto& [contents, most, shown] : cases) {
        write_file(logs / "latest.log", contents);
        write_file(logs / "old.log.gz", test::make_gzip(contents));
        for (const auto* id : {"latest.log", "old.log.gz"}) {
            const auto log = read(id, most);
            EXPECT_EQ(log.text, shown) << id << " " << contents;
            EXPECT_EQ(log.size, contents.size()) << id;
            EXPECT_EQ(log.whole, contents.size() <= most) << id;
        }
    }
}

// Read whole, a log of 2 GB would take the machine's memory; a plain one is not even read past its end.
TEST_F(InstanceLogs, ALogOfAnySizeIsHeldWithinTheBound) {
    constexpr std::int64_t mebibyte = 1 << 20;
    constexpr std::uint64_t pieces = 96;
    create_folders(logs);
    // One that is not UTF-8 grows as it is shown, each stray byte taking three.
    for (const std::string_view stray : {"", "\xff\xfe"}) {
        std::string piece;
        for (int line = 0; piece.size() < mebibyte - 64; ++line)
            piece += fmt::format("[12:00:00] [Render thread/INFO]: line {}{}\n", line, stray);
        piece.resize(mebibyte, '\n');
        const auto shown = to_valid_utf8(piece);
        test::write_gzip_file(logs / "huge.log.gz", piece, pieces);
        {
            platform::File plain{logs / "latest.log", platform::OpenMode::Truncate};
            for (std::uint64_t written = 0; written < pieces; ++written)
                plain.write(piece);
        }
        for (const auto* id : {"latest.log", "huge.log.gz"}) {
            const test::ResidentPeak peak;
            const auto log = read(id);
            EXPECT_FALSE(log.whole) << id;
            EXPECT_EQ(log.size, pieces * mebibyte) << id;
            EXPECT_LE(log.text.size(), whole_log_bound) << id;
            EXPECT_GT(log.text.size(), whole_log_bound - mebibyte) << id;
            EXPECT_TRUE(log.text.starts_with("[12:00:00]")) << id;
            EXPECT_TRUE(shown.ends_with(log.text.substr(log.text.size() - 4096))) << id;
            if (peak.in_force()) {
                EXPECT_LT(peak.most(), whole_log_bound + 8 * mebibyte) << id;
            }
        }
    }

    // Nor does a small one take the room of a large one.
    write_file(logs / "small.log.gz", test::make_gzip("one line\n"));
    EXPECT_LT(read("small.log.gz").text.capacity(), 4096U);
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
    EXPECT_EQ(read("z").text, "");

    // What the plugin gives is held to the same bound as the game's own.
    test::StandInPlugin{paths, "logger"}.constant("get_instance_log",
                                                  R"("line one\nline two\n\u00e9 line three")");
    load_plugins();
    const auto log = read("z", 16);
    EXPECT_EQ(log.text, "\u00e9 line three");
    EXPECT_EQ(log.size, 31U);
    EXPECT_FALSE(log.whole);

    // A call that cannot be made says so once, beneath the plugin's name.
    const auto refused = [](std::string_view hook) {
        return fmt::format(
            "Plugin 'logger' failed: Plugin hook failed: Failed to read hook result from file: "
            "Plugin 'logger' may read only files below its folder, not '../{}'",
            hook);
    };
    test::StandInPlugin{paths, "logger"}
        .handler("get_instance_logs", R"({"file": "../get_instance_logs"})")
        .handler("get_instance_log", R"({"file": "../get_instance_log"})");
    load_plugins();
    EXPECT_EQ(failure_of([&] { list(); }), refused("get_instance_logs"));
    EXPECT_EQ(failure_of([&] { read("z"); }), refused("get_instance_log"));
}

} // namespace
} // namespace zorv::launcher
