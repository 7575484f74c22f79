/*
 * Checks how game versions are searched, filtered and sorted, and how the versions page installs,
 * repairs and plays them. The first test hands fixed entries and statuses straight to the index.
 * The others drive the app through a shared fixture: whatever a test needs of plugins, config,
 * files or web faults is set up first, then open() shows the page, and clicks by label lead to the
 * texts that are checked. Work goes on in the background, so a test waits for the state that an
 * action leads to before it checks what else is shown at that moment.
 */
#include "app/ops/launch.h"
#include "base/files.h"
#include "gui/versions/version_index.h"
#include "platform/folders.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using app::VersionStatus;
using test::StandInMojang;
using testing::HasSubstr;

TEST(VersionIndex, SearchesFiltersAndSorts) {
    const VersionIndex index{{{"Mine", "1.9", "forge", "release", true},
                              {"1.10", {}, {}, "release"},
                              {"1.10-fabric", "1.10", "fabric", "release"},
                              {"1.10-pre1-neoforge", "1.10-pre1", "neoforge", "snapshot"},
                              {"1.9", {}, {}, "release"},
                              {"b1.7", {}, {}, "old_beta"}}};
    // Statuses are keyed by entry name, and an entry without one counts as not installed. "Mine"
    // needs repair, yet the Installed filter below still expects it.
    const VersionStatuses statuses{{"1.10", VersionStatus::Installed}, {"Mine", VersionStatus::NeedsRepair}};
    // Words of a search are matched apart and without regard to case, and all must match:
    // "1.1-FABRIC" finds "1.10-fabric". "1.9" also finds "Mine" through its base, and "vanilla"
    // finds entries without a loader. Values within one filter are alternatives, but the filters
    // narrow each other: "Mine" has a wanted loader, Forge, but is dropped for its type. By name,
    // "1.10" comes before "1.9" as text, and "Mine" after "b1.7" as case is ignored.
    const std::pair<VersionFilter, std::vector<std::string>> cases[]{
        {{.search = " FABRIC  1.10 "}, {"1.10-fabric"}},
        {{.search = "1.10-fabric"}, {"1.10-fabric"}},
        {{.search = "1.1-FABRIC"}, {"1.10-fabric"}},
        {{.search = "1.10-pre1"}, {"1.10-pre1-neoforge"}},
        {{.search = "1.9"}, {"Mine", "1.9"}},
        {{.search = "vanilla", .sort = VersionSort::Oldest}, {"b1.7", "1.9", "1.10"}},
        {{.types = {"snapshot", "old_beta"}}, {"1.10-pre1-neoforge", "b1.7"}},
        {{.types = {"snapshot", "old_beta"}, .loaders = {Loader::NeoForged, Loader::Forge}},
         {"1.10-pre1-neoforge"}},
        {{.installed = InstalledFilter::Installed}, {"Mine", "1.10"}},
        {{.installed = InstalledFilter::NotInstalled}, {"1.10-fabric", "1.10-pre1-neoforge", "1.9", "b1.7"}},
        {{.search = "  ", .sort = VersionSort::Name},
         {"1.10", "1.10-fabric", "1.10-pre1-neoforge", "1.9", "b1.7", "Mine"}},
    };
    for (const auto& [filter, expected] : cases) {
        std::vector<std::string> names;
        // Fabric is provided throughout, so "1.10-fabric" counts as not installed for its missing
        // status and not for want of a plugin.
        for (const auto* entry : index.select(filter, statuses, std::array{Loader{Loader::Fabric}}))
            names.push_back(entry->name);
        EXPECT_EQ(names, expected) << filter.search;
    }

    // A variant is not installed with its base, but with its loader, and only while a plugin provides that.
    auto with_loader = statuses;
    with_loader["1.10-fabric"] = VersionStatus::Installed;
    const std::pair<std::vector<Loader>, std::vector<std::string>> provisions[]{
        {{Loader::Fabric}, {"Mine", "1.10", "1.10-fabric"}},
        {{}, {"Mine", "1.10"}},
    };
    // With nothing provided, "1.10-fabric" drops out despite its Installed status. "Mine" stays
    // both times, though no plugin provides its Forge loader.
    for (const auto& [provided, expected] : provisions) {
        std::vector<std::string> installed;
        for (const auto* entry :
             index.select({.installed = InstalledFilter::Installed}, with_loader, provided))
            installed.push_back(entry->name);
        EXPECT_EQ(installed, expected) << provided.size();
    }
}

// Opening is a step of its own, so that a test can write config, add plugins or set web faults
// before the app's window opens.
struct VersionsPage : testing::Test {
    void open() {
        ui.open();
        ui.click("sidebar > Versions");
    }

    test::TestApp ui;
};

TEST_F(VersionsPage, InstallsTheBaseOfAVariantAndThenItsLoaderAsItPlays) {
    // Forge is left out of the supported loaders on purpose: its variant must still ask for a
    // plugin after the base is installed.
    test::StandInPlugin{ui.paths(), "loaders"}
        .constant("add_supported_loaders", R"(["fabric", "quilt"])")
        .constant("on_instance_setup", R"({"loader_version": "0.16.9"})");
    ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me"})");
    ui.microsoft.store_login(ui.paths(), "me");
    // The stalled jar holds the install in progress long enough to check what the page shows
    // meanwhile.
    ui.web.spoil(StandInMojang::game_jar_url(), test::Fault::Stall);
    open();
    ui.click("version 9.1-fabric > Install");
    ui.wait_for("version 9.1 > Installing...");
    // Quilt's variant needs the same base, so its button is disabled while that base is being
    // installed; another version keeps its own state.
    EXPECT_FALSE(ui.find("version 9.1-quilt > Working...").isEnabled());
    EXPECT_TRUE(ui.shows("version 23w13a > Not installed"));
    ui.screenshot("versions-installing");

    // The kill must come after the jar is requested, so that the stall has met the first install
    // and the second can finish. The task is named by the base, "9.1", although the install was
    // started from the variant.
    test::wait_until([&] { return !ui.web.requests_to(StandInMojang::game_jar_url()).empty(); });
    ui.backend().kill({app::TaskKind::OneClickInstall, "9.1"});
    ui.click("version 9.1 > Install");
    ui.wait_for_toast("Minecraft 9.1 is ready to play");
    // Its base alone is not the variant: the loader's files are still to come.
    ui.wait_for("version 9.1-fabric > Loader not installed");
    EXPECT_TRUE(ui.shows("version 9.1 > Installed"));
    EXPECT_TRUE(ui.shows("version 9.1-forge > Needs a plugin"));
    ui.screenshot("versions-installed");

    ui.click("version 9.1 > Play");
    test::wait_until([&] { return ui.perform(app::FetchRunningInstances{}).size() == 1; });
    ui.perform(app::KillInstance{"9.1"});
    // Playing the base must not bring in a loader for its variants.
    EXPECT_TRUE(ui.shows("version 9.1-fabric > Loader not installed"));

    ui.click("version 9.1-fabric > Install and play");
    test::wait_until([&] { return ui.perform(app::FetchRunningInstances{}).size() == 1; });
    ui.perform(app::KillInstance{"9.1-fabric"});
    ui.wait_for("version 9.1-fabric > Installed");
    // Quilt is provided by the same plugin and shares the base, but its loader is tracked apart
    // from Fabric's.
    EXPECT_TRUE(ui.shows("version 9.1-quilt > Loader not installed"));
}

TEST_F(VersionsPage, ALoaderThatNoPluginProvidesIsNeitherInstalledNorPlayed) {
    open();
    ui.click("version 9.1 > Install");
    ui.wait_for("version 9.1 > Installed");
    for (const auto* loader : {"fabric", "forge", "neoforge", "quilt", "paper"})
        EXPECT_TRUE(ui.shows(QString{"version 9.1-%1 > Needs a plugin"}.arg(loader))) << loader;
    ui.screenshot("versions-needing-plugins");
    // The variant offers the way to the plugins instead of an install. The text awaited next shows
    // that the click led there, and the checks after it that nothing was started or written to the
    // config.
    ui.click("version 9.1-fabric > Plugins");
    ui.wait_for("You may need to restart the app for changes to take effect.");
    EXPECT_TRUE(ui.perform(app::FetchRunningInstances{}).empty());
    EXPECT_EQ(ui.read_config().find("instances"), nullptr);

    // One that is configured anyway says in the window that it goes on without the loader.
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1", "loader": "fabric"}}})");
    ui.backend().run(app::LaunchInstance{"sky"});
    ui.wait_for_toast("A plugin is needed to support fabric installation");
}

TEST_F(VersionsPage, ShowsTheCausesOfAFailedInstallAndNoSuccess) {
    ui.web.serve_answer(StandInMojang::game_jar_url(), {.status = 404});
    open();
    ui.click("version 9.1 > Install");
    EXPECT_THAT(ui.wait_for_toast("Failed to set up Minecraft 9.1").toStdString(),
                testing::AllOf(HasSubstr("Could not download the game jar for 9.1"), HasSubstr("404")));
    ui.wait_for("version 9.1 > Not installed");
    // The only toast is the failure, so no message of success was shown beside it.
    EXPECT_EQ(ui.toasts().size(), 1);
}

TEST_F(VersionsPage, RepairsALocalVersionByInstallingItsBase) {
    // The version file names 9.1 as its parent, which is not installed yet. That is why the
    // version is found as local but needs repair.
    write_file(
        platform::standard_game_folder() / "versions/My Fabric/My Fabric.json",
        R"({"id": "My Fabric", "inheritsFrom": "9.1", "libraries": [{"name": "net.fabricmc:fabric-loader:1"}]})");
    open();
    ui.wait_for("version My Fabric > Local");
    ui.wait_for("version My Fabric > Needs repair");
    ui.screenshot("versions-local");
    ui.click("version My Fabric > Repair");
    ui.wait_for("version My Fabric > Play");
}

TEST_F(VersionsPage, PagesSearchesAndFilters) {
    open();
    ui.wait_for("version 9.1");
    ui.click("Page 2");
    ui.wait_for("version 0.9 Classic-sponge");
    EXPECT_FALSE(ui.shows("version 9.1"));

    ui.click("Sort");
    ui.click("Oldest first");
    ui.press(Qt::Key_Escape);
    // The oldest version can only be seen here if changing the order also left page 2.
    EXPECT_TRUE(ui.shows("version 0.9 Classic")) << "back on the first page";

    ui.click("Filters");
    ui.click("Loader");
    ui.click("popover > NeoForged");
    ui.screenshot("versions-filters");
    ui.press(Qt::Key_Escape);
    ui.wait_for("version 9.1-neoforge");
    EXPECT_FALSE(ui.shows("version 0.9 Classic"));
    ui.click("Filters");

    // The NeoForged filter is still on, so a search for a Fabric variant matches nothing.
    ui.fill("Search versions...", "9.1-fabric");
    ui.wait_for("No versions match your filters");
    ui.screenshot("versions-empty");
    ui.click("Reset filters");
    ui.wait_for("version 0.9 Classic");
    // A reset clears the search along with the loader filter, but keeps the chosen order.
    EXPECT_EQ(ui.property("Search versions...", "text"), "");
    EXPECT_EQ(ui.property("Sort", "text"), "Oldest first");
}

TEST_F(VersionsPage, ShowsPlaceholdersWhileTheCatalogueLoads) {
    ui.web.serve_answer(StandInMojang::manifest_url, {.fault = test::Fault::Silence});
    open();
    ui.wait_for("version placeholder");
    // An unanswered request must not look like a catalogue without matches.
    EXPECT_FALSE(ui.shows("No versions match your filters"));
    ui.screenshot("versions-loading");
}

TEST_F(VersionsPage, OffersARetryWhenTheCatalogueFails) {
    ui.web.set_offline(true);
    open();
    ui.wait_for("Could not load the versions");
    // The Java to prepare follows from the latest release, which is unknown until the catalogue
    // loads. The retry must therefore fill in the Java section as well as the list.
    EXPECT_FALSE(ui.find("Prepare Java (Zulu)").isEnabled());
    ui.screenshot("versions-failed");

    ui.web.set_offline(false);
    ui.click("Retry");
    ui.wait_for("version 9.1");
    ui.wait_for("Java 21 runtime");
}

TEST_F(VersionsPage, PreparesTheJavaOfTheLatestRelease) {
    open();
    ui.wait_for("Java 21 runtime");
    ui.click("Prepare Java (Zulu)");
    ui.wait_for_toast("Java 21 is ready");
    // The button must be usable again once the work is done.
    EXPECT_TRUE(ui.find("Prepare Java (Zulu)").isEnabled());
}

} // namespace
} // namespace zorv::gui
