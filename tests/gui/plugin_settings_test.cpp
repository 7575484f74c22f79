/*
 * Drives the plugin page of the settings dialog through the launcher's window. Plugins are either
 * published to a registry served by the test's web or written straight into the launcher's plugin
 * folder, and this has to happen before the page is opened. The tests then act by clicking named
 * elements and read the outcome from the page, the toasts, the disk or the list of opened links.
 * GoogleTest builds a new fixture for each test, so no plugin or toast carries over from one to
 * the next.
 */
#include "support/gui/test_app.h"
#include "support/platform/on_windows.h"
#include "support/plugin/stand_in_plugin.h"
#include "support/plugin/stand_in_registry.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

class PluginSettings : public testing::Test {
protected:
    void open_plugins() {
        ui.open();
        ui.click("Settings");
        ui.click("Plugins");
    }

    // Clears toasts left by earlier steps before it opens the plugin's menu. The action is looked
    // up inside the popover, so a button of the same name on the page is not hit.
    void choose(const QString& plugin, const QString& action) {
        ui.dismiss_toasts();
        ui.click("plugin:" + plugin + " > More");
        ui.click("popover > " + action);
    }

    test::TestApp ui;
    // Must stay below ui: members are built in the order of their declaration, and this one takes
    // ui.web.
    test::StandInRegistry registry{ui.web, test::TestApp::plugin_registry_url};
};

TEST_F(PluginSettings, APluginInstallsAndItsButtonWorksWithoutARestart) {
    ZORV_SKIP_ON_WINDOWS("The stand-in plugin of this test is a script of sh, which Windows does not have");
    // sh -c takes the argument after the script as $0, so a press of the button creates the file
    // "pressed" in the plugin's own folder, which the last wait looks for.
    registry.publish(
        "maker", "1.0", R"({"name": "Maker", "description": "Makes instances from a code", "hooks": {
        "add_dropdown_buttons": {"constant": [{"plugin": "maker", "text": "From Code", "icon": "star",
                                               "location": "add_template_or_instance", "action": "make"}]},
        "custom_action": {"executable": "sh", "args": ["-c", "touch \"$0\"", "${PLUGIN_DIR}/pressed"]}}})");
    registry.publish("themes", "2.1", R"({"name": "Themes", "description": "More looks for the launcher"})");
    open_plugins();
    ui.wait_for("No plugins installed");
    ui.click("Available");
    ui.wait_for("plugin:maker");
    ui.screenshot("plugins-available");
    ui.click("plugin:maker > Install");
    ui.wait_for_toast("Plugin installed");
    ui.wait_until_gone("plugin:maker");
    ui.click("Installed");
    ui.wait_for("plugin:maker > 1.0");

    ui.click("Cancel");
    ui.click("New");
    ui.click("From Code");
    test::wait_until([&] { return fs::exists(ui.paths().plugins / "maker" / "pressed"); });
}

TEST_F(PluginSettings, VersionsAreFetchedOnDemandAndAFailedUpdateKeepsTheOldOne) {
    registry.publish("maker", "1.0");
    registry.publish("maker", "2.0");
    test::StandInPlugin{ui.paths(), "maker"}.manifest_key("version", R"("dev")");
    open_plugins();
    ui.wait_for("plugin:maker > dev");
    // Showing the page must not ask for the releases; the click on the version below is what needs
    // them.
    EXPECT_TRUE(ui.web.requests_to(registry.releases_url("maker")).empty());
    ui.click("plugin:maker > version");
    ui.wait_for("popover > 1.0");
    ui.screenshot("plugins-versions");
    ui.click("popover > 1.0");
    ui.wait_for("plugin:maker > 1.0");

    // Turns the 2.0 download into something that is no archive, so the update fails and 1.0 must
    // stay in place.
    ui.web.serve(registry.download_url("maker", "2.0"), "no archive");
    choose("maker", "Update");
    ui.wait_for_toast("Failed to install plugin");
    ui.wait_for("plugin:maker > 1.0");
    registry.publish("maker", "3.0");
    choose("maker", "Update");
    ui.wait_for("plugin:maker > 3.0");
}

TEST_F(PluginSettings, TheMenuDisablesEnablesUninstallsAndOpensOnlyWebLinks) {
    test::StandInPlugin{ui.paths(), "good"}.manifest_key("documentation", R"("https://example.org/docs")");
    test::StandInPlugin{ui.paths(), "sly"}.manifest_key("documentation", R"("file:///bin/sh")");
    open_plugins();
    choose("sly", "Documentation");
    choose("good", "Documentation");
    EXPECT_EQ(ui.opened_links(), std::vector<std::string>{"https://example.org/docs"});

    choose("good", "Disable");
    ui.wait_for("plugin:good > Disabled");
    ui.screenshot("plugins-installed");
    choose("good", "Enable");
    ui.wait_until_gone("plugin:good > Disabled");
    choose("good", "Uninstall");
    ui.wait_until_gone("plugin:good");
    EXPECT_FALSE(fs::exists(ui.paths().plugins / "good"));
    EXPECT_TRUE(ui.shows("plugin:sly"));
}

} // namespace
} // namespace zorv::gui
