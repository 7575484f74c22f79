#include "base/files.h"
#include "support/gui/test_app.h"
#include "support/platform/on_windows.h"
#include "support/plugin/stand_in_plugin.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

class TransferDialogs : public testing::Test {
protected:
    TransferDialogs() { ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})"); }

    /// The list stays open after a choice, until the pointer leaves it.
    void choose(const QString& menu, const QString& option) {
        ui.click(menu);
        ui.click("popover > " + option);
        leave_list();
    }

    /// A choice that opened a dialog has closed it already.
    void leave_list() {
        if (ui.shows("popover"))
            ui.hover(ui.find("popover").mapToScene({-10, -10}).toPoint());
        ui.wait_until_gone("popover");
    }

    /// In place of the system's file dialog.
    void choose_file(const fs::path& file) {
        QMetaObject::invokeMethod(
            &ui.find("file"), "chosen", Q_ARG(QString, QString::fromStdString(to_utf8(file))));
    }

    void expect_refusal(const QString& button, const QString& complaint) {
        ui.click("dialog > " + button);
        EXPECT_EQ(ui.toasts().value(ui.toasts().size() - 1), complaint);
        EXPECT_TRUE(ui.shows("dialog"));
    }

    test::TestApp ui;
    test::StandInPlugin plugin{ui.paths(), "mover"};
};

TEST_F(TransferDialogs, AnInstanceIsExportedAndImportedAgain) {
    ZORV_SKIP_ON_WINDOWS("The stand-in plugin of this test is a script of sh, which Windows does not have");
    const std::string field =
        R"sh(field() { echo "$argument" | sed "s/.*\"$1\":\"\([^\"]*\)\".*/\1/"; }; )sh";
    plugin
        .constant("add_instance_transfer_formats", R"([{"id": "in", "name": "Import Only", "import": {}},
            {"id": "tar", "name": "Archive", "import": {}, "export": {}, "needs_import_side": true}])")
        .script("export_instance",
                field + R"sh(tar -cf "$(field result_path)" -C "$(field inst_dir)" .; result null)sh")
        .script("import_instance", field + R"sh(mkdir -p "$(field result_path)/.minecraft"
            tar -xf "$(field source_path)" -C "$(field result_path)/.minecraft"
            result '{"format": "tar", "config": {"type": "client", "version": "9.1"}}')sh");
    const auto instances = ui.paths().data / "instances";
    const auto archive = ui.profile.root() / "my pack.tar";
    write_file(instances / "sky" / ".minecraft" / "options.txt", "fov:90");
    ui.open();

    ui.double_click("cards > sky");
    ui.click("page > Update");
    ui.wait_for_toast("Instance updated");
    ui.dismiss_toasts();
    choose("moreMenu", "Export");
    expect_refusal("Export", "A format must be selected");
    ui.click("format");
    EXPECT_FALSE(ui.shows("Import Only"));
    ui.click("popover > Archive");
    EXPECT_TRUE(ui.shows("popover"));
    leave_list();
    expect_refusal("Export", "A file must be selected");
    choose_file(archive);
    EXPECT_FALSE(ui.shows("newId") || ui.shows("Side"));
    ui.click("dialog > Export");
    EXPECT_FALSE(ui.shows("dialog"));
    ui.wait_for_toast("Instance exported");

    ui.front().viewHome();
    choose("New", "Import Instance");
    choose("format", "Archive");
    EXPECT_FALSE(ui.shows("newId") || ui.shows("Side"));
    choose_file(archive);
    ui.wait_for("Side");
    expect_refusal("Import", "An instance ID must be provided");
    ui.fill("newId", "Pack");
    ui.press(Qt::Key_Home);
    ui.type("My ");
    EXPECT_EQ(ui.property("newId", "text"), "my-pack");
    ui.screenshot("import");
    ui.click("dialog > Import");
    ui.wait_for("cards > my-pack");
    EXPECT_EQ(read_file(instances / "my-pack" / ".minecraft" / "options.txt"), "fov:90");
}

TEST_F(TransferDialogs, SayWhenNoPluginOffersTheirDirection) {
    plugin.constant("add_instance_transfer_formats",
                    R"([{"id": "in", "name": "Import Only", "import": {}}])");
    ui.open();
    ui.front().set_modal(modal::Transfer{"sky"});
    ui.wait_for("No formats available. Please install some from plugins.");
    ui.screenshot("export-none");

    ui.front().set_modal(modal::Migrate{});
    ui.wait_for("No launcher formats available. Please install some from plugins.");
    EXPECT_FALSE(ui.find("dialog > Migrate").isEnabled());
}

TEST_F(TransferDialogs, MigrationTakesThePickedInstancesOfTheChosenLauncherAndStaysOpen) {
    ZORV_SKIP_ON_WINDOWS("The stand-in plugin of this test is a script of sh, which Windows does not have");
    plugin
        .constant("add_instance_transfer_formats", R"([{"id": "in", "name": "Import Only", "import": {}},
            {"id": "one", "name": "One", "migrate": {}}, {"id": "two", "name": "Two", "migrate": {}},
            {"id": "bare", "name": "Bare", "migrate": {}}, {"id": "bad", "name": "Bad", "migrate": {}}])")
        .script("check_migration", R"(case "$argument" in
            *one*) await "$dir/go"; result '{"instances": ["First", "Second"]}';;
            *two*) result '{"instances": ["Third", "Fourth"]}';;
            *bare*) result '{"instances": []}';;
            *) exit 1;; esac)")
        .recording("migrate_instances",
                   R"({"format": "two", "instances": {"fourth": {"type": "client", "version": "9.1"}}})");
    ui.open();
    choose("New", "Migrate Instances");
    ui.wait_for("Checking for launcher...");
    // The formats came after the dialog opened; the keyboard moves on to them from the buttons.
    test::wait_until([&] { return ui.window().activeFocusItem() == &ui.find("launcher"); });
    plugin.file("go", "");
    ui.click("Second");

    choose("launcher", "Bare");
    ui.wait_for("No instances found to migrate");
    EXPECT_FALSE(ui.find("dialog > Migrate").isEnabled());
    choose("launcher", "Bad");
    test::wait_until([&] { return ui.names().join('\n').contains("Failed to check for launcher: "); });
    choose("launcher", "Two");
    ui.click("Fourth");
    ui.click("Link");
    ui.screenshot("migrate");
    ui.click("dialog > Migrate");
    ui.wait_for_toast("Instances migrated");
    EXPECT_EQ(json::to_text(plugin.calls("migrate_instances").at(0)),
              R"({"format":"two","instances":["Fourth"],"link":true})");

    ui.click("dialog > Cancel");
    ui.wait_for("cards > fourth");
}

} // namespace
} // namespace zorv::gui
