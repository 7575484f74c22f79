#include "app/ops/logs.h"

#include "app/game_output.h"
#include "app/log_files.h"
#include "app/logger.h"
#include "base/files.h"
#include "support/app/attended_app.h"
#include "support/app/live_news.h"
#include "support/base/failure_of.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"
#include "support/platform/full_disk.h"
#include "support/platform/links.h"
#include "support/platform/open_file_replacement.h"
#include "support/platform/temporary_folder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <atomic>

namespace zorv::app {
namespace {

using testing::HasSubstr;

/// This test program, registered as the running game of instance "i", whose output is stdout_1.
launcher::RunningInstanceEntry register_game(test::AttendedApp& app) {
    launcher::RunningInstanceEntry game{.pid = platform::current_process_id(),
                                        .instance_id = "i",
                                        .is_java = false,
                                        .stdout_file = "stdout_1"};
    launcher::register_running_instance(game, app.paths(), app.output);
    return game;
}

TEST(LiveOutput, HasTheLastWordsOfAGameWhoseFileIsGone) {
    test::AttendedApp app;
    const auto path = app.paths().stdio / "stdout_1";
    write_file(path, "hello");
    const auto game = register_game(app);
    const auto known = app.perform(FetchInstanceOutput{"i"});
    EXPECT_EQ(test::news_of(known), "hello");

    platform::File{path, platform::OpenMode::Append}.write(", crash");
    launcher::unregister_running_instance(game, app.paths(), app.output);
    remove_path(path);
    const auto last = app.perform(FetchInstanceOutput{"i", known});
    EXPECT_EQ(test::news_of(last), ", crash");
    EXPECT_FALSE(last.restarted);
}

// Each look reads only what came after the one before, unless the file has been cut short meanwhile.
TEST(LiveOutput, HandsOverOnlyWhatIsNew) {
    test::AttendedApp app;
    const auto path = app.paths().stdio / "stdout_1";
    write_file(path, "one\n");
    register_game(app);
    auto known = app.perform(FetchInstanceOutput{"i"});
    EXPECT_TRUE(known.restarted);

    // A look that waits is woken by the running games' own loop, which reads the news for it.
    test::Background waiting{"the look that waits for news", [&] {
                                 return app.perform(FetchInstanceOutput{"i", known});
                             }};
    platform::File{path, platform::OpenMode::Append}.write("two\n");
    known = waiting.get();
    EXPECT_EQ(test::news_of(known), "two\n");
    EXPECT_EQ(known.text.size(), 8U);

    platform::File{path, platform::OpenMode::Truncate}.write("new");
    known = app.perform(FetchInstanceOutput{"i", known});
    EXPECT_EQ(test::news_of(known), "new");
    EXPECT_TRUE(known.restarted);
}

// While this process follows a game, its follower alone reads the file, and the looks get its pieces.
TEST(LiveOutput, OfAFollowedGameComesFromItsFollowerAlone) {
    test::AttendedApp app;
    const auto path = app.paths().stdio / "stdout_1";
    write_file(path, "early\n");
    const auto game = register_game(app);
    auto known = app.perform(FetchInstanceOutput{"i"});
    ASSERT_EQ(test::news_of(known), "early\n");

    // The follower starts at the beginning, and what a look has read already is not handed over again.
    auto sink = app.back().instances.follow_output(game);
    platform::File{path, platform::OpenMode::Append}.write("on disk, for the follower\n");
    test::Background waiting{"the look that the follower answers", [&] {
                                 return app.perform(FetchInstanceOutput{"i", known});
                             }};
    sink("early\nla", false);
    known = waiting.get();
    EXPECT_EQ(test::news_of(known), "la");
    EXPECT_FALSE(known.restarted);

    sink("te\n", false);
    known = app.perform(FetchInstanceOutput{"i", known});
    EXPECT_EQ(test::news_of(known), "te\n");
    EXPECT_EQ(known.text.size(), 11U);

    sink({}, true);
    sink("again", false);
    known = app.perform(FetchInstanceOutput{"i", known});
    EXPECT_EQ(test::news_of(known), "again");
    EXPECT_TRUE(known.restarted);
}

// Cut short twice before its follower has looked again: what is read of the file stays within it.
TEST(LiveOutput, OfAFollowedGameCutShortBeforeItsFollowerSeesItIsLeftToTheFollower) {
    const test::TemporaryFolder folder;
    const auto path = folder.path() / "stdout_1";
    write_file(path, "0123456789");
    GameOutput output{"stdout_1", [] {}};
    output.follow();
    output.add("0123456789", false);
    output.watch(1);
    fs::resize_file(path, 5);
    output.read(path);
    fs::resize_file(path, 2);
    EXPECT_NO_THROW(output.read(path));

    output.add({}, true);
    output.add("01", false);
    const auto news = output.news_since({});
    ASSERT_TRUE(news);
    EXPECT_EQ(test::news_of(*news), "01");
}

// The looks are of the one text that the output keeps, not copies of it: each reads the bytes that the first
// read, and only as far as it was taken, while the follower goes on writing beside them on its own thread.
TEST(LiveOutput, LooksShareTheOneTextThatTheFollowerGoesOnWriting) {
    GameOutput output{"stdout_1", [] {}};
    output.follow();
    output.watch(1);
    // Small pieces that cut lines in two, and large ones that fill blocks past their ends.
    std::vector<std::string> pieces;
    std::string all;
    for (int piece = 0; piece < 400; ++piece) {
        std::string text;
        for (int line = 0; line < (piece % 50 == 7 ? 40'000 : 100); ++line)
            text += "line " + std::to_string(all.size() + text.size()) + '\n';
        pieces.push_back(text.substr(0, text.size() - 3));
        all += pieces.back();
        pieces.push_back(text.substr(text.size() - 3));
        all += pieces.back();
    }
    // Halfway, the follower waits for a look at what it wrote, so that looks are taken while it writes.
    const auto half = pieces.size() / 2;
    std::size_t half_size = 0;
    for (std::size_t piece = 0; piece < half; ++piece)
        half_size += pieces[piece].size();
    std::atomic<bool> half_seen = false;
    test::Background follower{"the follower", [&] {
                                  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
                                      if (piece == half &&
                                          !test::eventually([&] { return half_seen.load(); }))
                                          return;
                                      output.add(pieces[piece], false);
                                  }
                              }};

    std::vector<LiveOutput> looks;
    ASSERT_TRUE(test::eventually([&] {
        if (auto look = output.news_since(looks.empty() ? LiveOutput{} : looks.back()))
            looks.push_back(*std::move(look));
        if (!looks.empty() && looks.back().text.size() >= half_size)
            half_seen = true;
        return !looks.empty() && looks.back().text.size() == all.size();
    }));
    follower.get();
    ASSERT_GE(looks.size(), 2U);
    for (const auto& look : looks) {
        if (look.text.size() > 0) {
            EXPECT_EQ(look.text.line_from(0).data(), looks.back().text.line_from(0).data());
        }
        EXPECT_EQ(test::news_of({.text = look.text}), all.substr(0, look.text.size()));
    }
}

TEST(LiveOutput, AWaitingLookEndsAtOnceWhenCancelled) {
    test::AttendedApp app;
    write_file(app.paths().stdio / "stdout_1", "hello");
    launcher::register_running_instance({.pid = platform::current_process_id(),
                                         .instance_id = "i",
                                         .is_java = false,
                                         .stdout_file = "stdout_1"},
                                        app.paths(),
                                        app.output);
    const auto known = app.perform(FetchInstanceOutput{"i"});
    test::Background waiting{"the cancelled look", [&](const std::stop_token& stop) {
                                 return app.back().instances.await_output("i", known, stop);
                             }};
    waiting.request_stop();
    EXPECT_EQ(test::failure_of([&] { waiting.get(); }), Error::cancellation().one_line());
}

TEST(Logs, TheCurrentOneIsThisRunsEvenWhenAnotherLauncherStartedLater) {
    test::AttendedApp app;
    app.back().logger.log(TextKind::Simple, "Ours", MessageLevel::Important);
    const auto& ours = app.back().logger.run_log();
    ASSERT_TRUE(test::eventually([&] { return read_file(ours).find("Ours") != std::string::npos; }));
    const auto theirs = app.paths().gui_logs / "log-9999999999.txt";
    write_file(theirs, "Theirs");
    ASSERT_EQ(list_gui_logs(app.paths().logs).front(), theirs);

    EXPECT_THAT(app.perform(FetchGlobalLog{}).text, HasSubstr("Ours"));
    EXPECT_EQ(app.perform(FetchGlobalLog{"log-9999999999.txt"}).text, "Theirs");
}

TEST(Logs, AFailureThatWorkWentOnWithoutIsInTheLogAtDebugLevel) {
    test::AttendedApp app;
    const auto& log = app.back().logger.run_log();
    ignore_failure("the test drops it", [] { fail("Disk on fire"); });
    EXPECT_TRUE(test::eventually([&] {
        return read_file(log).find("[debug] Went on past a failure, as the test drops it: Disk on fire") !=
               std::string::npos;
    }));
}

// Each write that a full disk refuses would be a failure to log, and so one more line to write.
TEST(Logs, AFullDiskLeavesTheWriterOfTheLogAtRestAndFreeToEnd) {
    const test::TemporaryFolder logs;
    auto logger = std::make_unique<Logger>(logs.path());
    // Forwarded to the log as the program does, up to a point past which the writer would go on for ever.
    int dropped = 0;
    const DroppedFailureLog forwarded{[&dropped, to = logger.get()](std::string text) {
        if (++dropped <= 100)
            to->record({MessageContents::text(TextKind::Simple, std::move(text)), MessageLevel::Debug});
    }};
    {
        const test::FullDisk full;
        if (!full.in_force())
            GTEST_SKIP() << "This system cannot make a disk look full";
        logger->record({MessageContents::text(TextKind::Simple, "lost"), MessageLevel::Important});
        logger.reset();
    }
    EXPECT_EQ(dropped, 0);
}

// Swapped for a link once the first old log is to go, the folder of the logs still is where the rest go from.
TEST(Logs, OldOnesAreRemovedOnlyFromTheFolderThatWasListed) {
    const test::TemporaryFolder logs;
    const test::TemporaryFolder outside;
    std::vector<std::string> names;
    for (int number = 10; number < 27; ++number) {
        names.push_back(fmt::format("log-{}.txt", number));
        write_file(logs / "gui" / names.back(), "ours");
        write_file(outside / names.back(), "theirs");
    }
    if (!test::try_link_folder(outside.path(), logs / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    bool is_opened = false;
    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (is_opened && !std::exchange(is_swapped, true)) {
            fs::rename(logs / "gui", logs / "moved");
            test::try_link_folder(outside.path(), logs / "gui");
        }
        is_opened = is_opened || (step == platform::FolderStep::Open && path == logs / "gui");
    }};
    const Logger logger{logs.path()};
    EXPECT_TRUE(is_swapped);
    EXPECT_THAT(test::files_below(outside.path()), testing::IsSupersetOf(names));
    EXPECT_THAT(test::files_below(logs / "moved"), testing::SizeIs(15));
}

bool holds(const fs::path& path, std::string_view text) {
    return read_file(path).find(text) != std::string::npos;
}

// Programs often start within one second of each other: the window, then a launch from a shortcut.
TEST(Logs, EachProgramKeepsItsOwnFileAndLatestShowsTheNewest) {
    const test::TemporaryFolder logs;
    const auto latest = logs / "gui/latest.txt";
    auto window = std::make_unique<Logger>(logs.path());
    window->record({MessageContents::text(TextKind::Simple, "window before"), MessageLevel::Important});
    ASSERT_TRUE(test::eventually([&] { return holds(latest, "window before"); }));
    const auto window_log = window->run_log();
    {
        Logger launch{logs.path()};
        EXPECT_NE(launch.run_log(), window_log);
        launch.record({MessageContents::text(TextKind::Simple, "launch"), MessageLevel::Important});
        window->record({MessageContents::text(TextKind::Simple, "window after"), MessageLevel::Important});
        ASSERT_TRUE(test::eventually(
            [&] { return holds(launch.run_log(), "launch") && holds(window_log, "window after"); }));
        EXPECT_FALSE(holds(window_log, "launch"));
        EXPECT_TRUE(holds(window_log, "window before"));
        ZORV_SKIP_UNLESS_OPEN_FILES_CAN_BE_REPLACED();
        EXPECT_TRUE(holds(latest, "launch"));
        EXPECT_FALSE(holds(latest, "window"));
    }
    // The older program ending leaves the newest in place.
    window.reset();
    EXPECT_TRUE(holds(latest, "launch"));
    EXPECT_FALSE(holds(latest, "window"));
    EXPECT_EQ(list_gui_logs(logs.path()).size(), 2);
}

} // namespace
} // namespace zorv::app
