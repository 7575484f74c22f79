/*
 * Checks the settings dialog from click to stored file: what is shown while choices are pending,
 * what Save writes and what Cancel leaves alone. Choices are held in the dialog until Save, which
 * puts the language into the configuration file and the looks into the launcher data, so several
 * tests change or block one of the two files while the dialog is open. UiLanguage is one object
 * for the whole process and outlives a closed window, which the restart test has to allow for.
 */
#include "app/ops/settings.h"
#include "base/files.h"
#include "gui/theme/ui_language.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_plugin.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

class Settings : public testing::Test {
protected:
    // The zoom control gets the arrow keys only while it has the focus, so the focus is given to
    // it first.
    void press_on_zoom(Qt::Key key, int times) {
        ui.find("zoom").forceActiveFocus();
        while (times-- > 0)
            ui.press(key);
    }

    // Asks the engine for the language, the zoom and one theme value. The background stands for
    // the whole light palette.
    bool is_english_light_and_zoomed() {
        const auto& appearance = ui.shell().engine().appearance();
        return !UiLanguage::instance().is_persian() && appearance.property("zoom") == 1.2 &&
               appearance.property("values").toMap()["bg"] == theme_values(light_palette())["bg"];
    }

    // Reads whether Save is drawn as the primary button, which is how the dialog marks that there
    // are changes to store.
    bool offers_to_save() { return ui.property("Save", "primary").toBool(); }

    test::TestApp ui;
};

TEST_F(Settings, LanguageThemeAndZoomApplyOnSaveAndSurviveARestart) {
    ui.write_config(R"({"preferences": {"language": "persian"}})");
    ui.open();
    ui.click("تنظیمات");
    ui.click("English");
    ui.click("Light");
    press_on_zoom(Qt::Key_Right, 2);
    ui.wait_for("1.2×");
    ui.screenshot("settings-persian");
    // The choices have been made but not saved, so the language in use must still be the old one.
    EXPECT_TRUE(UiLanguage::instance().is_persian());

    ui.click("ذخیره");
    ui.wait_for_toast("Saved"); // In the language that has just been chosen.
    ui.wait_until_gone("dialog");
    test::wait_until([&] { return is_english_light_and_zoomed(); });

    ui.close();
    // The language object survives the close and would still say English. Setting it back to
    // Persian proves that reopening reads the stored choice.
    UiLanguage::instance().set_persian(true);
    ui.open();
    EXPECT_TRUE(is_english_light_and_zoomed());
    ui.click("Settings");
    ui.wait_for("1.2×");
    ui.screenshot("settings-light");
}

TEST_F(Settings, OpenedByKeyboardTheFirstTabHasTheRing) {
    ui.open();
    // The reason matters: Qt Quick Controls set visualFocus just for focus that came by keyboard,
    // and the ring checked below depends on it.
    ui.find("Settings").forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Return);
    ui.wait_for("dialog");
    ui.settle();
    EXPECT_EQ(ui.focused(), "General");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
}

TEST_F(Settings, CancelChangesNothingAndSaveIsOfferedOnlyForRealChanges) {
    ui.open();
    const auto config = ui.read_config();
    const auto data = json::write(ui.launcher_data());
    ui.click("Settings");
    EXPECT_FALSE(offers_to_save());
    ui.click("Light");
    EXPECT_TRUE(offers_to_save());
    // Dark is the stored theme, so choosing it again leaves nothing to save. Pending values are
    // compared with the stored ones, not counted as edits.
    ui.click("Dark");
    EXPECT_FALSE(offers_to_save());

    ui.click("فارسی");
    // Twelve steps of 0.1 from 1 would give 2.2, but the zoom stops at 1.75. One step back lands
    // on 1.7, not 1.65, so steps keep to tenths. Twenty more stop at the lower end, 0.5.
    press_on_zoom(Qt::Key_Right, 12);
    ui.wait_for("1.75×");
    press_on_zoom(Qt::Key_Left, 1);
    ui.wait_for("1.7×");
    press_on_zoom(Qt::Key_Left, 20);
    // A pending value has to survive a change of tab.
    ui.click("About");
    ui.click("General");
    ui.wait_for("0.5×");

    ui.click("Cancel");
    ui.click("Settings");
    ui.wait_for("1×");
    EXPECT_FALSE(offers_to_save());
    ui.close();
    EXPECT_EQ(ui.read_config(), config);
    EXPECT_EQ(json::write(ui.launcher_data()), data);
}

TEST_F(Settings, SaveKeepsWhatWasStoredMeanwhileAndOverlaysInTheirOrder) {
    test::StandInPlugin{ui.paths(), "themes"}.constant("add_themes", R"([
        {"id": "sea", "name": "Sea", "description": "Deep and calm",
         "settings": "{\"bg\": \"#06283d\", \"primary\": \"#47b5ff\"}"},
        {"id": "round", "name": "Round", "type": "overlay", "settings": "{\"round\": 12}"},
        {"id": "pink", "name": "Pink", "type": "overlay", "settings": "{\"primary\": \"#ff66aa\"}"}])");
    ui.edit_launcher_data([&](app::LauncherData& data) {
        data.overlay_themes = {"round", "uninstalled"};
        data.custom_minecraft_dir = to_utf8(ui.profile.root() / "games");
    });
    ui.open();
    ui.click("Settings");
    // Round is stored as on, so its first click takes it out, Pink is appended, and the second
    // click puts Round back at the end. The result is uninstalled, pink, round: an overlay whose
    // plugin is absent keeps its place.
    for (const auto* name : {"Sea", "Round", "Pink", "Round", "Use default"})
        ui.click(name);
    EXPECT_TRUE(ui.property("gameFolder", "text").toString().endsWith(".minecraft"));
    ui.screenshot("settings-themes");

    // Stored by someone else while the dialog is open. Save must write its own fields into the
    // current data, not put back the copy it opened with.
    ui.perform(app::ChangeLauncherData{[](app::LauncherData& data) { data.current_account = "new"; }});
    ui.click("Save");
    ui.wait_for_toast("Saved");
    const auto data = ui.launcher_data();
    EXPECT_EQ(data.base_theme, "sea");
    EXPECT_EQ(data.overlay_themes, (std::vector<std::string>{"uninstalled", "pink", "round"}));
    EXPECT_EQ(data.custom_minecraft_dir, std::nullopt);
    EXPECT_EQ(data.current_account, "new");
}

TEST_F(Settings, ALanguageThatCouldNotBeReadIsNotOverwritten) {
    ui.open();
    // A lone brace is not valid JSON, so the dialog opens without knowing the stored language.
    write_file(ui.paths().config / "zorv.json", "{");
    ui.back().invalidate(app::InvalidateTarget::Preferences);
    ui.click("Settings");
    ui.click("Light");
    // The file can be read again by the time of Save. As the player chose no language, Save must
    // leave this one as it is.
    ui.write_config(R"({"preferences": {"language": "basque"}})");
    ui.click("Save");
    ui.wait_for_toast("Saved");
    EXPECT_EQ(json::to_text(ui.read_config()), R"({"preferences":{"language":"basque"}})");
}

TEST_F(Settings, AFailedWriteKeepsTheDialogOpenAndTheLanguageAsItWas) {
    ui.open();
    ui.click("Settings");
    ui.click("فارسی");
    ui.click("Light");
    const auto file = app::LauncherData::path(ui.paths().internal);
    fs::remove(file);
    // A folder with something in it can be neither written as a file nor replaced by a rename, so
    // the write has to fail.
    fs::create_directories(file / "in the way");
    ui.click("Save");
    ui.wait_for_toast("Failed to write launcher data");
    ui.settle();
    EXPECT_TRUE(offers_to_save());
    // The language belongs to another file that could have been written, yet it must not be stored
    // when the launcher data fails.
    EXPECT_EQ(ui.perform(app::FetchPreferences{}), config::Language::AmericanEnglish);
}

TEST_F(Settings, AConfigurationThatCannotBeWrittenKeepsTheDialogOpenWithTheLanguage) {
    ui.open();
    ui.click("Settings");
    ui.click("فارسی");
    ui.click("Light");
    // This time the launcher data can be written and the file with the language cannot.
    const auto file = ui.paths().config / "zorv.json";
    fs::remove(file);
    fs::create_directories(file / "in the way");
    ui.click("Save");
    ui.wait_for_toast("Failed to save config");
    ui.settle();
    EXPECT_TRUE(ui.shows("dialog"));
    EXPECT_TRUE(offers_to_save());
    EXPECT_FALSE(UiLanguage::instance().is_persian());
}

TEST_F(Settings, ShowTheLaunchersLogsAndFactsAboutTheBuild) {
    write_file(ui.paths().logs / "gui" / "log-1000.txt", "long ago\n");
    ui.open();
    ui.click("Settings");
    ui.click("Logs");
    ui.click("logPicker");
    ui.click("log-1000.txt");
    ui.wait_for("long ago");
    ui.screenshot("settings-logs");

    // Another launcher's start clears old logs away and adds its own: the picker lists them again as it
    // opens, and a chosen log that went is no longer named.
    remove_path(ui.paths().logs / "gui" / "log-1000.txt");
    write_file(ui.paths().logs / "gui" / "log-3000.txt", "another launcher\n");
    ui.click("logPicker");
    ui.wait_for("popover > log-3000.txt");
    EXPECT_FALSE(ui.shows("popover > log-1000.txt"));
    ui.press(Qt::Key_Escape);
    // The chosen log is gone, so the picker falls back to the running launcher's own output.
    test::wait_until([&] { return ui.property("logPicker", "text") == "Current Output"; });

    ui.click("About");
    ui.wait_for("Application > Installed");
    ui.wait_for("System > 64-bit");
    ui.screenshot("settings-about");
}

} // namespace
} // namespace zorv::gui
