/*
 * Tests the dialog that creates and edits instances and templates, from the controls on screen
 * down to what ends up in the config file. A typical test writes a config, opens the dialog,
 * changes fields, saves, and compares the stored entry with the expected JSON. Fields fill in only
 * after the config has been read in the background, so the helpers of the fixture wait for a field
 * to appear or for a value to be shown. Some rules are checked below the dialog instead, on a
 * ConfigEditor or a ConfigDraft directly.
 */
#include "app/ops/item_changes.h"
#include "app/ops/items.h"
#include "base/files.h"
#include "config/ids.h"
#include "gui/config/config_draft.h"
#include "gui/config/config_editor.h"
#include "support/base/failure_of.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

#include <cmath>

namespace zorv::gui {
namespace {

using app::ConfigKind;
using testing::HasSubstr;

class ConfigEditorTest : public testing::Test {
protected:
    // Opens the dialog for an existing item, or for the base template if there is no ID. The wait
    // is for a field of the form, so that the caller does not act on controls that are not there
    // yet.
    void edit(std::optional<std::string> id, ConfigKind kind = ConfigKind::Instance) {
        ui.front().set_modal(modal::Config{{.id = std::move(id), .kind = kind}});
        ui.wait_for("Datapack folder");
    }

    void create(ConfigKind kind) {
        ui.front().set_modal(modal::Config{{.creating = true, .kind = kind}});
        ui.wait_for("ID");
    }

    /// The list stays open after a choice, until the pointer leaves it.
    void choose(const QString& section, const QString& option) {
        ui.click(section);
        ui.click("popover > " + option);
        // Moves the pointer to 10 pixels above and left of the list's corner, which makes it
        // close. Left open, it would get in the way of the next click.
        ui.hover(ui.find("popover").mapToScene({-10, -10}).toPoint());
        ui.wait_until_gone("popover");
    }

    // Values that come from a parent or from a list of versions arrive later than the control
    // itself, so checking the text at once would be too early.
    void wait_until_shown(const QString& section, const QString& text) const {
        test::wait_until([&] { return ui.property(section, "text") == text; });
    }

    QStringList options(const QString& section) const {
        QStringList labels;
        for (const auto& option : ui.property(section, "options").toList())
            labels.append(option.toMap()["label"].toString());
        return labels;
    }

    /// The toast comes before the editor hears that the save is done, and closes.
    void save() {
        // Toasts of earlier saves may still be there, so a save counts as done when there are more
        // than before, not when there is one at all.
        const auto before = ui.toasts().count("Saved");
        ui.click("Save");
        test::wait_until([&] { return ui.toasts().count("Saved") > before; },
                         [&] { return ui.toasts().join('\n'); });
        ui.wait_until_gone("dialog");
    }

    // Both sides are normalized before they are compared as text, so a difference in the spelling
    // of the JSON alone does not count. The section must be in the file. ASSERT_TRUE leaves just
    // this helper if the entry is missing, and the calling test goes on.
    void expect_stored(std::string_view section, std::string_view id, std::string_view expected) const {
        const auto file = ui.read_config();
        const auto* stored = file.find(section)->find(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(json::to_text(stored->normalized()), json::to_text(json::parse(expected).normalized()));
    }

    test::TestApp ui;
};

TEST_F(ConfigEditorTest, CreatesAnInstanceUnderAnIdMadeFromItsName) {
    // The plugin has to be in place before the window opens. It offers two loaders, of which paper
    // is for servers.
    test::StandInPlugin{ui.paths(), "loaders"}
        .constant("add_supported_loaders", R"(["fabric", "paper"])")
        .constant("get_loader_versions", R"(["0.16"])");
    ui.open();
    create(ConfigKind::Instance);
    EXPECT_FALSE(ui.shows("Launch Settings"));
    EXPECT_EQ(ui.focused(), "Name");

    // An empty form is refused for its ID first. Once a name is given, the ID follows from it, and
    // the next complaint is about the version.
    ui.click("Save");
    ui.wait_for_toast("ID is missing");
    ui.fill("Name", "My Pack");
    ui.click("Save");
    ui.wait_for_toast("Version is missing");

    choose("Minecraft version", "9.1");
    choose("Loader", "Fabric");
    // The new instance is a client, so paper is left out, while Inherit and Vanilla are offered
    // without any plugin.
    EXPECT_EQ(options("Loader"), (QStringList{"Inherit", "Vanilla", "Fabric"}));
    choose("Loader version", "0.16");
    ui.screenshot("config-create");
    save();

    EXPECT_FALSE(ui.shows("Creating new instance"));
    // The name My Pack became the ID my-pack, and the loader and its version are stored as one
    // string.
    expect_stored("instances",
                  "my-pack",
                  R"({"type": "client", "name": "My Pack", "version": "9.1", "loader": "fabric@0.16"})");
}

TEST_F(ConfigEditorTest, APressOutsideKeepsTheDialogAndWhatWasTyped) {
    ui.open();
    create(ConfigKind::Instance);
    ui.fill("Name", "My Pack");
    // The bell lies outside the dialog, where a press could be taken for a wish to dismiss it.
    ui.click("bell");
    EXPECT_EQ(ui.property("Name", "text"), "My Pack");
    EXPECT_FALSE(std::holds_alternative<std::monostate>(ui.front().modal()));
    ui.screenshot("config-after-press-outside");
}

// The real list holds some 900 versions, all of them listed: typing searches nothing.
TEST_F(ConfigEditorTest, TheVersionListStaysOpenAfterAChoiceAndTypingFiltersNothing) {
    ui.open();
    create(ConfigKind::Instance);
    ui.click("Minecraft version");
    // The list may still be on its way.
    ui.wait_for("popover > 9.1");
    ui.type("9.");
    // Latest does not contain what was typed, so it would have gone if typing filtered the list.
    EXPECT_TRUE(ui.shows("popover > Latest"));
    ui.click("popover > 9.1");
    wait_until_shown("Minecraft version", "9.1");
    EXPECT_TRUE(ui.shows("popover"));
    ui.screenshot("config-version-open-after-choice");
    ui.click("popover > Latest");
    wait_until_shown("Minecraft version", "Latest");
    ui.hover(QPoint{0, 0});
    ui.wait_until_gone("popover");
}

TEST_F(ConfigEditorTest, ATypedIdStopsFollowingTheNameAndMustBeFitForAFolder) {
    ui.open();
    create(ConfigKind::Instance);
    choose("Minecraft version", "Latest");
    ui.fill("ID", "../up");
    ui.click("Save");
    ui.wait_for_toast(
        QString::fromStdString(fmt::format("Invalid instance ID '../up': {}", config::id_rule)));

    // A reason too long for the card opens whole under a press, and stands whole in the bell.
    ui.dismiss_toasts();
    ui.fill("ID", "CON");
    ui.click("Save");
    const auto refusal =
        QString::fromStdString(fmt::format("Invalid instance ID 'CON': {}", config::id_rule));
    ui.wait_for_toast(refusal);
    // The card cuts the reason short at first. The press on it below opens it to its full length.
    test::wait_until([&] { return ui.property("toasts > title", "truncated").toBool(); });
    ui.click("toasts > " + refusal);
    test::wait_until([&] { return !ui.property("toasts > title", "truncated").toBool(); });
    ui.screenshot("toast-long-reason");
    ui.dismiss_toasts();

    ui.fill("ID", "mine");
    // The name is changed after the ID was typed by hand, so the entry must be stored under mine
    // and not under other.
    ui.fill("Name", "Other");
    save();
    expect_stored("instances", "mine", R"({"type": "client", "name": "Other", "version": "latest"})");

    ui.click("bell");
    test::wait_until([&] { return ui.shows("notifications > " + refusal); });
    const auto titles = ui.find_all("notifications > title");
    // The refusal is looked up by its full text among the titles in the bell, since other toasts
    // have left their notifications there too.
    const auto kept = std::ranges::find(
        titles, refusal, [](const QQuickItem* title) { return title->property("text").toString(); });
    ASSERT_NE(kept, titles.end());
    EXPECT_FALSE((*kept)->property("truncated").toBool());
    ui.screenshot("bell-long-reason");
}

TEST(ConfigDraft, RefusesANewIdTooLongToNameAFolder) {
    // One character more than the limit of 255. The version and the type are filled in so that the
    // ID is the only reason left for build() to fail; with one character removed it passes.
    ConfigDraft draft{.target = {.creating = true}, .id = std::string(256, 'a')};
    draft.config.instance.version = game::MinecraftVersion::parse("latest");
    draft.config.instance.type = Side::Client;
    EXPECT_EQ(test::failure_of([&] { draft.build(); }), "An instance ID may be at most 255 characters long");
    draft.id.pop_back();
    EXPECT_NO_THROW(draft.build());
}

TEST_F(ConfigEditorTest, RenamingKeepsTheIdAndEverythingWithoutAControlAndLeavesABackup) {
    // The memory bounds and the unknown key mystery must survive an edit that only touches the
    // name.
    ui.write_config(R"({"instances": {"my-pack": {"type": "client", "name": "My Pack", "version": "24w14a",
        "launch": {"memory": {"min": "1G", "max": "6G"}}, "mystery": {"a": [1]}}}})");
    ui.open();
    edit("my-pack");
    ui.wait_for("Configuring instance my-pack");
    wait_until_shown("Minecraft version", "24w14a");
    ui.fill("Name", "Renamed");

    // Makes every configuration be read again.
    ui.perform(app::SaveConfig{.target = {.kind = ConfigKind::BaseTemplate}});
    ui.perform(app::FetchItems{});
    ui.screenshot("config-edit");
    save();

    const auto file = json::read<config::InstanceConfigs>(*ui.read_config().find("instances"));
    ASSERT_EQ(file.size(), 1U);
    const auto& stored = file.at("my-pack");
    EXPECT_EQ(stored.name, "Renamed");
    EXPECT_EQ(stored.launch.memory, (config::LaunchMemory{config::MemoryBounds{"1G", "6G"}}));
    EXPECT_EQ(json::to_text(stored.extra.at("mystery")), R"({"a":[1]})");
    // The backup holds the file as it was before the last save, so the old name is still found
    // there.
    EXPECT_NE(read_file(ui.paths().config / "zorv_write_backup.json").find("My Pack"), std::string::npos);
}

TEST_F(ConfigEditorTest, AFailedSaveKeepsTheDialogOpenWithTheEditsToTryAgain) {
    ui.write_config(R"({"instances": {"sky": {"type": "client", "name": "Sky", "version": "9.1"}}})");
    ui.open();
    edit("sky");
    ui.fill("Name", "Renamed");
    // As on a full disk: every save keeps a copy of the old file first, and that copy cannot be written.
    const auto copy = ui.paths().config / "zorv_write_backup.json";
    // A folder takes the place of the backup file, and it is not empty, so it can be neither
    // written to nor simply replaced. This also works where the test may write anywhere.
    create_folders(copy / "in the way");

    ui.click("Save");
    EXPECT_THAT(ui.wait_for_toast("Failed to save config").toStdString(),
                HasSubstr("Failed to backup config"));
    // Save is disabled while the save is under way; once it is enabled again, the failure has
    // reached the dialog.
    test::wait_until([&] { return ui.property("dialog > Save", "enabled").toBool(); });
    EXPECT_TRUE(ui.shows("Configuring instance sky"));
    EXPECT_EQ(ui.property("Name", "text"), "Renamed");
    EXPECT_TRUE(ui.property("dialog > Save", "primary").toBool());
    // The failure came before the config itself was touched, so the old entry is still whole.
    expect_stored("instances", "sky", R"({"type": "client", "name": "Sky", "version": "9.1"})");

    remove_path(copy);
    save();
    ui.wait_until_gone("dialog");
    expect_stored("instances", "sky", R"({"type": "client", "name": "Renamed", "version": "9.1"})");
}

TEST_F(ConfigEditorTest, ShowsInheritedValuesWithoutStoringThem) {
    ui.write_config(
        R"({"templates": {"t": {"name": "Family", "version": "9.1", "loader": "vanilla", "launch": {"java": "system"}}},
        "instances": {"sky": {"from": "t", "type": "client"}}})");
    ui.open();
    edit("sky");
    wait_until_shown("Minecraft version", "9.1");
    wait_until_shown("Loader", "Vanilla");
    ui.screenshot("config-inherited");
    ui.click("Launch Settings");
    wait_until_shown("Java", "System");
    // Saved without an edit: the version, loader and Java shown in the dialog come from the
    // template and must not be copied into the instance.
    save();
    expect_stored("instances", "sky", R"({"from": "t", "type": "client"})");
}

TEST_F(ConfigEditorTest, SavesNothingBeforeTheFileHasBeenReadAfresh) {
    ui.write_config(R"({"templates": {"t": {"name": "Old"}}})");
    ui.open();
    edit("t", ConfigKind::Template);
    // The file changes behind the launcher's back, after the first editor has read it. Another
    // editor must start from this content and not from the earlier one.
    ui.write_config(R"({"templates": {"t": {"name": "Edited by hand"}}})");

    const auto target = [](const char* id) {
        return QVariantMap{
            {"target", QVariant::fromValue(app::ConfigTarget{.id = id, .kind = ConfigKind::Template})}};
    };
    auto& editor = ui.make<ConfigEditor>(target("t"));
    // Called before the reading is done, when the draft does not hold the file's content yet.
    // Saving now would replace the entry with that draft.
    EXPECT_FALSE(editor.save());
    test::wait_until([&] { return editor.is_loaded(); });
    EXPECT_EQ(editor.draft().config.instance.name, "Edited by hand");
    EXPECT_FALSE(editor.has_changes());

    auto& absent = ui.make<ConfigEditor>(target("absent"));
    test::wait_until([&] { return !absent.is_loading(); });
    EXPECT_FALSE(absent.save());
    // Loading has ended but nothing was loaded, so save() still refuses, and the reason can be
    // read from the property.
    EXPECT_EQ(absent.property("failure").toString(), "Template 'absent' does not exist");

    auto& gone =
        ui.make<ConfigEditor>(QVariantMap{{"target", QVariant::fromValue(app::ConfigTarget{.id = "gone"})}});
    test::wait_until([&] { return !gone.is_loading(); });
    EXPECT_EQ(gone.property("failure").toString(), "Instance 'gone' does not exist");
}

TEST_F(ConfigEditorTest, ATemplateCannotBecomeItsOwnAncestor) {
    ui.write_config(
        R"({"templates": {"a": {}, "b": {"from": "a"}, "c": {"from": "b"}, "d": {"from": ["c", "e"]}, "e": {}}})");
    ui.open();
    edit("a", ConfigKind::Template);
    test::wait_until([&] {
        // The template itself is not offered as its own parent, but its descendants b, c and d
        // are. Choosing one of those is refused on saving instead.
        return options("Parent Templates") == QStringList{"Base Template", "b", "c", "d", "e"};
    });

    auto& editor = ui.make<ConfigEditor>(
        {{"target", QVariant::fromValue(app::ConfigTarget{"a", false, ConfigKind::Template})}});
    test::wait_until([&] { return editor.is_loaded(); });
    // c derives from b and b from a, so with c as its parent a would be its own ancestor.
    editor.edit([](ConfigDraft& draft) { draft.config.instance.from = {"c"}; });
    // The check needs the parents to be resolved, which happens in the background after the edit.
    test::wait_until([&] { return !editor.draft().parents.empty(); });
    EXPECT_FALSE(editor.save());
    ui.wait_for_toast("Template a cannot derive from itself");

    // Only the file shows this one: of several parents, the resolved template remembers the last.
    app::SaveConfig hidden{.target = {"a", false, ConfigKind::Template}};
    // d derives from c and e. The last of them, e, has no parents and looks harmless; the way back
    // to a leads through c.
    hidden.config.instance.from = {"d"};
    EXPECT_THROW(ui.perform(hidden), Error);
}

TEST_F(ConfigEditorTest, ATemplatesClientLoaderLeavesTheServersAlone) {
    ui.write_config(R"({"base_template": {"loader": "paper"}})");
    ui.open();
    edit(std::nullopt, ConfigKind::BaseTemplate);
    EXPECT_FALSE(ui.shows("Name"));
    choose("Client loader", "Vanilla");
    ui.screenshot("config-base");
    save();
    // One loader stood for both sides before. Changing the client's splits it in two, and the
    // server keeps paper.
    EXPECT_EQ(json::to_text(*ui.read_config().find("base_template")->find("loader")),
              R"({"client":"vanilla","server":"paper"})");
}

TEST_F(ConfigEditorTest, TheBaseTemplateIsAParentThatPassesItsSettingsOn) {
    ui.write_config(R"({"base_template": {"launch": {"java": "system"}},
        "instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.open();
    edit("sky");
    choose("Parent Templates", "Base Template");
    save();
    // The base template is named as a parent like any other, under the ID base, and its Java
    // setting is not copied into the instance.
    expect_stored("instances", "sky", R"({"type": "client", "version": "9.1", "from": "base"})");

    ui.front().closeModal();
    edit("sky");
    ui.click("Launch Settings");
    wait_until_shown("Java", "System");
    // The resolved configuration is checked as well, so that the setting is not merely shown in
    // the dialog but also in effect.
    const auto effective = ui.perform(app::FetchInstanceConfig{"sky"});
    ASSERT_TRUE(effective);
    EXPECT_EQ(effective->resolved.launch.java, "system");
}

TEST_F(ConfigEditorTest, OnlyTheExactTextOfABuiltInJavaKindNamesIt) {
    ui.write_config(R"({"instances": {
        "a": {"type": "client", "version": "9.1", "launch": {"java": "zulu"}},
        "b": {"type": "client", "version": "9.1", "launch": {"java": "Zulu"}}}})");
    ui.open();
    // Each case has an ID, the kind to be shown and the path to be shown. The first is the
    // built-in kind; the second differs from it by a capital, so it is taken for a path. An empty
    // path means that no path field may appear.
    for (const auto& [id, shown, path] : {std::tuple{"a", "Zulu", ""}, {"b", "Custom", "Zulu"}}) {
        edit(id);
        ui.click("Launch Settings");
        wait_until_shown("Java", shown);
        EXPECT_EQ(ui.shows("Custom Java Path"), *path != '\0') << id;
        if (*path) {
            EXPECT_EQ(ui.property("Custom Java Path", "text"), path);
        }
        ui.front().closeModal();
    }
}

TEST_F(ConfigEditorTest, JavaIsAKindOrAPathAndAnEmptyPathIsUnset) {
    ui.write_config(
        R"({"instances": {"sky": {"type": "client", "version": "9.1", "launch": {"java": "zulu"}}}})");
    ui.open();
    edit("sky");
    ui.click("Launch Settings");
    wait_until_shown("Java", "Zulu");
    EXPECT_FALSE(ui.shows("Custom Java Path"));

    choose("Java", "Custom");
    // Begins like the kind system but is not equal to it, so it is treated as a path, and one that
    // does not exist.
    ui.fill("Custom Java Path", "system32");
    ui.wait_for("Path does not exist");
    ui.screenshot("config-java");
    ui.fill("Custom Java Path", QString::fromStdString(to_utf8(ui.profile.root())));
    ui.wait_until_gone("Path does not exist");
    ui.fill("Custom Java Path", "");
    save();
    // Emptying the path removes the setting, and the launch section that held nothing else goes
    // with it.
    expect_stored("instances", "sky", R"({"type": "client", "version": "9.1"})");
}

TEST_F(ConfigEditorTest, PluginSectionsAreTabsWhoseControlsAreStoredAtTheirDottedIds) {
    // VSync names its section by ID, and the control gfx gives that section its title. Greeting is
    // for servers, so its tab must not appear for a client. The last control has the ID of the
    // instance's own version and clashes with it once it is used.
    test::StandInPlugin{ui.paths(), "tweaks"}.constant("add_instance_config_controls", R"({"controls": [
        {"id": "video.vsync", "name": "VSync", "schema": ["boolean"], "section": "gfx"},
        {"id": "gfx", "name": "Graphics", "schema": ["section"], "icon": "palette"},
        {"id": "motd", "name": "Greeting", "schema": ["string"], "section": "Hosting", "side": "server"},
        {"id": "version", "name": "Clashing", "schema": ["boolean"]}]})");
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1", "video": {"fov": 90}}}})");
    ui.open();
    edit("sky");
    ui.click("Plugins");
    EXPECT_FALSE(ui.shows("Hosting"));
    ui.click("Clashing");
    ui.click("Save");
    // value(0) gives an empty string if there is no toast, so the check fails instead of reading
    // past the end.
    EXPECT_TRUE(ui.toasts().value(0).startsWith("Invalid plugin settings"));
    ui.click("Cancel");

    edit("sky");
    ui.click("Graphics");
    ui.click("VSync");
    ui.screenshot("config-plugin");
    save();
    // The dot in video.vsync leads into the object video, where the value is added beside fov
    // without replacing it.
    expect_stored(
        "instances", "sky", R"({"type": "client", "version": "9.1", "video": {"fov": 90, "vsync": true}})");
}

TEST_F(ConfigEditorTest, LeavesRoomForEachTitleBetweenTheFieldsOfANewItem) {
    ui.open();
    create(ConfigKind::Instance);
    // A title that was laid out before it had its width once stood one letter to a line and pushed its field
    // down.
    const auto& name = ui.find("Name");
    const auto& id = ui.find("ID");
    // Measured in the scene from the bottom of one field to the top of the next, which has to
    // leave at least 34 pixels for the title.
    EXPECT_GE(id.mapToScene({}).y() - name.mapToScene({0, name.height()}).y(), 16 + 18);
}

TEST_F(ConfigEditorTest, FieldsSideBySideStandLevelWithRoomForTheTitleBelowThem) {
    ui.open();
    create(ConfigKind::Instance);
    // A title first laid out in a narrow half wrapped, and Qt 6.4 kept its row as tall as that made it: one
    // field stood lower than its neighbour and ran into the title below.
    const auto area = [&](const QString& name) {
        const auto& item = ui.find(name);
        return QRectF{item.mapToScene({}), QSizeF{item.width(), item.height()}};
    };
    // Qt 6.8 lays the dialog out over more than one frame.
    test::wait_until([&] {
        const auto parents = area("Parent Templates");
        const auto plugin = area("Config plugin");
        // The two fields must start at the same height and may differ by a pixel in width, as half
        // of an odd width is not whole. The distance to Side counts from whichever of them reaches
        // lower.
        return parents.top() == plugin.top() && std::abs(parents.width() - plugin.width()) <= 1 &&
               area("Side").top() - std::max(parents.bottom(), plugin.bottom()) >= 16 + 18;
    });
}

} // namespace
} // namespace zorv::gui
