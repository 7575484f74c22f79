/*
 * Writes an instance called "sky" to disk, opens its content list in the app, and checks what the
 * rows say and do: where a package comes from, what a removal changes, how a failed update is
 * marked. The fixture's constructor writes the config, the lock file and the mod files first, and
 * a test then opens the list in a dialog or on the instance's page. In the dialog an edit stays
 * unsaved, while on the page a removal is written at once. The last test needs no app: it turns
 * resolution errors straight into the texts of their view.
 */
#include "base/files.h"
#include "gui/config/content_model.h"
#include "gui/config/resolution_error_view.h"
#include "support/gui/test_app.h"
#include "support/pkg/stand_in_repository.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using pkg::ResolutionError;

constexpr auto not_installed = "Item is not yet installed. You may need to update your instance.";

/// An instance with something from each source: its modpack, its own packages, its template's, the lock
/// file's, and a loose file.
class ContentTabTest : public testing::Test {
protected:
    ContentTabTest() {
        for (const auto& [id, name, type] : {std::tuple{"pack", "Big Pack", "modpack"},
                                             {"maps", "World Maps", "mod"},
                                             {"gone", "Torches", "mod"},
                                             {"lib", "Library", "mod"},
                                             {"glow", "Glow", "shader"}})
            repository.add_declarative(id,
                                       std::string{R"({"meta": {"name": ")"} + name +
                                           R"("}, "properties": {"types": [")" + type + R"("]}})");

        // The instance is a client, so of its template's packages it takes r:glow and not r:ops.
        // r:unknown is asked for here but was not added to the repository, so it has no title of
        // its own.
        ui.write_config(R"({
            "preferences": {"language": "american_english",
                            "repositories": {"preferred": [{"id": "r", "url": "https://packages.example"}]}},
            "templates": {"t": {"version": "latest", "loader": "fabric", "packages": {"client": ["r:glow"], "server": ["r:ops"]}}},
            "instances": {"sky": {"from": "t", "type": "client", "modpack": "r:pack",
                                  "packages": ["r:maps@1.2", "r:gone", "r:unknown"]}}})");

        const auto addon = [&](const std::string& package, const std::string& file) {
            return launcher::LockfileAddon{
                .package = package, .file_name = file, .files = {to_utf8(game_dir / "mods" / file)}};
        };
        // r:maps counts as installed because maps.jar is both recorded here and on disk. gone.jar
        // is recorded but not written, so r:gone is not installed, and loose.jar is on disk
        // without a record. r:lib is recorded but not asked for in the config, which makes it a
        // dependency.
        write_file(game_dir / "zorv_lock.json",
                   json::to_text(launcher::InstanceLockfileContents{
                       .packages = {{"r:maps", {"1.3"}}, {"r:gone", {}}, {"r:lib", {"2.0"}}},
                       .addons = {addon("r:maps", "maps.jar"), addon("r:gone", "gone.jar")},
                       .modpack = launcher::LockfileModpack{.packages = {"r:lib"}}}));
        write_file(game_dir / "mods" / "maps.jar", "");
        write_file(game_dir / "mods" / "loose.jar", "");
    }

    // Opens the list in the dialog, where edits wait to be saved. A test that needs other files or
    // launcher data writes them before this call.
    void open_tab() {
        ui.open();
        ui.front().set_modal(modal::Config{{.id = "sky"}});
        ui.click("Content");
        wait_until_built();
    }

    /// The list builds its rows a few at a time, and those it has not shown yet take no clicks.
    void wait_until_built() {
        test::wait_until([&] { return ui.property("contentList", "displayMarginEnd").toDouble() == 0; });
        ui.wait_for("World Maps");
    }

    bool row_shows(const QString& row, const QString& name) const {
        return ui.shows("content:" + row + " > " + name);
    }

    void remove(const QString& row) {
        ui.click("content:" + row + " > More");
        ui.screenshot("content-menu");
        ui.click("Remove");
    }

    // Declared first because the repository and `game_dir` are built from it, and members are
    // built in the order of their declaration.
    test::TestApp ui;
    test::StandInRepository repository{ui.web};
    const fs::path game_dir = ui.paths().data / "instances" / "sky" / ".minecraft";
};

TEST_F(ContentTabTest, MarksEachRowByWhereItComesFrom) {
    open_tab();
    EXPECT_FALSE(row_shows("r:maps", not_installed));
    // The row shows the version that the config asks for, 1.2, although the lock file's entry says
    // 1.3.
    EXPECT_TRUE(row_shows("r:maps", "1.2"));
    EXPECT_TRUE(row_shows("r:gone", not_installed));
    EXPECT_TRUE(row_shows("r:glow", "Inherited from a template"));
    EXPECT_TRUE(row_shows("r:lib", "Dependency of another package"));
    EXPECT_TRUE(row_shows("r:pack", "Update the modpack and all packages"));
    EXPECT_FALSE(ui.shows("Loading"));
    ui.screenshot("content");

    // An opened package row lists its files; an opened modpack row lists the packages that it
    // brings.
    ui.click("World Maps");
    ui.wait_for("content:r:maps > maps.jar");
    ui.click("Big Pack");
    ui.screenshot("content-expanded");
    ui.click("content:r:pack > Library");
    EXPECT_EQ(ui.front().route(), Route{route::PackageView{PkgRequest::parse("r:lib")}});
}

TEST_F(ContentTabTest, ARowMenuOpensFromTheKeyboardAndGivesTheFocusBack) {
    open_tab();
    // Like a select's box, it opens on a press, not on an arrow, which the list takes to move between rows.
    ui.find("content:r:maps > More").forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Down);
    EXPECT_FALSE(ui.shows("popover"));
    // Down has moved the focus off the box, so it is put back before the press that opens the
    // menu.
    ui.find("content:r:maps > More").forceActiveFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Return);
    ui.wait_for("popover > Remove");
    // Escape leaves the list open; a second press of the box closes it.
    ui.press(Qt::Key_Escape);
    EXPECT_TRUE(ui.shows("popover"));
    ui.click("content:r:maps > More");
    ui.wait_until_gone("popover");
    EXPECT_EQ(ui.focused(), "More");

    ui.press(Qt::Key_Space);
    ui.click("popover > Remove");
    // The lock file still holds r:maps, so taking it out of the config turns its row into a
    // dependency instead of removing it.
    ui.wait_for("content:r:maps > Dependency of another package");
}

TEST_F(ContentTabTest, FiltersByOriginTypeAndName) {
    ui.start();
    auto& editor = ui.make<ConfigEditor>({{"instanceId", "sky"}});
    auto& content = ui.make<ContentModel>({{"editor", QVariant::fromValue(&editor)}});
    // Origin 0 keeps what the config and its template ask for, 1 the dependencies, and 2
    // everything, loose files included. An empty type or search does not narrow the rows.
    const auto names = [&](int origin, const char* type, const char* search) {
        content.setProperty("origin", origin);
        content.setProperty("type", type);
        content.setProperty("search", search);
        const auto* rows = content.property("rows").value<RowList*>();
        QStringList shown;
        for (int row = 0; row < rows->rowCount(); ++row)
            shown.append(rows->index(row).data(rows->roleNames().keys().front()).toMap()["name"].toString());
        return shown.join(' ');
    };
    // "WORLD" occurs in the title "World Maps" but not in the id, so a match shows that the titles
    // have arrived from the repository, and that the search ignores case.
    test::wait_until([&] { return names(2, "", "WORLD") == "r:maps"; });

    // The ids are printed, but their order follows the titles: Big Pack, Glow, Library, Torches,
    // World Maps. The row without a title and the loose file come last.
    EXPECT_EQ(names(2, "", ""), "r:pack r:glow r:lib r:gone r:maps r:unknown loose.jar");
    EXPECT_EQ(names(0, "", ""), "r:pack r:glow r:gone r:maps r:unknown");
    EXPECT_EQ(names(1, "", ""), "r:lib");
    // Library, World Maps and loose.jar contain an "l". So does Glow, but it is a shader and the
    // type leaves it out.
    EXPECT_EQ(names(2, "mod", "l"), "r:lib r:maps loose.jar");
}

TEST_F(ContentTabTest, ActionsWaitForUnsavedChangesAndBrowseUsesTheInheritedGame) {
    open_tab();
    remove("r:maps");
    ui.wait_for("content:r:maps > Dependency of another package");
    ui.click("Browse for Packages");
    ui.click("Update Packages");
    // Browsing and updating are both refused while the removal is unsaved, with one toast each.
    // Cancel then drops the removal.
    EXPECT_EQ(ui.toasts().count("You have unsaved changes"), 2);
    ui.click("Cancel");

    ui.front().set_modal(modal::Config{{.id = "sky"}});
    ui.click("Content");
    ui.click("Browse for Packages");
    // The instance names neither version nor loader itself. The search has to start from what the
    // template leads to, with "latest" resolved to 9.1, and carry the instance's id.
    test::wait_until([&] {
        return ui.front().route() ==
               Route{route::PackageBrowse{PackageBrowsePreset{{"9.1"}, Loader::Fabric, "sky"}}};
    });
    // What is found there is offered to the instance that the search began from.
    ui.front().viewPackage("r:glow");
    ui.front().set_modal(modal::InstallPackage{PkgRequest::parse("r:glow")});
    test::wait_until([&] { return ui.property("dialog > sky", "selected").toBool(); });
    // Going home ends that search, so the same dialog no longer selects the instance beforehand.
    ui.front().navigate(route::Home{});
    ui.front().set_modal(modal::InstallPackage{PkgRequest::parse("r:glow")});
    ui.wait_for("dialog > sky");
    // A selection that came late would slip past the check below, so the window is left to come to
    // rest first.
    ui.settle();
    EXPECT_FALSE(ui.property("dialog > sky", "selected").toBool());
}

TEST_F(ContentTabTest, OnTheInstancePageARemovalIsSavedAtOnce) {
    ui.open();
    ui.front().navigate(route::Instance{"sky"});
    ui.click("Content");
    wait_until_built();
    ui.screenshot("content-page");
    // Neither the template nor the lock file holds r:unknown, so unlike r:maps its row disappears
    // altogether.
    remove("r:unknown");
    ui.wait_for_toast("Saved");
    EXPECT_EQ(json::to_text(*ui.read_config().find("instances")->find("sky")->find("packages")),
              R"(["r:maps@1.2","r:gone"])");
    EXPECT_FALSE(ui.shows("content:r:unknown"));
}

TEST_F(ContentTabTest, NamesItsPackagesEvenWhenTheLockFileIsDamaged) {
    write_file(game_dir / "zorv_lock.json", "{");
    open_tab();
    // With no readable lock file the row goes by the request as written, version included, and
    // maps.jar on disk is not enough to count as installed.
    EXPECT_TRUE(row_shows("r:maps@1.2", not_installed));
}

TEST_F(ContentTabTest, ShowsWhyTheLastUpdateFailed) {
    ui.edit_launcher_data([](app::LauncherData& data) {
        data.last_resolution_errors["sky"] = ResolutionError::in_package(
            PkgRequest::parse("r:maps"),
            {ResolutionError::IncompatiblePackage{PkgRequest::parse("r:lib"), {"a", "b"}}});
    });
    open_tab();
    // The title and the package's name are separate texts, hence the space at the end. The click
    // opens the explanation.
    ui.click("In package ");
    ui.wait_for(" is incompatible with packages a,b");
    ui.screenshot("content-error");
}

TEST(ContentTab, MarksThePackageThatAnUpdateFailedWithAndItsToastNamesIt) {
    test::TestApp ui;
    test::StandInRepository shop{ui.web};
    shop.add_mod("lamp").add_mod("river-valley").add_mod("torch");
    // Puts other content behind the mod's file name, so the download no longer fits its checksum.
    // The package that fails stands between two others in the config, which shows that the mark
    // goes to the right row.
    shop.add_file("river-valley-1.0.jar", "something else");
    // The text passes through fmt::format, so each brace of the JSON is doubled and the single
    // pair takes the repository's address.
    ui.write_config(fmt::format(R"({{
        "preferences": {{"language": "american_english",
                         "repositories": {{"preferred": [{{"id": "shop", "url": "{}"}}]}}}},
        "instances": {{"sky": {{"type": "client", "version": "9.1", "packages": ["lamp", "river-valley", "torch"]}}}}}})",
                                shop.url()));
    ui.open();
    ui.front().navigate(route::Instance{"sky"});
    ui.click("Content");
    ui.wait_for("content:river-valley");
    ui.click("Update Packages");
    ui.click("Confirm");
    EXPECT_THAT(ui.wait_for_toast("Failed to update packages for sky").toStdString(),
                testing::HasSubstr("Failed to acquire addon"));
    EXPECT_EQ(ui.property("toasts > cause", "text").toString(),
              "river-valley: checksum for addon file does not match");
    ui.wait_for("content:river-valley > The last update failed with this package");
    EXPECT_EQ(ui.property("content:river-valley > installFailure", "text").toString(),
              "river-valley: checksum for addon file does not match");
    // On a row without a failure this element reads as the package's own name, so "lamp" here and
    // "river-valley" at the end both mean that there is no mark.
    EXPECT_EQ(ui.property("content:lamp > installFailure", "text").toString(), "lamp");
    ui.screenshot("content-failed-package");

    // The next update marks only what fails then.
    shop.add_file("river-valley-1.0.jar", "river-valley-1.0.jar");
    ui.click("Update Packages");
    ui.click("Confirm");
    ui.wait_for_toast("Packages updated");
    ui.wait_until_gone("content:river-valley > The last update failed with this package");
    EXPECT_EQ(ui.property("content:river-valley > installFailure", "text").toString(), "river-valley");
}

TEST(ResolutionErrorView, ExplainsTheInnermostCause) {
    using E = ResolutionError;
    const auto a = PkgRequest::parse("a");
    const auto b = PkgRequest::parse("b");
    // The title and its package come before the bar, the explanation after it. In the first case a
    // wraps b, which wraps the failure: the title names a, the outermost package, the text is the
    // innermost cause, and b is not mentioned. An extension error that names no package leaves out
    // the words "for package".
    const std::pair<E, const char*> cases[] = {
        {E::in_package(a, E::in_package(b, {E::FailedToPreload{"Offline"}})), "In package a|Offline"},
        {{E::NoValidVersionsFound{a, {VersionPattern::single("1.20"), VersionPattern::single("1.21")}}},
         "No valid versions found|No valid versions found for package a. Constraints: 1.20,1.21"},
        {{E::ExtensionNotFulfilled{std::nullopt, b}}, "Extension not fulfilled|Extension b not fulfilled"},
        {{E::ExplicitRequireNotFulfilled{a, b}},
         "Explicit require not fulfilled|Explicit require a not fulfilled for package b"},
    };
    for (const auto& [error, expected] : cases) {
        const auto view = resolution_error_view(error);
        const auto text = [&](const char* key) { return view[key].toString(); };
        EXPECT_EQ(text("title") + text("titlePackage") + '|' + text("before") + text("subject") +
                      text("after"),
                  expected);
    }
}

} // namespace
} // namespace zorv::gui
