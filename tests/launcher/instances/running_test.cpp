#include "launcher/instances/running.h"

#include "base/damaged_file.h"
#include "base/files.h"
#include "base/parallel.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/links.h"
#include "support/platform/temporary_folder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace zorv::launcher {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

struct RunningGames : testing::Test {
    /// This very process, as if a plugin had started it.
    static RunningInstanceEntry living(std::string id) {
        return {.pid = platform::current_process_id(), .instance_id = std::move(id), .is_java = false};
    }

    test::ThrowawayProfile profile;
    const Paths& paths = profile.paths();
    fs::path file = paths.internal / "running_instances.json";
    test::RecordingOutput output;
};

TEST_F(RunningGames, ThatStartAtOnceAreAllRegistered) {
    const auto start = [&](std::size_t index, const std::stop_token&) {
        register_running_instance(living(std::to_string(index)), paths, output);
    };
    parallel_for({.count = 16, .limit = 16, .work = start}, {});
    EXPECT_THAT(open_running_instances(paths, output), SizeIs(16));
}

// When it started is read by key alone, so that an entry in array form holds the seven fields that it had.
TEST_F(RunningGames, AreReadFromEntriesInArrayFormOfTheirFirstSevenFields) {
    const auto pid = platform::current_process_id();
    write_file(file, fmt::format(R"({{"instances": [[{}, "a", 0, false, null, null, null]]}})", pid));
    EXPECT_THAT(open_running_instances(paths, output), ElementsAre(living("a")));
    EXPECT_THAT(output.lines(), IsEmpty());
    write_file(file, fmt::format(R"({{"instances": [[{}, "a", 0, false, null, null, null, 1]]}})", pid));
    EXPECT_THAT(open_running_instances(paths, output), IsEmpty());
    EXPECT_TRUE(output.has_shown("invalid length 8, expected struct RunningInstanceEntry with 7 elements"));
}

TEST_F(RunningGames, WhoseIdNowBelongsToAnotherProgramAreDroppedWithTheirFilesAndNeverKilled) {
    for (const auto& path : {paths.stdio / "stdout_1", paths.stdio / "stdout_2", paths.internal / "precious"})
        write_file(path, "");
    write_file(file,
               fmt::format(R"({{"instances": [
        {{"pid": {0}, "instance_id": "a", "parent_pid": 1, "stdout_file": "stdout_1", "stdin_file": "../precious"}},
        {{"pid": {0}, "instance_id": "b", "parent_pid": 1, "is_java": false, "user": "me"}}]}})",
                           platform::current_process_id()));

    kill_running_instance({.pid = platform::current_process_id(), .instance_id = "c"}, paths, output);
    const auto games = open_running_instances(paths, output);
    ASSERT_THAT(games, SizeIs(1));
    EXPECT_TRUE(games[0].matches("b", "me"));
    EXPECT_THAT(test::files_below(paths.stdio), ElementsAre("stdout_2"));
    EXPECT_TRUE(path_exists(paths.internal / "precious"));
}

TEST_F(RunningGames, WhoseProcessStartedAtAnotherTimeHaveEndedAndAreNeverKilled) {
    const auto started = platform::find_process(platform::current_process_id())->start_time;
    ASSERT_TRUE(started);
    const auto game = [](std::string id, std::optional<std::uint64_t> start_time) {
        auto entry = living(std::move(id));
        entry.start_time = start_time;
        return entry;
    };
    // One registered before start times were recorded is judged as it was then.
    for (const auto& entry :
         {game("same", started), game("unknown", std::nullopt), game("other", *started + 1)})
        register_running_instance(entry, paths, output);
    EXPECT_THAT(read_file(file), testing::HasSubstr(fmt::format(R"("start_time": {})", *started)));

    ASSERT_THAT(open_running_instances(paths, output),
                ElementsAre(game("same", started), game("unknown", std::nullopt)));
    kill_running_instance(game("other", *started + 1), paths, output);
    EXPECT_THAT(open_running_instances(paths, output), SizeIs(2));
}

TEST_F(RunningGames, ClearAwayTheOldFilesOfThoseThatHaveEndedWhenTheyStart) {
    const auto start = [&](const std::string& id) {
        auto game = living(id);
        game.stdout_file = "stdout_" + id;
        game.stdin_file = "stdin_" + id;
        for (const auto& name : {*game.stdout_file, *game.stdin_file}) {
            write_file(paths.stdio / name, "");
            fs::last_write_time(paths.stdio / name, fs::file_time_type::clock::now() - std::chrono::days{1});
        }
        register_running_instance(game, paths, output);
        return game;
    };
    start("quiet");
    unregister_running_instance(start("ended"), paths, output);
    EXPECT_TRUE(path_exists(paths.stdio / "stdout_ended"));
    write_file(paths.stdio / "stdout_starting", "");

    register_running_instance(living("next"), paths, output);
    EXPECT_THAT(test::files_below(paths.stdio),
                ElementsAre("stdin_quiet", "stdout_quiet", "stdout_starting"));
}

// Swapped for a link once the first file is to go, the folder of the files still is where the rest go from.
TEST_F(RunningGames, TheirOldFilesAreRemovedOnlyFromTheFolderThatWasOpened) {
    const test::TemporaryFolder outside;
    for (const auto* name : {"stdout_1", "stdout_2"})
        for (const auto& file : {outside / name, paths.stdio / name}) {
            write_file(file, "theirs");
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::days{1});
        }
    if (!test::try_link_folder(outside.path(), paths.internal / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    const auto moved = fs::path{paths.stdio} += "-moved";
    bool is_opened = false;
    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (is_opened && !std::exchange(is_swapped, true)) {
            fs::rename(paths.stdio, moved);
            test::try_link_folder(outside.path(), paths.stdio);
        }
        is_opened = is_opened || (step == platform::FolderStep::Open && path == paths.stdio);
    }};
    register_running_instance(living("next"), paths, output);
    EXPECT_TRUE(is_swapped);
    EXPECT_THAT(test::files_below(outside.path()), ElementsAre("stdout_1", "stdout_2"));
    EXPECT_THAT(test::files_below(moved), IsEmpty());
}

// A registry that cannot be read fails a registration as one that could not be opened, not written, and is
// left as it is.
TEST_F(RunningGames, InAFileThatCannotBeReadAreNotJoinedByAnother) {
    create_folders(file / "inside");
    const auto failure = attempt([&] { register_running_instance(living("a"), paths, output); });
    ASSERT_TRUE(failure);
    const std::vector<std::string> outer(failure->chain().begin(), failure->chain().begin() + 3);
    EXPECT_THAT(outer,
                ElementsAre("Failed to open registry of running instances",
                            "Failed to open registry file",
                            "Failed to open file"));
    EXPECT_THAT(failure->player_sentence(), testing::StartsWith(shown_path(file) + " cannot be read ("));
    EXPECT_TRUE(path_exists(file / "inside"));

    EXPECT_THAT(open_running_instances(paths, output), IsEmpty());
    EXPECT_TRUE(
        output.has_shown("Warning: Failed to open registry file\n\nCaused by:\n    0: Failed to open file\n"))
        << testing::PrintToString(output.lines());
}

TEST_F(RunningGames, InAnUnreadableFileAreNoneWhenOpenedAndUnchangedWhenRefreshed) {
    write_file(file, "torn");
    EXPECT_THAT(refresh_running_instances({living("a")}, paths), ElementsAre(living("a")));
    EXPECT_THAT(open_running_instances(paths, output), IsEmpty());
    EXPECT_TRUE(output.has_shown("Warning: Failed to open registry file"));

    register_running_instance(living("b"), paths, output);
    EXPECT_THAT(refresh_running_instances({living("a")}, paths), ElementsAre(living("b")));
}

} // namespace
} // namespace zorv::launcher
