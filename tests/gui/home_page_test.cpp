/*
 * Drives the home page of the whole application, from a configuration written to disk to the
 * cards, selection, editors and routes that follow from it. The fixture writes the configuration
 * before a test opens the window, and tests that need plugins or other instances set these up
 * before opening too. Later changes come from the file, from backend operations or from the user's
 * input, and as many of them arrive with a delay, the tests poll for the expected cards instead of
 * reading them once.
 */
#include "app/ops/item_changes.h"
#include "app/ops/launch.h"
#include "base/files.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_component.h"
#include "support/plugin/stand_in_plugin.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

using app::ConfigKind;
using app::ConfigTarget;

class HomePage : public testing::Test {
protected:
    // Written before any test calls open(). The instance plain has no name, so its card shows its
    // id, while sky appears as "Écume Islands".
    HomePage() {
        ui.write_config(R"({"templates": {"modded": {"name": "Modded", "loader": "fabric"}}, "instances": {
            "sky": {"type": "client", "version": "9.1", "name": "Écume Islands", "loader": "fabric",
                    "icon": "builtin:/icons/fabric.png"},
            "plain": {"type": "client", "version": "latest_snapshot"}}})");
    }

    // Compares names and order exactly, so a surplus card fails as surely as a missing one. The
    // second lambda supplies the names last shown for the failure message.
    void wait_for_cards(const QStringList& expected) {
        const auto shown = [&] {
            QStringList names;
            for (const auto* card : ui.find_all("homeCard"))
                names.append(card->property("text").toString());
            return names;
        };
        test::wait_until([&] { return shown() == expected; }, [&] { return shown().join(", "); });
    }

    // Returns a copy, so the result stays valid when the page state changes; it is empty when that
    // state holds no item.
    std::optional<app::ItemInfo> selection() {
        const auto* item = std::get_if<app::ItemInfo>(&ui.front().page_state());
        return item ? std::optional{*item} : std::nullopt;
    }

    /// What the open editor is for; closes it.
    ConfigTarget take_editor() {
        // The target is copied out first, because closing replaces the modal it lives in. If no
        // configuration editor is open, std::get throws and the test fails.
        auto target = std::get<modal::Config>(ui.front().modal()).target;
        ui.front().closeModal();
        ui.settle();
        return target;
    }

    test::TestApp ui;
};

TEST_F(HomePage, ShowsAnInstanceAddedToTheFileByHandWhileItIsOpen) {
    ui.open();
    wait_for_cards({"plain", "Écume Islands", "Create new"});
    ui.write_config(R"({"instances": {"plain": {"type": "client", "version": "latest_snapshot"},
                                      "hand": {"type": "client", "version": "9.1", "name": "By Hand"}}})");
    wait_for_cards({"By Hand", "plain", "Create new"});
}

// The program's own saves pass unseen by the watch on the file, so the launch tells of what it changed.
TEST_F(HomePage, ShowsAnInstanceThatAPluginCreatesAtLaunchWithoutNavigating) {
    // Replaces the fixture's configuration, as a launch here needs a default account with a stored
    // login. Login and plugin are both in place before the window opens.
    ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
                        "instances": {"plain": {"type": "client", "version": "9.1"}}})");
    ui.microsoft.store_login(ui.paths(), "me");
    test::wasm_plugin(ui.paths(), "maker", "creates_an_instance", "on_instance_launch");
    ui.open();
    wait_for_cards({"plain", "Create new"});
    ui.backend().run(app::LaunchInstance{"plain"});
    wait_for_cards({"made", "plain", "Create new"});
    // Ends the launched instance before the fixture is torn down.
    ui.perform(app::KillInstance{"plain"});
}

TEST_F(HomePage, SaysOnTheCardAndThePageThatNoPluginProvidesTheLoader) {
    ui.open();
    ui.wait_for("Écume Islands > Fabric needs a plugin");
    EXPECT_FALSE(ui.shows("plain > Vanilla needs a plugin"));
    ui.screenshot("home-missing-loader");
    ui.front().navigate(route::Instance{"sky"});
    ui.wait_for("missingLoader");
    EXPECT_EQ(ui.property("missingLoader", "text").toString(), "Fabric needs a plugin");
    ui.screenshot("instance-missing-loader");

    // The plugin is added between closing and opening again, so that the new start finds it.
    ui.close();
    test::StandInPlugin{ui.paths(), "loaders"}.constant("add_supported_loaders", R"(["fabric"])");
    ui.open();
    ui.wait_for("Écume Islands > Fabric");
    EXPECT_FALSE(ui.shows("Écume Islands > Fabric needs a plugin"));
}

TEST_F(HomePage, FiltersByKindSideAndTextAndAlwaysEndsWithCreateNew) {
    ui.open();
    wait_for_cards({"plain", "Écume Islands", "Create new"});
    ui.wait_for("plain > Latest Snapshot");
    ui.screenshot("home");

    // Letter case is ignored beyond ASCII too, as é finds É.
    ui.fill("Search", "éCUME");
    wait_for_cards({"Écume Islands", "Create new"});
    ui.fill("Search", "PLA");
    wait_for_cards({"plain", "Create new"});
    // The trailing space is part of the search: "plain " is not trimmed and so does not match
    // plain.
    ui.fill("Search", "plain ");
    wait_for_cards({"Create new"});
    ui.wait_for("Nothing matches");

    ui.fill("Search", "e");
    ui.click("Templates");
    wait_for_cards({"Base Template", "Modded", "Create new"});
    ui.click("sides > Client");
    wait_for_cards({"Create new"});
}

TEST_F(HomePage, TheFirstPressSelectsAndTheSecondOpens) {
    ui.open();
    ui.click("Templates");
    ui.click("cards > Base Template");
    EXPECT_EQ(selection().value().kind, ConfigKind::BaseTemplate);
    ui.click("cards > Base Template");
    EXPECT_EQ(take_editor(), (ConfigTarget{.kind = ConfigKind::BaseTemplate}));
    // A double click does both steps at once: its first press selects and its second opens.
    ui.double_click("cards > Modded");
    EXPECT_EQ(take_editor(), (ConfigTarget{.id = "modded", .kind = ConfigKind::Template}));
    // Create new needs a single press, and takes its kind from the tab that is open, here
    // Template.
    ui.click("Create new");
    EXPECT_EQ(take_editor(), (ConfigTarget{.creating = true, .kind = ConfigKind::Template}));

    ui.click("Instances");
    ui.click("cards > plain");
    ui.press(Qt::Key_Right);
    // The arrow has only moved the focus. This first Return selects sky and stays on the home
    // page; the next one opens it.
    ui.press(Qt::Key_Return);
    EXPECT_EQ(selection().value().id, "sky");
    EXPECT_EQ(ui.front().route(), Route{route::Home{}});
    ui.press(Qt::Key_Return);
    EXPECT_EQ(ui.front().route(), Route{route::Instance{"sky"}});
}

TEST_F(HomePage, TheArrowsCarryTheRingFromCardToCard) {
    ui.open();
    wait_for_cards({"plain", "Écume Islands", "Create new"});
    // The focus reason matters: Qt Quick Controls sets visualFocus for focus that came by Tab, not
    // for focus taken by a mouse press.
    ui.find("cards > plain").forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Right);
    EXPECT_EQ(ui.focused(), "Écume Islands");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
    ui.press(Qt::Key_Left);
    EXPECT_EQ(ui.focused(), "plain");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
}

TEST_F(HomePage, WhoOpensAnInstanceByKeyboardCarriesOnInItsPageWithTheRing) {
    ui.open();
    ui.wait_for("cards > plain");
    ui.find("cards > plain").forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Return);
    ui.press(Qt::Key_Return);
    EXPECT_EQ(ui.front().route(), Route{route::Instance{"plain"}});
    // The page changes before its Launch button takes the focus, so the focus is polled for.
    test::wait_until([&] { return ui.focused() == "Launch"; }, [&] { return ui.focused(); });
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
}

TEST_F(HomePage, TheSelectionFollowsItsItemAndEndsWithIt) {
    ui.open();
    ui.click("cards > plain");
    ui.write_config(R"({"instances": {"plain": {"type": "client", "version": "9.1", "name": "Renamed"}}})");
    // Asks for the items to be read again instead of relying on the file watch. The id is still
    // plain, so the selection survives the new name.
    ui.back().invalidate(app::InvalidateTarget::Items);
    wait_for_cards({"Renamed", "Create new"});
    EXPECT_EQ(selection().value().name, "Renamed");

    ui.perform(app::DeleteInstance{"plain"});
    ui.wait_for("No instances yet");
    EXPECT_FALSE(selection());
    ui.screenshot("home-empty");
}

TEST_F(HomePage, ALargeLibraryFillsTheWindowAndIsBuiltOnlyWhereItIsSeen) {
    std::string instances;
    for (int number = 100; number < 300; ++number)
        instances += R"(,"i)" + std::to_string(number) + R"(": {"type": "client", "version": "9.1"})";
    // Each entry starts with a comma, and substr(1) takes off the first to leave valid JSON.
    ui.write_config(R"({"instances": {)" + instances.substr(1) + "}}");
    ui.open();
    test::wait_until([&] { return ui.property("cards", "displayMarginEnd") == 0; });
    // The ids run from i100 to i299, so i123 is the 24th card: the window must be filled that far,
    // yet fewer than 50 of the 200 may be built.
    ui.wait_for("cards > i123");
    EXPECT_LT(ui.find_all("homeCard").size(), 50U);

    ui.scroll("cards", 100);
    ui.wait_for("Create new");
    // Leaves i100 to i199. The list was scrolled to its end, so i100 can be clicked only if
    // filtering brings its start back into view.
    ui.fill("Search", "i1");
    ui.click("cards > i100");
    EXPECT_EQ(selection().value().id, "i100");
}

TEST_F(HomePage, TheNewMenuOpensTheEditorAndRunsPluginButtons) {
    test::StandInPlugin plugin{ui.paths(), "maker"};
    plugin.recording("custom_action")
        .constant("add_dropdown_buttons", R"([{"plugin": "maker", "text": "From Code",
        "location": "add_template_or_instance", "icon": "star", "action": "make"}])");
    ui.open();
    ui.click("New");
    ui.click("From Code");
    // The plugin's action runs apart from the click, so its recorded call is waited for. A
    // plugin's button must open no editor, which the empty modal shows.
    test::wait_until([&] { return !plugin.calls("custom_action").empty(); });
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ui.front().modal()));

    ui.click("New");
    ui.screenshot("home-menu");
    ui.click("popover > Instance");
    EXPECT_EQ(take_editor(), (ConfigTarget{.creating = true}));
}

TEST_F(HomePage, ABrokenConfigurationIsShownAndCanBeReadAgain) {
    ui.open();
    ui.wait_for("cards > plain");
    // Shown once the window has noticed the damage, which it then holds as the file's last change.
    write_file(ui.paths().config / "zorv.json", "{" + std::string(255, ' '));
    ui.wait_for("Failed to load your instances");
    // The card of plain, read while the file was whole, must not linger beside the error.
    wait_for_cards({"Create new"});
    ui.screenshot("home-error");

    // Mended unseen, or the window would read it again by itself and take Retry away before it is clicked.
    ui.write_config_unseen(R"({"instances": {"back": {"type": "client", "version": "9.1"}},)"
                           R"( "preferences": {"language": "american_english"}})");
    ui.click("Retry");
    wait_for_cards({"back", "Create new"});
}

} // namespace
} // namespace zorv::gui
