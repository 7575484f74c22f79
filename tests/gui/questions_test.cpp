#include "app/ops/accounts.h"
#include "app/ops/launch.h"
#include "base/files.h"
#include "support/gui/scripted_task.h"
#include "support/gui/test_app.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/platform/on_windows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using launcher::PackageChange;
using test::ScriptedTask;
using test::TestApp;
using testing::ElementsAre;

/// An update that fails unless the change is confirmed.
ScriptedTask update_with(std::string id, PackageChange change) {
    // The change is moved into the closure because the task runs after this function has returned.
    // A declined question throws, which the tests see as the toast "Failed to update instance"
    // with the id.
    return {std::move(id), [change = std::move(change)](app::GuiOutput& output, const std::stop_token& stop) {
                if (!output.confirm_package_changes({change}, "main", stop))
                    throw Error{"declined"};
            }};
}

ScriptedTask update_adding(std::string id, std::uint16_t count) {
    return update_with(std::move(id), {.kind = PackageChange::Kind::AddedCount, .count = count});
}

// Needs no throw of its own: a cancelled prompt ends the task from within prompt_manual_files, and
// its message is what the toast then reports.
ScriptedTask update_needing(std::vector<ManualFile> files) {
    return {"sky", [files = std::move(files)](app::GuiOutput& output, const std::stop_token& stop) {
                output.prompt_manual_files(files, stop);
            }};
}

TEST(Questions, TwoUpdatesAskingAtOnceGetTheirOwnAnswers) {
    TestApp ui;
    test::StandInModrinth{ui.web}.add({.id = "AAAAAAAA", .title = "Lantern Lights"});
    ui.open();
    ui.backend().run(update_adding("first", 12));
    ui.wait_for("Add 12 packages");
    ui.backend().run(update_with(
        "second",
        {PackageChange::Kind::VersionChanged, PkgRequest::parse("modrinth:AAAAAAAA"), 0, "1.0", "2.0"}));
    // Both tasks have to be open before the first answer is given, or the test would not show that
    // Cancel reaches "first" alone.
    ui.wait_for("2 tasks running");

    ui.click("Cancel");
    ui.wait_for_toast("Failed to update instance first");
    ui.wait_for("Lantern Lights");
    EXPECT_TRUE(ui.shows("2.0"));
    ui.click("Confirm");
    ui.wait_for_toast("Instance updated");
    EXPECT_FALSE(ui.shows("dialog"));
}

TEST(Questions, OutlastNavigationAndOtherDialogsWhichComeBackAfterwards) {
    TestApp ui;
    ui.open();
    ui.backend().run(update_adding("sky", 3));
    ui.wait_for("Add 3 packages");
    ui.front().viewHome();
    // Set while a question is open, so this dialog is held back until the question has been
    // answered.
    ui.front().set_modal(modal::DeleteTemplate{"modded"});
    ui.settle();
    EXPECT_FALSE(ui.shows("Delete template forever"));
    // A click beside the question must not count as an answer.
    ui.click("sidebar");
    EXPECT_TRUE(ui.shows("Add 3 packages"));

    ui.press(Qt::Key_Escape);
    ui.wait_for_toast("Failed to update instance sky");
    ui.wait_for("Delete template forever");
    ui.press(Qt::Key_Escape);
    EXPECT_FALSE(ui.shows("dialog"));
}

TEST(Questions, TakeTheKeyboardFromTheOpenDialogAndGiveItBack) {
    TestApp ui;
    ui.open();
    ui.click("Settings");
    ui.wait_for("Base Theme");
    ui.backend().run(update_adding("sky", 3));
    ui.wait_for("Add 3 packages");

    // The first Escape declines the question and leaves the settings beneath it open. The second
    // closes the settings, and the focus goes back to the button that opened them.
    ui.press(Qt::Key_Escape);
    ui.wait_for("Base Theme");
    ui.press(Qt::Key_Escape);
    EXPECT_FALSE(ui.shows("dialog"));
    EXPECT_EQ(ui.focused(), "Settings");
}

TEST(Questions, GoWithTheirTaskAndDoNotKeepTheLauncherFromClosing) {
    TestApp ui;
    ui.open();
    const auto run = ui.backend().run(update_adding("first", 1));
    ui.wait_for("Add 1 packages");
    ui.backend().run(update_adding("second", 2));
    // Cancelling a run takes its question away unanswered, and the next one in line comes up.
    ui.backend().cancel(run);
    ui.wait_for("Add 2 packages");
    // Closes with the second question still open. A task that kept waiting for its answer would
    // hold up the close.
    ui.close();
}

TEST(Questions, YesNoAndPasswordAreAnsweredFromTheKeyboardEvenOverTheLoadingPage) {
    // Declared before ui so that it outlives the launcher, whose task writes to it by reference.
    std::string password;
    TestApp ui;
    ui.open({.loading_page = true});
    ui.backend().run(
        ScriptedTask{"sky", [&](app::GuiOutput& output, const std::stop_token& stop) {
                         if (output.prompt_yes_no(false, MessageContents::simple("Unlock <b>it</b>?"), stop))
                             password = output.prompt_password(MessageContents::simple("The passkey"), stop);
                     }});
    ui.wait_for("Unlock <b>it</b>?");
    ui.screenshot("question-yes-no");
    // The false given to prompt_yes_no puts the focus on No, so Return alone would decline. Tab
    // moves on to the other answer.
    EXPECT_EQ(ui.focused(), "No");
    ui.press(Qt::Key_Tab);
    ui.press(Qt::Key_Return);
    ui.wait_for("The passkey");
    ui.screenshot("question-password");
    ui.type("sésame");
    ui.press(Qt::Key_Return);
    ui.wait_for_toast("Instance updated");
    EXPECT_EQ(password, "sésame");
}

TEST(ManualFiles, AreAcceptedOnceAllHaveArrivedWithContent) {
    ZORV_SKIP_ON_WINDOWS("Windows's Downloads folder follows no variable, so it cannot be a throwaway one");
    TestApp ui;
    write_file(ui.profile.downloads() / "a.jar", "a");
    // An empty file does not count as found, so b.jar stays missing until the second write gives
    // it content.
    write_file(ui.profile.downloads() / "b.jar", "");
    ui.open();
    ui.backend().run(
        update_needing({{"a.jar", "https://files.example/a"}, {"b.jar", "https://files.example/b"}}));
    ui.wait_for("a.jar > File found");
    EXPECT_TRUE(ui.shows("b.jar > File not found"));

    // No click follows: the prompt notices the last file by itself and lets the task finish.
    write_file(ui.profile.downloads() / "b.jar", "b");
    ui.wait_for_toast("Instance updated");
    EXPECT_FALSE(ui.shows("dialog"));
}

TEST(ManualFiles, OpenOnlyWebAddressesAndCountOnlyBareNames) {
    ZORV_SKIP_ON_WINDOWS("Windows's Downloads folder follows no variable, so it cannot be a throwaway one");
    TestApp ui;
    write_file(ui.profile.downloads() / "a.jar", "a");
    // The file does exist in the subfolder, so "File not found" below comes from the name having a
    // folder in it.
    write_file(ui.profile.downloads() / "old" / "b.jar", "b");
    ui.open();
    ui.backend().run(update_needing({{"a.jar", "https://files.example/a"},
                                     {"old/b.jar", "--profile=/evil"},
                                     {"c.jar", "file:///bin/sh"}}));
    ui.wait_for("a.jar > File found");
    EXPECT_TRUE(ui.shows("old/b.jar > File not found"));

    ui.click("Open All");
    EXPECT_THAT(ui.opened_links(), ElementsAre("https://files.example/a"));
    ui.click("Cancel");
    EXPECT_EQ(ui.wait_for_toast("Failed to update instance sky"), "Manual files prompt was rejected by user");
}

TEST(ManualFiles, OpenTogetherInTheFirstBrowserThatStarts) {
    ZORV_SKIP_ON_WINDOWS("The stand-in browser is a script of sh, which Windows does not have");
    const test::TemporaryFolder folder;
    // PATH names just this empty folder, so no browser can be found and the first call has to
    // return false.
    const test::ScopedVariable path{"PATH", to_utf8(folder.path())};
    const auto open_window = real_outside({}).open_browser_window;
    EXPECT_FALSE(open_window({"https://a.example", "https://b.example"}));

    // PATH is a single folder, so "$PATH/arguments" is a file inside it. The script gets by with
    // echo, which is built into sh, as no other program can be found on this PATH.
    write_file(folder.path() / "chrome", "#!/bin/sh\necho \"$@\" > \"$PATH/arguments\"\n");
    fs::permissions(folder.path() / "chrome", fs::perms::owner_all);
    EXPECT_TRUE(open_window({"https://a.example", "https://b.example"}));
    // The browser is a process of its own and may write its file after open_window has returned.
    test::wait_until([&] {
        return read_file_if_present(folder.path() / "arguments") ==
               "--new-window https://a.example https://b.example\n";
    });
}

class SignInPrompt : public testing::Test {
protected:
    SignInPrompt() {
        ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
                            "instances": {"sky": {"type": "client", "version": "9.1"}}})");
        // Held back before the window opens, so that a sign-in stays at its code until a test
        // approves it or serves a refusal.
        ui.microsoft.withhold_approval();
        ui.open();
    }

    TestApp ui;
};

TEST_F(SignInPrompt, ShowsTheCodeUntilThePlayerHasSignedIn) {
    ui.backend().run(app::LoginAccount{"me"});
    ui.click(ui.microsoft.user_code);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ui.microsoft.user_code);
    ui.click("Open login page");
    EXPECT_THAT(ui.opened_links(), ElementsAre(ui.microsoft.verification_uri));

    ui.microsoft.approve();
    ui.wait_for_toast("Account logged in");
    EXPECT_FALSE(ui.shows("dialog"));
    ui.wait_for(ui.microsoft.player_name);
}

TEST_F(SignInPrompt, CancelStopsTheLaunchThatShowedTheCode) {
    ui.backend().run(app::LaunchInstance{"sky"});
    ui.click("Microsoft Authentication > Cancel");
    ui.wait_for("No tasks running");
    // Cancelling is the player's own choice and ends the launch without a failure toast.
    EXPECT_THAT(ui.toasts(), testing::IsEmpty());
}

TEST_F(SignInPrompt, ClosesWhenTheSignInFails) {
    ui.backend().run(app::LoginAccount{"me"});
    ui.wait_for(ui.microsoft.user_code);
    // From here on a request for the token is answered with a refusal, which must end the sign-in
    // and take its dialog away.
    ui.web.serve_answer(ui.microsoft.token_url, {.status = 400, .body = R"({"error": "access_denied"})"});
    ui.wait_for_toast("Failed to log in");
    ui.wait_until_gone("dialog");
}

} // namespace
} // namespace zorv::gui
