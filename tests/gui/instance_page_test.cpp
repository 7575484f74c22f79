/*
 * Drives the page of one instance in the launcher's window: tests click, type and press keys by
 * item name, then read back properties, toasts and files. The fixture writes a config with the
 * instance `sky` first; a test then puts its own files on disk, calls `open`, and works through
 * the fixture's helpers. What the game and the page do comes some time after the click that causes
 * it, so most steps wait for something shown, and plain checks stand where an earlier wait has
 * settled the matter.
 */
#include "app/ops/launch.h"
#include "base/archive.h"
#include "base/digest.h"
#include "base/files.h"
#include "platform/file.h"
#include "support/base/archive_builder.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_plugin.h"

#include <QAbstractItemModel>
#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

class InstancePage : public testing::Test {
protected:
    InstancePage() {
        // `sky` has no name of its own: it takes "Sky Islands" from the template `named`, and the
        // first test waits for that title.
        ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
            "templates": {"named": {"name": "Sky Islands", "icon": "builtin:/icons/minecraft.png"}},
            "instances": {"sky": {"type": "client", "version": "9.1", "from": "named"}}})");
        ui.microsoft.store_login(ui.paths(), "me");
    }

    // The id need not exist: one test passes `gone` to see what the page says then.
    void open(const std::string& id = "sky") {
        ui.open();
        ui.front().navigate(route::Instance{id});
    }

    // Some menus may stay open after a choice. Escape is pressed only while a popover shows, as it
    // would otherwise reach whatever lies beneath.
    void choose(const QString& menu, const QString& option) {
        ui.click(menu);
        ui.click("popover > " + option);
        if (ui.shows("popover"))
            ui.press(Qt::Key_Escape);
    }

    // Goes by the page's Kill button, not by the process, so on return the page itself has caught
    // up with the start or the end.
    void wait_for_running(bool running) {
        test::wait_until([&] { return ui.shows("page > Kill") == running; });
    }

    // Returns once the question is answered, which can be before the game has ended; callers
    // follow it with `wait_for_running(false)` where that matters.
    void kill() {
        ui.click("page > Kill");
        ui.click("killQuestion > Kill now");
    }

    // Looks from the first row for one row whose whole text is `line`: "ready" does not match a
    // longer line that contains it.
    bool console_has(const QString& line) {
        const auto& lines = *ui.property("consoleLines", "model").value<QAbstractItemModel*>();
        return !lines.match(lines.index(0, 0), Qt::UserRole, line, 1, Qt::MatchExactly).empty();
    }

    void wait_for_line(const QString& line) {
        test::wait_until([&] { return console_has(line); }, [&] { return "the line " + line; });
    }

    test::TestApp ui;
    // Built from `ui`, so it must stay declared after it. Tests write worlds, logs and screenshots
    // here for the page to find.
    const fs::path game_folder = ui.paths().data / "instances" / "sky" / ".minecraft";
};

TEST_F(InstancePage, KillStandsApartWhileTheConsoleFollowsTheGameAndDeliversInput) {
    open();
    ui.wait_for("page > Sky Islands");
    ui.click("instanceTabs > Console");
    ui.wait_for("No output available");

    // The second round starts while the console still holds the first run's lines, which must give
    // way to the new run's.
    for (const QString greeting : {"hello", "again"}) {
        ui.click("page > Launch");
        wait_for_running(true);
        // In the second round the old run's "ready" may still be shown, so that line alone proves
        // nothing; only when "echo: hello" is gone does "ready" belong to the new run. In the
        // first round that half holds from the start.
        test::wait_until([&] { return console_has("ready") && !console_has("echo: hello"); });
        ui.fill("consoleInput", greeting);
        ui.press(Qt::Key_Return);
        wait_for_line("echo: " + greeting);
        ui.screenshot("instance-console");

        kill();
        wait_for_running(false);
        // No wait here: the line was seen before the kill and has to outlive the game.
        EXPECT_TRUE(console_has("echo: " + greeting));
        wait_for_line("Killed from the launcher");
    }
}

TEST_F(InstancePage, AnUnconfirmedKillLeavesTheGameRunning) {
    open();
    ui.click("page > Launch");
    wait_for_running(true);
    ui.click("page > Kill");
    ui.wait_for("killQuestion");
    ui.screenshot("instance-kill-question");
    ui.click("killQuestion > Keep playing");
    ui.wait_until_gone("killQuestion");
    // That nothing happens cannot be waited for, so the page settles first, and then the back end
    // is asked for the running games instead of trusting the button.
    ui.settle();
    EXPECT_FALSE(ui.perform(app::FetchRunningInstances{}).empty());
    // The game is meant to be alive at this point, so the test has to end it itself.
    ui.perform(app::KillInstance{"sky"});
}

TEST_F(InstancePage, TheTabsMoveWithTheArrowKeysAsTabBarsDo) {
    open();
    ui.click("instanceTabs > Info");
    // An arrow key has to move both the focus and the chosen tab, so each step checks the two
    // together.
    const auto expect_current = [&](const QString& tab) {
        EXPECT_EQ(ui.focused(), tab);
        EXPECT_TRUE(ui.property("instanceTabs > " + tab, "current").toBool()) << tab.toStdString();
    };
    ui.press(Qt::Key_Right);
    expect_current("Content");
    ui.press(Qt::Key_Right);
    expect_current("Console");
    ui.wait_for("No output available");
    // The order is Info, Content, Console: Right on the last tab wraps to the first, and Left on
    // the first wraps back to the last.
    ui.press(Qt::Key_Right);
    expect_current("Info");
    ui.press(Qt::Key_Left);
    expect_current("Console");
}

TEST_F(InstancePage, SaysLaunchedWhileTheGameRunsAndOffersTheLogOfOneThatFailed) {
    // An older run's log lies there from the start, so a notice of failure that quoted
    // `latest.log` blindly would show the wrong words.
    write_file(game_folder / "logs" / "latest.log", "an earlier run's words");
    open();
    ui.click("instanceTabs > Console");
    const QString failed = "Instance sky stopped with exit code 3";
    const auto launch = [&] {
        // Toasts of earlier launches still count, so a search for the text would succeed at once.
        // The third launch, for one, starts from 2 and waits for 3.
        const auto launched = ui.toasts().count("Launched!");
        ui.click("page > Launch");
        wait_for_running(true);
        test::wait_until([&] { return ui.toasts().count("Launched!") == launched + 1; });
        wait_for_line("ready");
    };
    // Waiting for the echo makes sure that the game has read the line before the test goes on.
    const auto say = [&](const QString& line) {
        ui.fill("consoleInput", line);
        ui.press(Qt::Key_Return);
        wait_for_line("echo: " + line);
    };
    // A game that the player ends, or that ends well, has not failed.
    for (const QString ending : {"kill", "exit", "exit 3"}) {
        launch();
        if (ending == "kill") {
            kill();
        } else {
            if (ending == "exit 3") {
                // Makes the game write these words to its own log, by which the archived log is
                // known further down.
                say("log the failed run's own words");
                // Once the game has ended, any look at the running games may remove its output file.
                for (const auto& file : fs::directory_iterator{ui.paths().stdio})
                    if (file.path().filename().string().starts_with("stdout")) {
                        // The error code keeps a refused deletion from throwing, as some systems
                        // do not let go of a file in use. Where it succeeds, the file can no
                        // longer be found by name when the game ends.
                        std::error_code kept_on_some_systems;
                        fs::remove(file.path(), kept_on_some_systems);
                    }
            }
            // The ending is also the text typed: "exit" ends the game well, "exit 3" with exit
            // code 3.
            ui.fill("consoleInput", ending);
            ui.press(Qt::Key_Return);
        }
        wait_for_running(false);
    }
    // Its last words tell why, and may be gone from the log, which can be an older run's.
    EXPECT_TRUE(
        ui.wait_for_toast(failed).endsWith("ready\necho: log the failed run's own words\necho: exit 3"));
    // Three launches gave three toasts, but only "exit 3" gave a failure: the kill and the plain
    // exit must add none.
    EXPECT_EQ(ui.toasts().count("Launched!"), 3);
    EXPECT_EQ(ui.toasts().filter("stopped with exit code").size(), 1);
    ui.screenshot("game-failed");

    // The next start archives the failed run's log, and its entry opens it there, not the newer run's.
    launch();
    // Gives the newer run a log with other words, so that opening the wrong one would be noticed.
    say("log a later run's words");
    ui.fill("consoleInput", "exit");
    ui.press(Qt::Key_Return);
    wait_for_running(false);
    // Leaves the instance's page, so that the entry has to lead back to it as well as choose the
    // log.
    ui.front().viewHome();
    ui.click("bell");
    ui.click("notifications > Open log");
    // The ending only shows that some archive is chosen; the line awaited next shows that it is
    // the failed run's.
    test::wait_until(
        [&] { return ui.property("instanceConsole", "selectedLog").toString().endsWith(".log.gz"); });
    wait_for_line("the failed run's own words");
    EXPECT_FALSE(ui.shows("Open log"));
    // The archive's name is not known beforehand, so it is taken from the console while that log
    // is still the chosen one.
    const auto archive =
        game_folder / "logs" / ui.property("instanceConsole", "selectedLog").toString().toStdString();

    // A run that wrote none, and one whose log has since been removed, say so.
    if (ui.shows("notifications"))
        ui.click("bell");
    ui.wait_until_gone("notifications");
    // Sent straight to the page without a run: the empty optional stands for a run that left no
    // log.
    ui.back().events.send(app::event::GameFailed{"sky", 3, "", std::nullopt});
    ui.click("toasts > Open log");
    ui.wait_for_toast("That run of sky wrote no log");
    // The next failure's entry is the only one to offer its log.
    ui.wait_until_gone("toasts > Open log");
    // A log is named by the digest of its unpacked text, which stays the same when the log is
    // compressed and renamed. The digest has to be taken before the archive is removed; after that
    // the button finds no log that matches.
    ui.back().events.send(app::event::GameFailed{
        "sky", 3, "", hex_digest(DigestKind::Sha256, decompress_gzip(read_file(archive)))});
    remove_path(archive);
    ui.click("toasts > Open log");
    ui.wait_for_toast("The log of that run of sky is gone");
}

TEST_F(InstancePage, TheLogPickerNamesALogThatIsThereAndANewRunsOutput) {
    write_file(game_folder / "logs" / "latest.log", "an earlier run's words");
    open();
    ui.click("instanceTabs > Console");
    choose("logPicker", "latest.log");
    wait_for_line("an earlier run's words");

    // A new run is what the player launched to see; its start archives the log that was chosen.
    ui.click("page > Launch");
    wait_for_running(true);
    // An empty `selectedLog` means the current output, which the picker shows as "Current Output".
    test::wait_until([&] { return ui.property("instanceConsole", "selectedLog").toString().isEmpty(); });
    wait_for_line("ready");
    EXPECT_EQ(ui.property("logPicker", "text"), "Current Output");
    kill();
    wait_for_running(false);
    EXPECT_EQ(ui.property("logPicker", "text"), "Current Output");

    // A chosen log that goes is no longer named. The list of logs comes after the game's end.
    QStringList logs;
    const auto is_archived = [](const QString& name) { return name.endsWith(".gz"); };
    // The list is kept in `logs` as the condition reads it, so the search below runs on the very
    // list that held an archive.
    test::wait_until([&] {
        logs = ui.property("instanceConsole", "logNames").toStringList();
        return std::ranges::any_of(logs, is_archived);
    });
    const auto archived = std::ranges::find_if(logs, is_archived);
    ASSERT_NE(archived, logs.end()) << logs.join(", ").toStdString();
    choose("logPicker", *archived);
    wait_for_line("an earlier run's words");
    remove_path(game_folder / "logs" / archived->toStdString());
    // Has the page look again as it does when a game starts or ends, without running one.
    ui.back().invalidate(app::InvalidateTarget::RunningInstances);
    test::wait_until([&] { return ui.property("logPicker", "text") == "Current Output"; });
    ui.screenshot("log-picker-after-removal");
}

// Logs come and go while no game starts or ends, as the player or a clean-up removes them: the picker lists
// them again each time it opens, and a chosen log that went is no longer named.
TEST_F(InstancePage, TheLogPickerListsTheLogsAgainAsItOpens) {
    write_file(game_folder / "logs" / "2026-01-01-1.log.gz", test::make_gzip("the first day"));
    open();
    ui.click("instanceTabs > Console");
    choose("logPicker", "2026-01-01-1.log.gz");
    wait_for_line("the first day");
    remove_path(game_folder / "logs" / "2026-01-01-1.log.gz");
    write_file(game_folder / "logs" / "2026-01-02-1.log.gz", test::make_gzip("the second day"));
    // Opened by hand and not with `choose`, as the list has to be looked at while it is open.
    ui.click("logPicker");
    // The new log is awaited first: until it appears the popover may still show the old list, and
    // the check below would fail too early.
    ui.wait_for("popover > 2026-01-02-1.log.gz");
    EXPECT_FALSE(ui.shows("popover > 2026-01-01-1.log.gz"));
    ui.press(Qt::Key_Escape);
    test::wait_until([&] { return ui.property("logPicker", "text") == "Current Output"; });
}

TEST_F(InstancePage, TheConsoleShowsStoredLogsAndWhyOneCannotBeRead) {
    // The byte 0xff is never valid in UTF-8; it must not keep the lines after it from being shown.
    write_file(game_folder / "logs" / "2026-01-01-1.log.gz", test::make_gzip("first \xff line\nlast line"));
    // Named as an archive but holding plain text, so unpacking it fails.
    write_file(game_folder / "logs" / "2026-01-02-1.log.gz", "not compressed");
    open();
    ui.click("instanceTabs > Console");
    choose("logPicker", "2026-01-01-1.log.gz");
    wait_for_line("last line");

    choose("logPicker", "2026-01-02-1.log.gz");
    test::wait_until([&] { return ui.property("instanceConsole", "error") != ""; });
    ui.wait_for("No output available");
    ui.screenshot("instance-log-error");

    // Going back to the current output has to clear both the error and the stored log's lines.
    choose("logPicker", "Current Output");
    EXPECT_EQ(ui.property("instanceConsole", "error"), "");
    EXPECT_FALSE(console_has("last line"));
}

TEST_F(InstancePage, ALogTooLongToShowWholeShowsItsEndUnderALineThatSaysSo) {
    create_folders(game_folder / "logs");
    {
        // A line is 1023 letters and a newline, 1024 bytes, so 1024 of them make a mebibyte.
        // Written 65 times, with 14 bytes of last line, the log counts as 65.0 MB, one more than
        // the 64.0 MB shown. The block closes the file before the page reads it.
        platform::File log{game_folder / "logs" / "latest.log", platform::OpenMode::Truncate};
        const std::string line = std::string(1023, 'x') + "\n";
        std::string mebibyte;
        while (mebibyte.size() < 1024 * 1024)
            mebibyte += line;
        for (int written = 0; written < 65; ++written)
            log.write(mebibyte);
        log.write("the last line\n");
    }
    open();
    ui.click("instanceTabs > Console");
    choose("logPicker", "latest.log");
    wait_for_line("This log is 65.0 MB, too long to show whole: here are its last 64.0 MB");
    wait_for_line("the last line");
}

TEST_F(InstancePage, ListsWorldsAndScreenshotsAndStartsTheGameInAWorld) {
    // Neither world is whole: one has an unreadable icon and no `level.dat`, the other an empty
    // `level.dat` and no icon. Both are listed, hence the 2.
    write_file(game_folder / "saves" / "server:Home" / "icon.png", "broken");
    write_file(game_folder / "saves" / "Caves" / "level.dat", "");
    open();
    ui.wait_for("Worlds > 2");
    ui.wait_for("No screenshots yet");

    // The view looks again whenever a game starts or ends.
    write_file(game_folder / "screenshots" / "one.png", "");
    // Playing a world starts the game, which brings the page to find the screenshot written after
    // it opened.
    ui.click("server:Home > Play this world");
    ui.wait_for("Screenshots > Picture 1");
    ui.click("instanceTabs > Console");
    // The world's name follows its option on the command line, so once it is shown the option can
    // be checked without a wait.
    wait_for_line("argument: server:Home");
    EXPECT_TRUE(console_has("argument: --quickPlaySingleplayer"));
    ui.perform(app::KillInstance{"sky"});
}

TEST_F(InstancePage, OffersOnlyWhatTheProvidingPluginAllowsAndRunsPluginButtonsOnTheInstance) {
    // The plugin's answers are set before the page opens, as `given` exists only through them.
    test::StandInPlugin plugin{ui.paths(), "giver"};
    plugin.constant("add_instances", R"({"given": {"type": "client", "version": "9.1", "name": "Given"}})")
        .recording("custom_action")
        .constant("add_dropdown_buttons", R"([{"plugin": "giver", "text": "Back Up", "icon": "download",
            "location": "instance_more_options", "action": "backup"}])");
    open("given");
    ui.wait_for("page > Given");
    EXPECT_FALSE(ui.shows("page > Configure"));
    ui.click("moreMenu");
    ui.click("popover > Back Up");
    EXPECT_FALSE(ui.shows("popover > Delete"));
    test::wait_until([&] { return !plugin.calls("custom_action").empty(); });
    // The button's action has to reach the plugin with the id of the instance whose page it was
    // clicked on.
    EXPECT_EQ(*plugin.calls("custom_action")[0].find("related_id"), "given");

    // `sky` comes from the user's own config, so here both Configure and Delete are offered.
    // `std::get` throws if another dialog is open.
    ui.front().navigate(route::Instance{"sky"});
    ui.click("page > Configure");
    EXPECT_EQ(std::get<modal::Config>(ui.front().modal()).target, app::ConfigTarget{"sky"});
    ui.front().closeModal();
    ui.click("moreMenu");
    ui.click("popover > Delete");
    EXPECT_EQ(std::get<modal::DeleteInstance>(ui.front().modal()).id, "sky");
}

TEST_F(InstancePage, AnUnknownInstanceSaysSoAndItsActionsFailOnTheirOwn) {
    open("gone");
    ui.wait_for("page > Instance 'gone' does not exist");
    // The page stays usable for an id without an instance: the action reports its own failure in a
    // toast.
    ui.click("page > Update");
    ui.wait_for_toast("Failed to update instance gone");
    ui.screenshot("instance-unknown");
}

} // namespace
} // namespace zorv::gui
