#include "app/ops/launch.h"
#include "app/ops/plugins.h"
#include "app/ops/settings.h"
#include "base/files.h"
#include "gui/theme/ui_language.h"
#include "support/game/stand_in_game.h"
#include "support/gui/event_loop.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_registry.h"

#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using test::StandInMicrosoft;
using testing::HasSubstr;

struct FirstStart : test::TestApp {
    void publish_default_plugins() {
        // Has to run before the plugins step is reached, since nothing needs to be pressed there
        // for the installation to begin.
        for (const auto id : app::default_plugins)
            registry.publish(std::string{id}, "1.0");
    }

    void open_at_plugins_step() {
        // Two presses lead from welcome over migrate to plugins.
        open({.onboarding = true});
        next(2);
    }

    void next(int steps = 1) {
        // Clicks by the English label, so a test in Persian has to press the button by its own
        // name instead.
        while (steps-- > 0)
            click("Next");
    }

    std::string failure() const { return property("failure", "text").toString().toStdString(); }

    // Uses the web of the base class, which is constructed before this member and destroyed after
    // it.
    test::StandInRegistry registry{web, plugin_registry_url};
};

TEST(Onboarding, LeadsThroughSignInToALaunchedGameAndDoesNotComeBack) {
    FirstStart ui;
    ui.publish_default_plugins();
    // Keeps the sign-in pending, so that the code stays on screen until the test approves it.
    ui.microsoft.withhold_approval();
    ui.open({.onboarding = true});
    ui.wait_for("Next");
    // Escape must not close the first step: Next still has the focus afterwards, and Return moves
    // on.
    ui.press(Qt::Key_Escape);
    EXPECT_FALSE(ui.shows("dialog > Back"));
    EXPECT_TRUE(ui.shows("Official Zorv Launcher links will be available here."));
    ui.screenshot("onboarding-welcome");
    EXPECT_EQ(ui.focused(), "Next");
    ui.press(Qt::Key_Return);
    ui.wait_for("No launcher formats available. Please install some from plugins.");
    ui.screenshot("onboarding-migrate");
    EXPECT_FALSE(ui.find("Migrate").isEnabled());
    ui.next();
    ui.wait_for("Plugins installed successfully!");
    ui.screenshot("onboarding-plugins");
    ui.next();
    ui.screenshot("onboarding-account");
    ui.click("Login with Microsoft");
    ui.wait_for(StandInMicrosoft::user_code);
    EXPECT_FALSE(ui.shows("Microsoft Authentication"));
    ui.screenshot("onboarding-code");
    const auto abandoned = ui.backend().find_task({app::TaskKind::LoginFirstAccount});
    ui.click("dialog > Back");
    ui.next();
    ui.click("Login with Microsoft");
    ui.wait_for(StandInMicrosoft::user_code);
    test::wait_until([&] { return ui.backend().find_task({app::TaskKind::LoginFirstAccount}) != abandoned; });
    ui.microsoft.approve();
    ui.wait_for("Logged in! You can add more accounts at any time from the settings");
    ui.screenshot("onboarding-signed-in");
    ui.next();
    ui.screenshot("onboarding-finish");
    ui.click("Finish");
    ui.dismiss_toasts();

    ui.click("sidebar > Versions");
    ui.click("version 9.1 > Install");
    ui.wait_for_toast("Minecraft 9.1 is ready to play");
    ui.dismiss_toasts();
    ui.click("version 9.1 > Play");
    ui.wait_for("runningGames > 9.1");
    // The wait for the running game comes first, because at(0) needs an entry in the list.
    const auto game = ui.perform(app::FetchRunningInstances{}).at(0);
    const auto report = test::GameReport::await(ui.paths().stdio / game.stdout_file.value());
    EXPECT_EQ(report.value_of("--username"), StandInMicrosoft::player_name);
    ui.perform(app::KillInstance{game.instance_id});
    ui.wait_until_gone("runningGames > 9.1");

    // Opens the same profile again with onboarding still allowed. The player's name is awaited
    // first, so that the absence of a dialog is judged on a window that has loaded.
    ui.open({.onboarding = true});
    ui.wait_for("Wanderer");
    EXPECT_FALSE(ui.shows("dialog"));
}

TEST(Onboarding, SpeaksTheLanguageOfTheWindowAndOffersTheChoiceFirst) {
    FirstStart ui;
    // Preferences without a language bring the window up in Persian.
    ui.write_config(R"({"preferences": {}})");
    ui.open({.onboarding = true});
    ui.wait_for("dialog > بعدی");
    ui.screenshot("onboarding-persian");
    ui.click("dialog > بعدی");
    ui.wait_for(translated(window_msg::NoMigrationFormats, true));
    EXPECT_TRUE(ui.shows("طراحی از تیم Zorv"));
    ui.screenshot("onboarding-persian-migrate");
    ui.click("dialog > بازگشت");
    ui.click("language > English");
    ui.wait_for("dialog > Next");
    EXPECT_TRUE(ui.shows("Let's get you set up. This will only take a few minutes."));
    // The choice is stored at once, while the dialog is still on its first step.
    EXPECT_EQ(ui.perform(app::FetchPreferences{}), config::Language::AmericanEnglish);
    ui.click("Next");
    ui.click("Back");
    ui.click("language > فارسی");
    ui.wait_for("dialog > بعدی");
}

TEST(Onboarding, KeepsEveryStepsButtonsOnTheSmallestWindow) {
    FirstStart ui;
    ui.publish_default_plugins();
    ui.open({.onboarding = true});
    ui.window().resize(800, 600);
    const auto reachable = [&](const QString& name) {
        const auto& button = ui.find(name);
        // The whole rectangle must lie inside the window: a button 40 high whose top is at 570
        // would end at 610 and fail.
        return QRectF{0, 0, 800, 600}.contains(button.mapRectToScene(button.boundingRect()));
    };
    // The names only label screenshots and failures, so the rows must keep the order in which Next
    // leads through the steps.
    const std::pair<const char*, std::vector<QString>> steps[]{
        {"welcome", {"Next"}},
        {"migrate", {"Migrate", "Back", "Next"}},
        {"plugins", {"Back", "Next"}},
        {"account", {"Login with Microsoft", "Add account", "Back", "Next"}},
        {"finish", {"Back", "Finish"}},
    };
    for (const auto& [step, buttons] : steps) {
        ui.settle();
        ui.screenshot(QString{"onboarding-800-"} + step);
        for (const auto& button : buttons)
            EXPECT_TRUE(reachable(button)) << step << ": " << button.toStdString();
        // The last step has no Next: five steps take four presses.
        if (std::string_view{step} != "finish")
            ui.click("Next");
    }
}

TEST(Onboarding, AddAccountTakesOnlyAValidNameAndStartsNoSignIn) {
    FirstStart ui;
    ui.microsoft.refuse_polls({"access_denied"});
    ui.open_at_plugins_step();
    ui.next();
    ui.click("Login with Microsoft");
    ui.wait_for_toast("Failed to log in");
    ui.dismiss_toasts();
    // Drops the requests of the refused sign-in, so that the final check sees only what adding an
    // account by name caused.
    ui.web.forget_requests();

    ui.fill("Enter account name...", "My Name");
    ui.click("Add account");
    ui.wait_for_toast("Failed to add account");
    EXPECT_THAT(ui.property("refusal", "text").toString().toStdString(), HasSubstr("only English letters"));
    EXPECT_FALSE(ui.toasts().contains("Account added"));
    // The surrounding spaces are trimmed before the name is checked, and it is stored as Sam_1;
    // the space inside "My Name" is what gets that one refused.
    ui.fill("Enter account name...", " Sam_1 ");
    ui.click("Add account");
    ui.wait_for_toast("Account added");
    // No Next is pressed after the add, so the dialog has to move to its last step by itself.
    ui.click("Finish");
    ui.close();

    EXPECT_EQ(json::to_text(*ui.read_config().find("accounts")), R"({"Sam_1":"microsoft"})");
    EXPECT_TRUE(ui.web.requests_to(StandInMicrosoft::device_code_url).empty());
}

TEST(Onboarding, FollowsOneInstallationAcrossStepsAndVisitsUntilItIsCancelled) {
    FirstStart ui;
    ui.publish_default_plugins();
    const auto stalled = ui.registry.download_url("smithed", "1.0");
    // Holds one download, which keeps the installation unfinished while the test leaves the step
    // and comes back.
    ui.web.spoil(stalled, test::Fault::Stall);
    ui.open_at_plugins_step();
    ui.wait_for("22%");
    ui.screenshot("onboarding-installing");
    ui.click("dialog > Back");
    ui.next();
    ui.wait_for("22%");

    ui.next(2);
    ui.click("Finish");
    ui.click("Settings");
    ui.click("Restart Onboarding");
    ui.next(2);
    ui.wait_for("Installing...");
    // The stalled request must have gone out before the cancel, or the final count of two would
    // depend on timing.
    ui.web.wait_for_request(stalled);
    ui.click("dialog > Cancel");
    // One request after three visits to the step shows that they all followed the same
    // installation.
    EXPECT_EQ(ui.web.requests_to(ui.registry.download_url("forge", "1.0")).size(), 1);

    ui.click("dialog > Install");
    ui.wait_for("Plugins installed successfully!");
    EXPECT_EQ(ui.web.requests_to(stalled).size(), 2);
}

TEST(Onboarding, NamesTheDefaultPluginsThatFailedOrAreMissing) {
    FirstStart ui;
    // Three outcomes in one run: forge is offered but its download is no archive, themes installs,
    // and modrinth is not offered at all.
    ui.registry.publish("forge", "1.0");
    ui.registry.publish("themes", "1.0");
    ui.web.serve(ui.registry.download_url("forge", "1.0"), "no archive");
    ui.open_at_plugins_step();
    EXPECT_THAT(ui.failure(), HasSubstr("Failed to install plugin 'forge'"));
    EXPECT_THAT(ui.failure(), HasSubstr("Unknown plugin 'modrinth'"));
    EXPECT_TRUE(ui.shows("dialog > Install"));
    // A failure of one plugin does not undo or prevent the installation of another.
    EXPECT_TRUE(path_exists(ui.paths().plugins / "themes"));
    ui.screenshot("onboarding-partial");
}

void start_with_an_older_distributors_file_and_without_registry() {
    FirstStart ui;
    // The pages that an older copy listed here are no longer read: the step says where they will be.
    write_file(ui.profile.root() / "zorv-config.json",
               R"({"links": [{"name": "Website", "url": "https://zorv.example.org"}]})");
    ui.open({.onboarding = true});
    ui.wait_for("Official Zorv Launcher links will be available here.");
    EXPECT_FALSE(ui.shows("Website"));
    ui.next(2);
    ui.wait_for("There are no plugins to install. You can go on, and add plugins later from the settings.");
    EXPECT_FALSE(ui.shows("dialog > Install"));
    ui.screenshot("onboarding-no-registry");
    ui.next();
    ui.wait_for("Almost there...");
    // Having nothing to install is told in the step itself and raises no toast.
    EXPECT_EQ(ui.toasts(), QStringList{});
}

// The runtime configuration is read once, so another one takes a process of its own.
TEST(Onboarding, PassesNoBlameForPluginsThatTheDistributorDoesNotOffer) {
    // This style starts the test program anew for the child instead of only forking it, so the
    // child has not yet read any configuration.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        (start_with_an_older_distributors_file_and_without_registry(), test::end_process(HasFailure())),
        testing::ExitedWithCode(0),
        "");
}

} // namespace
} // namespace zorv::gui
