/*
 * Runs small operations through the app and checks what the player gets to see of them: task ends,
 * toasts, questions and log lines. Most tests wrap a lambda in `Doing`, hand it to an
 * `AttendedApp` and then read the events it recorded. `await<Event>(n)` counts from zero, so index
 * 2 waits for the third event of that type, while `all` takes what has come so far and belongs
 * after a wait. The logger tests at the end need no app and write into a throwaway profile.
 */
#include "app/context.h"
#include "app/log_files.h"
#include "base/files.h"
#include "base/parallel.h"
#include "support/app/attended_app.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"
#include "support/platform/open_file_replacement.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const TaskKind update_task{TaskKind::UpdateInstance, "pack"};

// An operation made from a callable: `run` passes on what the callable returns, so `perform` can
// hand a bool or a string to the test. It reports under `update_task`, which lets a test kill it
// by that kind.
template <class Body>
struct Doing {
    Body body;

    auto run(Context& context) const { return body(context); }
    Reporting reporting() const { return {.task = update_task}; }
};

template <class Body>
Doing(Body) -> Doing<Body>;

// Blocks until the question is answered or the job is stopped; accepting it gives true, declining
// it false.
const auto confirm = [](Context& context) {
    return context.output.confirm_package_changes({}, "main", context.job.stop);
};

TEST(Operations, ATaskReportsItsTrueOutcomeOnce) {
    test::AttendedApp app;
    app.perform(Doing{[](Context&) {}});
    app.failure(Doing{[](Context&) { throw Error{"Cause"}.under("Outer"); }});
    // The hour is only an upper bound: the pause takes the job's stop token, so the kill below
    // ends it early.
    start(app.back(), Doing{[](Context& context) { pause_for(std::chrono::hours{1}, context.job.stop); }});
    app.back().tasks.kill(update_task);

    EXPECT_FALSE(app.events.await<event::TaskFinished>(2).succeeded);
    const auto ends = app.events.all<event::TaskFinished>();
    EXPECT_TRUE(ends.size() == 3 && ends[0].succeeded && !ends[1].succeeded);
    // Three tasks ended but two toasts came: the killed one shows no failure.
    EXPECT_THAT(
        app.events.toasts(),
        ElementsAre("Instance updated", "Failed to update instance pack: Outer\n\nCaused by:\n    Cause"));
}

TEST(Operations, TheCauseOfAFailureIsOneSentenceThatNamesWhatFailed) {
    const auto about = [](const Error& error, const char* subject) { return error.about(subject); };
    // Pairs of an error and the sentence expected for it. A single message is all title and leaves
    // an empty sentence, even when it was written for the player. After a subject the message
    // starts in lower case, so "Gone" about "lamp" gives "lamp: gone", while "HTTP status 404"
    // keeps its capitals.
    const std::pair<Error, const char*> cases[]{
        {Error{"Alone"}, ""},
        {Error{"Inner"}.under("Outer"), "Inner"},
        {about(Error{"Checksum for addon file does not match"}, "river-valley").under("Outer"),
         "river-valley: checksum for addon file does not match"},
        {about(Error{"HTTP status 404"}, "lamp"), "lamp: HTTP status 404"},
        // The innermost subject is the most precise.
        {about(about(Error{"Gone"}, "lamp").under("Failed to update"), "sky"), "lamp: gone"},
        // The launcher's own sentence stands above a service's raw line, and the innermost of them wins.
        {Error{"HTTP status 401 for https://xsts.example/authorize"}
             .under_for_player("Xbox Live refused this account")
             .under("Failed to launch instance main"),
         "Xbox Live refused this account"},
        {Error::for_player("Inner words").under("Middle").under_for_player("Outer words").under("Title"),
         "Inner words"},
        {about(Error{"HTTP status 404"}.under_for_player("No such project"), "lamp").under("Outer"),
         "lamp: no such project"},
        {Error::for_player("Alone, for the player"), ""},
    };
    for (const auto& [error, sentence] : cases)
        EXPECT_EQ(cause_sentence(error), sentence) << error.one_line();
}

// The title stands above the error, so an error of one message is still a cause to show under it.
TEST(Operations, AToastedFailureShowsItsInnermostMessageUnderItsTitle) {
    struct Saving {
        std::string why;
        void run(Context&) const { throw Error{why}; }
        Reporting reporting() const { return {.toasts = {.error_title = "Failed to write launcher data"}}; }
    };
    test::AttendedApp app;
    app.failure(Saving{"No space left on device"});
    // The message repeats the title word for word, so an empty cause is expected rather than the
    // same sentence twice.
    app.failure(Saving{"Failed to write launcher data"});
    app.failure(Doing{[](Context&) { throw Error{"Why"}; }});
    app.events.await<event::ErrorToast>(2);
    std::vector<std::string> causes;
    for (const auto& toast : app.events.all<event::ErrorToast>())
        causes.push_back(toast.cause);
    EXPECT_THAT(causes, ElementsAre("No space left on device", "", "Why"));
}

TEST(Operations, AFailingTaskIsLoggedForThePlayerWhetherItToastsOrNot) {
    struct Searching {
        void run(Context&) const { throw Error{"Cause"}.under("Outer"); }
        Reporting reporting() const { return {.task = TaskKind{TaskKind::SearchPackages}}; }
    };
    test::AttendedApp app;
    app.failure(Searching{});
    app.failure(Doing{[](Context&) { throw Error{"Why"}; }});

    const auto log = [&] { return read_file_if_present(app.paths().gui_logs / "latest.txt").value_or(""); };
    // Lines may reach the log after the operation has returned. The wait is for the last
    // operation's line; the checks below read once and rely on the others standing there by then.
    EXPECT_TRUE(test::eventually([&] { return log().find("[info] [ERR] Why\n") != std::string::npos; }));
    EXPECT_THAT(log(), HasSubstr("[debug] [ERR] Query or mutation failed: Outer\n\nCaused by:\n    Cause\n"));
    EXPECT_THAT(log(), HasSubstr("[info] [ERR] Outer\n\nCaused by:\n    Cause\n"));
    EXPECT_THAT(log(), HasSubstr("[debug] [ERR] Query or mutation failed: Why\n"));
    EXPECT_THAT(app.events.toasts(), ElementsAre("Failed to update instance pack: Why"));
}

// Only a fault throws what is not the launcher's own error, so the work never said how it ended.
TEST(Operations, WorkEndedByAFaultEndsItsTaskUnexpectedlyAndFailsToJoin) {
    struct Searching {
        void run(Context&) const { throw std::out_of_range{"map::at"}; }
        Reporting reporting() const {
            return {.task = TaskKind{TaskKind::SearchPackages},
                    .toasts = {.error_title = "Failed to search"}};
        }
    };
    // Throws something that is no `std::exception`, so there is no `what()` to quote and the text
    // becomes "Unknown error". It has no `reporting()` either, hence no task.
    struct Reading {
        int run(Context&) const { throw 42; }
    };
    test::AttendedApp app;
    EXPECT_EQ(app.failure(Doing{[](Context&) { throw std::bad_alloc{}; }}), "Failed to join: std::bad_alloc");
    EXPECT_EQ(app.failure(Searching{}), "Failed to join: map::at");
    EXPECT_EQ(app.failure(Reading{}), "Failed to join: Unknown error");

    const auto log = [&] { return read_file_if_present(app.paths().gui_logs / "latest.txt").value_or(""); };
    EXPECT_TRUE(test::eventually([&] {
        return log().find("[info] [ERR] Task Searching packages ended unexpectedly: map::at\n") !=
               std::string::npos;
    }));
    EXPECT_THAT(log(),
                HasSubstr("[info] [ERR] Task Updating instance pack ended unexpectedly: std::bad_alloc\n"));
    EXPECT_THAT(log(), Not(HasSubstr("Query or mutation failed")));
    const auto ends = app.events.all<event::TaskFinished>();
    // Three operations failed but two ends are recorded, because `Reading` belongs to no task.
    EXPECT_TRUE(ends.size() == 2 && !ends[0].succeeded && !ends[1].succeeded);
    // A task's own toasts say nothing of it; an operation's own error toast shows it.
    EXPECT_THAT(app.events.toasts(), ElementsAre("Failed to search: Failed to join: map::at"));
}

// The program's end abandons what still runs, which the player did not ask for.
TEST(Operations, WorkThatTheEndOfTheProgramAbandonsEndsUnexpectedly) {
    const test::ThrowawayProfile profile;
    const Doing waiting{[](Context& context) { pause_for(std::chrono::hours{1}, context.job.stop); }};
    // Stands outside the block because the second callback writes to it while `back` is being
    // destroyed.
    std::string abandoned;
    {
        BackState back{profile.paths(), Attendance::Attended};
        back.start_up();
        std::promise<std::string> cancelled;
        back.tasks.cancel(
            start(back, waiting, [&](auto outcome) { cancelled.set_value(outcome.error->one_line()); }));
        EXPECT_EQ(cancelled.get_future().get(), "Cancelled");
        start(back, waiting, [&](auto outcome) { abandoned = outcome.error->one_line(); });
    }
    EXPECT_EQ(abandoned, "Failed to join: the launcher closed before it finished");
    const auto log = read_file(profile.paths().gui_logs / "latest.txt");
    const std::string line = "[info] [ERR] Task Updating instance pack ended unexpectedly: the launcher "
                             "closed before it finished\n";
    EXPECT_THAT(log, HasSubstr(line));
    // The same position from both ends means the words occur once: the run that was cancelled on
    // request left no such line.
    EXPECT_EQ(log.find("ended unexpectedly"), log.rfind("ended unexpectedly"));
}

TEST(Operations, EachQuestionGetsItsOwnAnswer) {
    test::AttendedApp app;
    test::Background first{"the first operation",
                           [&back = app.back()] { return perform(back, Doing{confirm}); }};
    const auto first_question = app.events.await<event::QuestionAsked>(0).question;
    test::Background second{"the second operation", [&] { return app.perform(Doing{confirm}); }};
    // The later question is answered first, and differently, so an answer that went to the wrong
    // asker would turn both results round.
    app.events.await<event::QuestionAsked>(1).question->accept();
    EXPECT_TRUE(second.get());
    first_question->decline();
    EXPECT_FALSE(first.get());
}

TEST(Operations, AQuestionEndsWithItsTaskAndWithTheProgram) {
    test::AttendedApp app;
    const auto run = start(app.back(), Doing{confirm});
    const auto question = app.events.await<event::QuestionAsked>().question;
    app.back().tasks.cancel(run);
    EXPECT_EQ(app.events.await<event::QuestionClosed>().question, question);
    EXPECT_FALSE(app.events.await<event::TaskFinished>().succeeded);
    EXPECT_THAT(app.events.toasts(), IsEmpty());

    start(app.back(), Doing{confirm});
    // This question stays open as the test ends, which it can do only if taking the app down
    // releases the waiting operation. Awaiting it first makes sure that it was asked.
    app.events.await<event::QuestionAsked>(1);
}

TEST(Operations, OnlyAnAcceptedPasskeyIsRemembered) {
    test::AttendedApp app;
    // Numbers the answers, so the returned passkey tells which question it came from. The first
    // run gets "1" and does not confirm it, the second has to ask again and gets "2", and the
    // third gets the remembered "2"; another question would have given "3".
    int asked = 0;
    app.on_question = [&](Question& question) { question.accept(std::to_string(++asked)); };
    const auto unlock = [&](bool right) {
        return app.perform(Doing{[right](Context& context) {
            auto passkey = context.output.prompt_account_passkey({}, "me", context.job.stop);
            // Its text alone says nothing to the passkey cache.
            context.output.show(TextKind::Success, msg::PasskeyAccepted);
            if (right)
                context.output.passkey_accepted("me");
            return passkey;
        }});
    };
    EXPECT_EQ(unlock(false), "1");
    EXPECT_EQ(unlock(true), "2");
    EXPECT_EQ(unlock(true), "2");
}

TEST(StartUp, ADamagedPluginListReachesThePlayerAndStopsNothing) {
    test::AttendedApp app;
    // Written before the first operation, as plugins are loaded at start-up. The lone brace is
    // cut-short JSON: it costs a toast, but the operation succeeds and the file stays as it was.
    write_file(app.paths().config / "plugins.json", "{");
    app.perform(Doing{[](Context&) {}});
    EXPECT_THAT(app.events.toasts(), ElementsAre(HasSubstr("Failed to load plugins"), "Instance updated"));
    EXPECT_EQ(read_file(app.paths().config / "plugins.json"), "{");
}

TEST(Logger, WritesEveryMessageAndKeepsFifteenEarlierLogs) {
    const test::ThrowawayProfile profile;
    const auto& paths = profile.paths();
    // Twenty earlier logs stand ready; fifteen of them stay, and the new logger's own makes the
    // sixteen counted below.
    for (int i = 0; i < 20; ++i)
        write_file(paths.gui_logs / fmt::format("log-{}.txt", i), "");
    {
        Logger logger{paths.logs};
        logger.log(TextKind::Success, "Saved", MessageLevel::Important);
        logger.log(TextKind::Warning, "Odd", MessageLevel::Trace);
    }
    EXPECT_EQ(list_gui_logs(paths.logs).size(), 16U);
    EXPECT_EQ(read_file(paths.gui_logs / "latest.txt"), "[info] [SUCCESS] Saved.\n[trace] [WARN] Odd\n");
}

TEST(Logger, LeavesLatestToTheNewestOfTwoRunningLaunchers) {
    const test::ThrowawayProfile profile;
    const auto& paths = profile.paths();
    const auto latest = paths.gui_logs / "latest.txt";
    Logger first{paths.logs};
    first.log(TextKind::Simple, "First, before", MessageLevel::Important);
    // The first launcher's line has to be in `latest.txt` before the second starts, or the end of
    // the test would not show that the second took the file over.
    ASSERT_TRUE(test::eventually([&] { return !read_file(latest).empty(); }));
    {
        Logger second{paths.logs};
        second.log(TextKind::Simple, "Second", MessageLevel::Important);
        first.log(TextKind::Simple, "First, after", MessageLevel::Important);
    }
    // The first one's lines still reach its own log.
    EXPECT_TRUE(test::eventually(
        [&] { return read_file(first.run_log()).find("First, after") != std::string::npos; }));
    // Placed after the check of the first launcher's own log, so that check runs on every
    // platform; only the look at `latest.txt` depends on replacing an open file.
    ZORV_SKIP_UNLESS_OPEN_FILES_CAN_BE_REPLACED();
    EXPECT_EQ(read_file(latest), "[info] Second\n");
}

} // namespace
} // namespace zorv::app
