#include "app/ops/launch.h"
#include "base/files.h"
#include "game/file_locations.h"
#include "support/gui/scripted_task.h"
#include "support/gui/test_app.h"
#include "support/platform/on_windows.h"
#include "support/plugin/stand_in_plugin.h"

#include <QRegularExpression>

#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using test::TestApp;

// One Microsoft account, which is also the default, and one client instance to launch. The login
// itself is not part of the config; tests that need the game to start store it separately.
constexpr auto signed_in_player = R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
        "instances": {"sky": {"type": "client", "version": "9.1"}}})";

TEST(RunningGamesBar, ShowsAGameWhileItRunsAndLeadsToItsInstance) {
    TestApp ui;
    ui.write_config(signed_in_player);
    ui.microsoft.store_login(ui.paths(), "me");
    ui.open();

    // Not waited for: the game has to be still running when its entry is clicked.
    ui.backend().run(app::LaunchInstance{"sky"});
    ui.click("runningGames > sky");
    EXPECT_EQ(ui.front().route(), Route{route::Instance{"sky"}});

    ui.perform(app::KillInstance{"sky"});
    ui.wait_until_gone("runningGames > sky");
}

TEST(Footer, LaunchTurnsIntoKillAndBack) {
    TestApp ui;
    ui.write_config(signed_in_player);
    ui.microsoft.store_login(ui.paths(), "me");
    ui.open();
    // With nothing selected the footer shows a disabled placeholder, the same one that comes back
    // once a selected template is deleted.
    EXPECT_FALSE(ui.find("footer > Select...").isEnabled());

    // The footer learns of the selection from the page state, so no page needs to be opened and no
    // row clicked.
    ui.front().set_page_state(app::ItemInfo{.id = "sky"});
    ui.click("footer > Launch");
    ui.click("footer > Kill");
    ui.click("killQuestion > Kill now");
    ui.wait_for("footer > Launch");
    ui.click("footer > View instance");
    EXPECT_EQ(ui.front().route(), Route{route::Instance{"sky"}});
    // The button has gone; the keyboard carries on in the new page.
    test::wait_until([&] { return ui.find("page").isAncestorOf(ui.window().activeFocusItem()); });
}

TEST(Footer, EditsTemplatesThatMayBeEditedAndInstallsPackages) {
    TestApp ui;
    ui.open();
    // Neither editable nor deletable is set, which is how a template that came from a plugin looks
    // to the footer.
    ui.front().set_page_state(app::ItemInfo{.id = "theirs", .kind = app::ConfigKind::Template});
    ui.hover("footer > Edit");
    ui.wait_for("This template is from a plugin and cannot be edited");
    EXPECT_FALSE(ui.find("footer > Edit").isEnabled());

    ui.front().set_page_state(
        app::ItemInfo{.id = "base", .kind = app::ConfigKind::BaseTemplate, .editable = true});
    ui.click("footer > Edit");
    EXPECT_EQ(std::get<modal::Config>(ui.front().modal()).target,
              app::ConfigTarget{.kind = app::ConfigKind::BaseTemplate});

    ui.front().closeModal();
    // The part before the colon names the repository and the rest is the package, so the ID that
    // reaches the dialog is lantern.
    ui.front().set_page_state(PkgRequest::parse("modrinth:lantern"));
    ui.click("footer > Install");
    EXPECT_EQ(std::get<modal::InstallPackage>(ui.front().modal()).request.id, "lantern");
}

/// The footer of the template "modded", which may be deleted.
void open_on_deletable_template(TestApp& ui) {
    ui.write_config(R"({"templates": {"modded": {}}})");
    ui.open();
    ui.front().set_page_state(
        app::ItemInfo{.id = "modded", .kind = app::ConfigKind::Template, .deletable = true});
}

TEST(Footer, DeletesATemplateOnceThatIsConfirmed) {
    TestApp ui;
    open_on_deletable_template(ui);
    // The first round cancels and the second confirms. The count at the top of the second round
    // therefore proves that Cancel deleted nothing.
    for (const auto* answer : {"Cancel", "Confirm"}) {
        // The config names one template, yet two are listed, and one is still there after modded
        // is deleted.
        EXPECT_EQ(ui.perform(app::FetchItems{}).templates.size(), 2U);
        ui.click("footer > More");
        ui.click("Delete");
        ui.click(answer);
    }
    ui.wait_for_toast("Template deleted");
    EXPECT_EQ(ui.perform(app::FetchItems{}).templates.size(), 1U);
    EXPECT_TRUE(ui.shows("footer > Select..."));
}

TEST(Footer, AskingByKeyboardKeepsTheRingInTheQuestionAndBack) {
    TestApp ui;
    open_on_deletable_template(ui);
    // The reason matters: Qt Quick Controls draw the focus ring for focus gained by keyboard, not
    // for focus gained by mouse.
    ui.find("footer > More").forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Return);
    ui.press(Qt::Key_Down);
    EXPECT_EQ(ui.focused(), "Delete");
    ui.press(Qt::Key_Return);
    ui.wait_for("Delete template forever");
    ui.settle();
    // A question about deleting forever starts on Cancel, so a second Return pressed by habit does
    // no harm.
    EXPECT_EQ(ui.focused(), "Cancel");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
    ui.press(Qt::Key_Escape);
    ui.wait_until_gone("dialog");
    EXPECT_EQ(ui.focused(), "More");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
}

TEST(Footer, APluginsEntryRunsItsActionAndOpensItsPopupWhichClosesOnlyOnSuccess) {
    ZORV_SKIP_ON_WINDOWS("The stand-in plugin of this test is a script of sh, which Windows does not have");
    TestApp ui;
    ui.write_config(R"({"templates": {"modded": {}}})");
    ui.open();
    ui.front().set_page_state(app::ItemInfo{.id = "modded", .kind = app::ConfigKind::Template});
    test::StandInPlugin plugin{ui.paths(), "tools"};
    plugin
        .constant("add_dropdown_buttons",
                  R"([{"plugin": "tools", "location": "template_more_options", "icon": "star",
            "text": "Back up", "action": "prepare", "popup": "backup"}])")
        .constant("get_popup", R"({"plugin": "tools", "title": "Backup", "title_icon": "star",
            "controls": [{"id": "label", "name": "Label", "schema": {"type": "string"}}],
            "buttons": [{"title": "Start", "icon": "check", "action": "start", "closes": true}]})")
        .script("custom_action", R"(printf '%s\n' "$argument" >> "$dir/custom_action.calls"
            case $argument in *prepare* | *weekly*) result null ;; *) action '{"set_error": "No label"}' ;; esac)");
    // The plugin was written after the window had opened, so it has to be loaded now. More becomes
    // enabled once its entry has arrived, as this template offers nothing else there.
    ui.back().reload_plugins();
    test::wait_until([&] { return ui.find("footer > More").isEnabled(); });

    ui.click("footer > More");
    ui.click("Back up");
    test::wait_until([&] { return plugin.calls("custom_action").size() == 1; });
    EXPECT_EQ(*plugin.calls("custom_action")[0].find("related_id"), "modded");
    // The label is still empty, so the argument contains neither word and the script answers with
    // the error. The popup must stay open for the label to be filled in next.
    ui.click("Start");
    ui.wait_for_toast("Failed to run action");

    ui.fill("Label", "weekly");
    ui.screenshot("plugin-popup");
    ui.click("Start");
    ui.wait_until_gone("dialog");
    // Index 2 is the third call: prepare came first, then the Start that failed, then the Start
    // with the label.
    EXPECT_EQ(json::to_text(*plugin.calls("custom_action").at(2).find("control_state")),
              R"({"label":"weekly"})");
}

TEST(TaskIndicator, ShowsAndCancelsTheBusiestTask) {
    TestApp ui;
    ui.open();
    // Starts a task that sends its messages and then blocks until it is cancelled, so that it
    // stays in the indicator for as long as the test needs it.
    const auto start = [&](std::string id, std::vector<MessageContents> messages) {
        ui.backend().run(test::ScriptedTask{
            std::move(id), [messages = std::move(messages)](LauncherOutput& output, const auto& stop) {
                for (const auto& message : messages)
                    output.display_message({message});
                test::await_cancellation(stop);
            }});
    };
    using Contents = MessageContents;
    start("quiet", {Contents::simple("Old news"), Contents::text(TextKind::StartProcess, "Starting over")});
    start("busy",
          {Contents::simple("One"),
           Contents::associated(Contents::progress(3, 4), Contents::simple("cave.ogg")),
           Contents::text(TextKind::Success, "Not shown")});

    ui.click("2 tasks running");
    ui.wait_for("taskDetails > cave.ogg");
    // The progress of 3 out of 4 is shown as a percentage, next to the file name that was sent
    // along with it.
    EXPECT_TRUE(ui.shows("taskDetails > 75%"));
    ui.click("taskDetails > Cancel task");
    // With busy gone, the panel turns to the task that remains.
    ui.wait_for("Updating instance quiet");
    ui.wait_for("taskDetails > Running");
    ui.click("taskDetails > Cancel task");
    ui.wait_for("No tasks running");
    EXPECT_FALSE(ui.shows("taskDetails"));
    // The toasts stand in the order of the cancellations, which shows that each press on Cancel
    // task stopped the task then on display and not the other.
    EXPECT_EQ(ui.toasts(),
              (QStringList{"Cancelled: Updating instance busy", "Cancelled: Updating instance quiet"}));
}

TEST(TaskIndicator, ShowsIdsWholeInItsPanel) {
    TestApp ui;
    ui.open();
    // Both texts are long and contain hardly a place to break a line, which is what makes them
    // hard to fit.
    const QString id = "river-valley-of-a-modpack-whose-name-runs-on-past-the-panel";
    const QString message = "Downloaded addon another-very-long-package-id-of-the-same-modpack-1.20.4.jar";
    ui.backend().run(
        test::ScriptedTask{id.toStdString(), [message](LauncherOutput& output, const auto& stop) {
                               output.display_message({MessageContents::simple(message.toStdString())});
                               test::await_cancellation(stop);
                           }});
    ui.wait_for("Updating instance " + id);
    ui.click("taskIndicator");
    const auto& panel = ui.find("taskDetails");
    for (const auto& text : {"Updating instance " + id, message}) {
        const auto& item = ui.find("taskDetails > " + text);
        // Three ways to lose text are ruled out: being cut short with an ellipsis, being wider
        // than the item, and the item itself reaching beyond the panel.
        EXPECT_FALSE(item.property("truncated").toBool()) << text.toStdString();
        EXPECT_LE(item.property("contentWidth").toDouble(), item.width()) << text.toStdString();
        // The panel and the text have different parents, so both rectangles are mapped to the
        // scene before they are compared.
        EXPECT_TRUE(
            panel.mapRectToScene(panel.boundingRect()).contains(item.mapRectToScene(item.boundingRect())))
            << text.toStdString();
    }
    ui.screenshot("task-panel-ids");
    ui.click("taskDetails > Cancel task");
    ui.wait_for("No tasks running");
}

TEST(TaskIndicator, ShowsADownloadByItsFilesAndBytesUntilItIsCancelled) {
    TestApp ui;
    ui.write_config(signed_in_player);
    // The largest file, which is the last to come.
    ui.web.spoil(ui.mojang.game_jar_url(), test::Fault::Stall);
    ui.open();
    ui.backend().run(app::LaunchInstance{"sky"});
    ui.web.wait_for_request(ui.mojang.game_jar_url());
    ui.click("taskIndicator");

    const QRegularExpression files{R"(^(\d+) of (\d+) files$)"};
    // The number of files still to come, read from the text in the panel: "11 of 12 files" gives
    // 1. It is -1 while the panel is hidden or has no such line, so that this is not mistaken for
    // a finished download.
    const auto files_left = [&] {
        for (const auto& name : ui.find("taskDetails").isVisible() ? ui.names() : QStringList{})
            if (const auto found = files.match(name); found.hasMatch())
                return found.captured(2).toInt() - found.captured(1).toInt();
        return -1;
    };
    test::wait_until([&] { return files_left() == 1; }, [&] { return ui.names().join(" | "); });
    const auto bar = ui.find("taskDetails").findChildren<QQuickItem*>();
    // The bar has no name to find it by, so it is recognised as the first visible item in the
    // panel with a barColor property. Without one the result is -1, which fails the check for more
    // than 0.
    const auto fraction = [&] {
        for (auto* item : bar)
            if (item->isVisible() && item->property("barColor").isValid())
                return item->property("value").toDouble();
        return -1.0;
    };
    // All files but the JAR have come, and the bar waits for its bytes.
    EXPECT_GT(fraction(), 0);
    EXPECT_LT(fraction(), 1);
    EXPECT_TRUE(std::ranges::any_of(ui.names(), [](const QString& name) {
        return QRegularExpression{R"(^\d+ of \d+ KB$)"}.match(name).hasMatch();
    }));
    ui.screenshot("download-panel");

    ui.click("taskDetails > Cancel task");
    ui.wait_for("No tasks running");
    ui.wait_for_toast("Cancelled: Launching instance sky");
    // A cancelled launch ends early as well, but must not be reported as a failure on top of the
    // cancellation.
    EXPECT_FALSE(ui.toasts().contains("Failed to launch instance sky"));

    // The JAR, which is all that is left, is one file and not "1 files".
    ui.web.spoil(ui.mojang.game_jar_url(), test::Fault::Stall);
    ui.backend().run(app::LaunchInstance{"sky"});
    ui.wait_for("Launching instance sky");
    // The panel may still be open from the first launch, so the indicator is clicked only if it is
    // not.
    if (!ui.shows("taskDetails"))
        ui.click("taskIndicator");
    ui.wait_for("taskDetails > 0 of 1 file");
    ui.click("taskDetails > Cancel task");
    ui.wait_for("No tasks running");
}

TEST(TaskIndicator, AStalledDownloadDoesNotKeepTheLauncherFromClosing) {
    TestApp ui;
    ui.write_config(signed_in_player);
    ui.web.spoil(ui.mojang.game_jar_url(), test::Fault::Stall);
    ui.open();
    ui.backend().run(app::LaunchInstance{"sky"});
    ui.wait_for("Launching instance sky");
    // The task appears before its download begins. Waiting for the request makes sure that closing
    // meets a transfer that is truly stalled.
    ui.web.wait_for_request(ui.mojang.game_jar_url());
    const auto jar = game::game_jar_path(ui.paths(), "9.1");
    // The names of whatever lies in the folder of the JAR. The folder may not exist yet, and
    // iterating over a missing one would throw, so that case gives an empty list.
    const auto beside_jar = [&] {
        std::vector<fs::path> files;
        if (path_exists(jar.parent_path()))
            for (const auto& entry : fs::directory_iterator{jar.parent_path()})
                files.push_back(entry.path().filename());
        return files;
    };
    // Half the JAR has come, and waits beside its place.
    test::wait_until([&] { return !beside_jar().empty(); });
    ui.click("taskIndicator");
    ui.wait_for("taskDetails > Cancel task");
    ui.close();
    // Closed halfway, it leaves no part of the file behind, neither where a later launch would take it for
    // whole nor beside it.
    EXPECT_THAT(beside_jar(), testing::IsEmpty());
}

} // namespace
} // namespace zorv::gui
