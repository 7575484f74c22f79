#include "app/ops/item_changes.h"
#include "base/files.h"
#include "gui/packages/package_browse_model.h"
#include "gui/packages/package_card_model.h"
#include "gui/packages/package_presentation.h"
#include "net/download.h"
#include "support/gui/test_app.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"
#include "support/plugin/stand_in_plugin.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <condition_variable>

namespace zorv::gui {
namespace {

using namespace testing;
using test::wait_until;

struct PackagePages : Test {
    PackagePages() {
        plugin.constant("add_supported_loaders", R"(["fabric"])");
        // The three instances differ in one respect each: sky has both version 9.1 and a loader,
        // plain lacks the loader, and old has the loader but another game version. Tests of
        // unsuitable targets rely on this.
        ui.write_config(R"({
            "instances": {"sky": {"type": "client", "version": "9.1", "loader": "fabric", "launch": {"java": "adoptium"}},
                          "plain": {"type": "client", "version": "9.1"},
                          "old": {"type": "client", "version": "0.9 Classic", "loader": "fabric"}},
            "templates": {"modded": {"loader": "fabric"}},
            "preferences": {"language": "american_english",
                            "repositories": {"preferred": [{"id": "shelf", "url": "https://packages.example"}]}}})");
    }

    void view(const char* request) {
        ui.open();
        ui.front().viewPackage(request);
    }

    /// Presses Install once it can be pressed, waits for the toast that says where the package went and that
    /// its files come later, and closes the dialog, which stays open until the player closes it.
    void install(const QString& target) {
        // Install can be enabled while the compatibility check is still running, so an enabled
        // button alone does not show that the check is over. Both conditions are awaited.
        const auto can_install = [&] { return ui.property("dialog > Install", "enabled").toBool(); };
        wait_until([&] { return can_install() && !ui.shows("Checking package compatibility..."); });
        ui.click("dialog > Install");
        // The returned text is what the toast says beyond its title, such as the reason for a
        // failure. A successful install has none.
        EXPECT_EQ(ui.wait_for_toast("Added to " + target + "; installed at its next launch"), "");
        EXPECT_TRUE(ui.shows("dialog"));
        ui.click("dialog > Cancel");
        ui.wait_until_gone("dialog");
    }

    // Follows the keys down through the configuration file, read afresh on each call, and returns
    // the JSON text of what it finds. A key that is absent on the way gives an empty string; a
    // string value keeps its quotes, as in "shelf:pack".
    std::string configured(std::initializer_list<const char*> keys) const {
        const auto config = ui.read_config();
        // Points into the local config, which therefore has to live until the text has been made.
        const auto* value = &config;
        for (const auto* key : keys)
            if (value = value->find(key); !value)
                return "";
        return json::to_text(*value);
    }

    QStringList shown_cards() const {
        QStringList names;
        // The request is a property of the item around the card, not of the card itself.
        for (const auto* card : ui.find_all("packageCard"))
            names.append(card->parentItem()->property("request").toString());
        return names;
    }

    // Needs at least one search to have been sent, since it takes the last of the recorded
    // requests.
    test::WebRequest last_search() const { return ui.web.requests_to(modrinth.api_url("search")).back(); }

    test::TestApp ui;
    test::StandInModrinth modrinth{ui.web};
    test::StandInRepository shelf{ui.web};
    test::StandInPlugin plugin{ui.paths(), "fabric"};
};

TEST_F(PackagePages, APinnedVersionAndItsDependencyReachTheModsFolder) {
    const test::ModrinthVersion on_fabric{.game_versions = {"9.1"}};
    // Both start as copies: older keeps the default number, 1.0, and gains a dependency, while
    // newer becomes 2.0 without one. Had the pin been ignored, 2.0 would arrive and wire would
    // not.
    auto older = on_fabric, newer = on_fabric;
    older.dependencies = {{"WIRE"}};
    newer.number = "2.0";
    modrinth.add({.id = "LAMP", .slug = "lamp", .title = "Lamp", .versions = {older, newer}})
        .add({.id = "WIRE", .slug = "wire", .title = "Wire", .versions = {on_fabric}});
    ui.open();

    ui.click("Packages");
    ui.click("Lamp");
    ui.click("page > Versions");
    ui.click("Install 1.0");
    ui.wait_for("Installing version 1.0");
    test::wait_until([&] { return ui.focused() == "Instance"; });
    ui.click("dialog > sky");
    install("sky");

    // Started without waiting for its end, because the update stops to ask for a confirmation that
    // the test itself has to click.
    ui.backend().run(app::UpdateInstance{"sky"});
    ui.wait_for("Confirm Changes");
    ui.click("Confirm");
    ui.wait_for_toast("Instance updated");
    std::vector<std::string> mods;
    for (const auto& file : fs::directory_iterator{ui.paths().data / "instances/sky/.minecraft/mods"})
        mods.push_back(read_file(file.path()));
    EXPECT_THAT(mods, UnorderedElementsAre("lamp-1.0.jar", "wire-1.0.jar"));
}

TEST_F(PackagePages, PagingShowsEveryHitOnceAndLogsTheRepositoryThatFails) {
    // Nothing is served for the second repository, so asking it fails while the first goes on
    // answering.
    ui.write_config(R"({"preferences": {"language": "american_english", "repositories": {"preferred": [
        {"id": "shelf", "url": "https://packages.example"}, {"id": "gone", "url": "https://gone.example"}]}}})");
    QStringList expected;
    // 25 hits here and 10 from the shelf make 35, which pages of 16 split into 16, 16 and 3.
    for (int i = 0; i < 25; ++i) {
        modrinth.add({.id = fmt::format("lamp{}", i)});
        expected.append(QString{"modrinth:lamp%1.lamp%1"}.arg(i));
    }
    for (int i = 0; i < 10; ++i) {
        shelf.add_mod(fmt::format("lamp-{}", i));
        expected.append(QString{"shelf:lamp-%1"}.arg(i));
    }
    ui.open();
    ui.front().browsePackages();
    ui.fill("Search", "lamp");

    QStringList seen;
    for (const auto& [page, cards] : {std::pair{"Page 1", 16}, {"Page 2", 16}, {"Page 3", 3}}) {
        ui.click(page);
        // The count alone would not do: pages 1 and 2 both hold 16 cards, so the cards of the page
        // before could be collected twice. The placeholders have to be gone as well.
        wait_until(
            [&, count = cards] { return !ui.shows("packageSkeleton") && shown_cards().size() == count; });
        seen += shown_cards();
    }
    // Compared without order, yet a hit that is repeated or left out still fails the test.
    EXPECT_THAT(seen, UnorderedElementsAreArray(expected));
    EXPECT_FALSE(ui.shows("Page 4"));
    EXPECT_THAT(ui.toasts(), IsEmpty());
    // The first page, on which the repository that fails is asked again, says that it could not be.
    ui.click("Page 1");
    wait_until([&] {
        return std::ranges::any_of(ui.names(), [](const QString& name) {
            return name.startsWith("Could not ask gone: ") && name.contains("Failed to sync index");
        });
    });
    ui.close();
    EXPECT_THAT(read_file(ui.paths().gui_logs / "latest.txt"),
                AllOf(HasSubstr("Failed to search a repository"), HasSubstr("gone")));
}

TEST_F(PackagePages, APresetFiltersUntilItIsResetAndAFailedSearchKeepsTheCards) {
    modrinth.add({.id = "fits", .versions = {{.game_versions = {"9.1"}}}, .categories = {"magic"}})
        .add({.id = "other"});
    ui.open();
    ui.front().navigate(route::PackageBrowse{PackageBrowsePreset{{"9.1"}, Loader::Fabric}});
    ui.click("repositories > Modrinth");
    wait_until([&] { return shown_cards() == QStringList{"modrinth:fits.fits"}; });
    // The filter has to reach Modrinth in the query, not merely hide cards after the answer.
    EXPECT_THAT(last_search().fields.at("facets"), AllOf(HasSubstr("9.1"), HasSubstr("fabric")));

    ui.click("Filters");
    ui.screenshot("packages-filters");
    ui.click("Reset Filters");
    ui.wait_for("other");
    ui.click("Filter by Categories");
    // Neither package is in this category, so the result is empty; the second click takes the
    // category off again.
    ui.click("popover > Adventure");
    ui.wait_for("No results found");
    ui.click("popover > Adventure");
    ui.press(Qt::Key_Escape);
    ui.wait_for("other");

    ui.web.serve_answer(modrinth.api_url("search"), {.status = 400});
    ui.fill("Search", "x");
    ui.wait_for_toast("Failed to fetch packages");
    // The two cards of the last good search must outlast the failed one.
    wait_until([&] { return shown_cards().size() == 2; });
}

// The page's line names the service and what to do; the raw lines show only on resting the pointer there.
TEST_F(PackagePages, AFailedSearchShowsItsSentenceRatherThanTheWholeChain) {
    ui.web.serve_answer(modrinth.api_url("search"), {.status = 503});
    ui.write_config(R"({"preferences": {"language": "persian"}})");
    ui.open();
    ui.front().navigate(route::PackageBrowse{});
    ui.click("repositories > Modrinth");
    // With the toasts gone, the sentence has to be found on the page itself.
    ui.dismiss_toasts();
    ui.wait_for("Modrinth failed (HTTP status 503). Try again later");
    EXPECT_FALSE(
        ui.shows("Failed to download JSON data: Server reported an error: Modrinth failed (HTTP status "
                 "503). Try again later"));
    ui.screenshot("packages-failed-search-persian");
}

TEST_F(PackagePages, ARepositoryLimitsTypesAndCategoriesAndAnyChangeReturnsToTheFirstPage) {
    // The added repository limits itself to two types and one category, against the six and 41
    // offered without a limit.
    plugin.constant("add_custom_package_repositories", R"([{"id": "art", "is_preferred": false, "metadata":
        {"package_types": ["resource_pack", "shader"], "package_categories": ["adventure"]}}])");
    ui.start();
    auto& browse = ui.make<PackageBrowseModel>();
    // Repositories from plugins arrive some time after the model is made; choosing "art" earlier
    // would find no such choice.
    wait_until([&] { return browse.repository_choices().size() > 1; });
    EXPECT_EQ(browse.type_choices().size(), 6);
    EXPECT_EQ(browse.category_choices().size(), 41);

    browse.set_categories({"adventure", "magic"});
    browse.set_page(3);
    // Changing the repository has three effects: the type moves to the first one that the
    // repository offers, the chosen categories are cleared, even adventure, which it does offer,
    // and the page returns to 0, the first.
    browse.set_repository("art");
    EXPECT_EQ(browse.type(), "resource_pack");
    EXPECT_EQ(browse.type_choices().size(), 2);
    EXPECT_EQ(browse.category_choices().size(), 1);
    EXPECT_THAT(browse.categories(), IsEmpty());
    EXPECT_EQ(browse.page(), 0);

    browse.set_page(2);
    browse.set_text("abc");
    EXPECT_EQ(browse.page(), 0);
    // Clears the text but leaves the type and the repository as they were.
    browse.resetFilters();
    EXPECT_EQ(browse.text(), "");
    EXPECT_EQ(browse.type(), "resource_pack");
    EXPECT_EQ(browse.repository(), "art");
}

TEST_F(PackagePages, ThePageRendersMarkdownOpensOnlyWebLinksAndPinsTheLatestStableVersion) {
    // Each entry serves one check: a beta to be downloaded by hand, a release with two names and
    // four game versions, a plain 1.0, and an empty one that is shown as "idk".
    shelf.add_declarative("lamp", R"({
        "meta": {"name": "Lamp", "long_description": "# Bright *light*", "authors": ["A", "B"],
                 "website": "https://lamp.example/", "source": "file:///etc/passwd"},
        "addons": {"mod": {"kind": "mod", "versions": [
            {"content_versions": "1.2-beta", "stability": "latest", "is_manual": true},
            {"content_versions": ["1.1+", "1.1-fabric"], "minecraft_versions": ["a", "b", "c", "d"]},
            {"content_versions": "1.0"}, {}]}}})");
    view("shelf:lamp");
    ui.wait_for("Bright light");
    ui.wait_for("A  B");
    // The file address is clicked before the web address. Once the second link has been opened,
    // the first can no longer be merely late, so a list with one entry proves that it was refused.
    ui.click("Open Source Code");
    ui.click("Open Website");
    wait_until([&] { return !ui.opened_links().empty(); });
    EXPECT_THAT(ui.opened_links(), ElementsAre("https://lamp.example/"));

    ui.click("Gallery");
    ui.wait_for("Gallery empty");
    ui.click("page > Versions");
    ui.wait_for("Must be downloaded manually");
    // Of the four game versions three are shown, and "..." stands for the rest.
    EXPECT_TRUE(ui.shows("packageTab > c") && ui.shows("packageTab > ...") && !ui.shows("packageTab > d"));
    // Offered but disabled, so a click opens nothing.
    ui.click(ui.find("Install idk"));
    EXPECT_FALSE(ui.shows("dialog"));
    // Passes over 1.2-beta, which is marked as not yet stable, and takes the first name of the
    // next entry, 1.1+.
    ui.click("Install latest stable");
    ui.wait_for("Installing version 1.1+");
}

TEST_F(PackagePages, ARepositorysFlagsShowOnTheCardThePageAndBeforeInstalling) {
    shelf.add_mod("lamp", {test::ModRelease{}}, {pkg::PackageFlag::OutOfDate, pkg::PackageFlag::Malicious});
    view("shelf:lamp");
    const auto flags_of = [](const QVariant& tags) {
        QStringList labels;
        for (const auto& tag : tags.toList())
            labels.append(tag.toMap()["label"].toString());
        return labels;
    };
    const QStringList expected{"Out of date", "Malicious"};
    // Made apart from the page, so the card's own flags are checked as well as those on the page.
    auto& card = ui.make<PackageCardModel>({{"request", "shelf:lamp"}});
    wait_until([&] { return flags_of(card.property("card").toMap()["flags"]) == expected; });
    ui.wait_for("page > Out of date");
    ui.wait_for("page > Malicious");
    ui.screenshot("package-flags-page");

    ui.click("Install latest stable");
    ui.wait_for("dialog > Malicious");
    ui.screenshot("package-flags-install");
    ui.click("dialog > sky");
    install("sky");
    // The flags must appear once more here, where the player confirms the files that will be
    // changed.
    ui.backend().run(app::UpdateInstance{"sky"});
    ui.wait_for("Confirm Changes");
    ui.wait_for("dialog > Out of date");
    ui.wait_for("dialog > Malicious");
    ui.screenshot("package-flags-confirm");
    ui.click("Confirm");
    ui.wait_for_toast("Instance updated");
}

TEST_F(PackagePages, APackageThatCannotBeFetchedIsReportedAndCannotBeInstalled) {
    view("modrinth:missing");
    ui.wait_for_toast("Failed to fetch package");
    // A failed fetch must not look like a package that merely has no description.
    EXPECT_FALSE(ui.shows("No description provided"));
    ui.click("Install latest stable");
    // With no version known there is nothing to pin, so the dialog opens for the best one.
    ui.wait_for("Installing best version");
    EXPECT_FALSE(ui.property("dialog > Install", "enabled").toBool());
}

TEST_F(PackagePages, AnUnsuitableTargetBlocksTheInstallAndTemplatesTakePackages) {
    modrinth.add({.id = "lamp", .versions = {{.game_versions = {"9.1"}}}});
    view("modrinth:lamp");
    ui.front().set_modal(modal::InstallPackage{PkgRequest::parse("modrinth:lamp")});
    // The reason has to match the target: plain has the right game version but no loader, while
    // old has the loader but the wrong version.
    for (const auto& [instance, reason] :
         {std::pair{"dialog > plain", "Package does not support this loader"},
          {"dialog > old", "Package does not support this Minecraft version"}}) {
        ui.click(instance);
        ui.wait_for(reason);
        EXPECT_FALSE(ui.property("dialog > Install", "enabled").toBool());
    }
    // This package is no modpack, so it cannot become an instance of its own.
    EXPECT_FALSE(ui.shows("New Instance"));

    ui.click("dialog > sky");
    // Changing the kind of target drops the choice of sky, which leaves Install disabled until a
    // template is chosen.
    ui.click("dialog > Template");
    EXPECT_FALSE(ui.property("dialog > Install", "enabled").toBool());
    ui.click("dialog > modded");
    install("template modded");
    EXPECT_THAT(configured({"templates", "modded", "packages"}), HasSubstr("modrinth:lamp"));
    // The instance chosen earlier must have received nothing.
    EXPECT_EQ(configured({"instances", "sky", "packages"}), "");
}

/// Holds answers back until it is opened, as a slow connection would.
struct Gate {
    // Sets the flag under the lock before waking the waiters. The gate is never closed again, so
    // later answers pass at once.
    void open() {
        const std::scoped_lock lock{mutex};
        is_open = true;
        opened.notify_all();
    }
    void pass() {
        std::unique_lock lock{mutex};
        // The condition covers a gate that was opened before this wait began, and wakeups that
        // come without a notification.
        opened.wait(lock, [this] { return is_open; });
    }

    std::mutex mutex;
    std::condition_variable opened;
    bool is_open = false;
};

TEST_F(PackagePages, AnUnansweredCheckDoesNotBlockInstallWhichNeverAddsAPackageThatDoesNotSuit) {
    modrinth.add({.id = "lamp", .versions = {{.game_versions = {"9.1"}}}});
    // The check needs the versions of the game, which are held back until the test has looked.
    auto manifest = net::download_bytes(test::StandInMojang::manifest_url, net::HttpClient{}, {});
    // Shared with the handler, which may still be held by the web after the test's body has ended.
    auto gate = std::make_shared<Gate>();
    // Opens the gate however the body is left, even by an exception. Otherwise an answer could
    // stay blocked in pass() while the fixture is being torn down.
    const struct Opening {
        std::shared_ptr<Gate> gate;
        ~Opening() { gate->open(); }
    } opening{gate};
    ui.web.handle(test::StandInMojang::manifest_url, [gate, manifest](const test::WebRequest&) {
        gate->pass();
        return test::WebAnswer{.body = manifest};
    });

    ui.open();
    ui.front().set_modal(modal::InstallPackage{PkgRequest::parse("modrinth:lamp")});
    ui.click("dialog > plain");
    ui.wait_for("Checking package compatibility...");
    EXPECT_TRUE(ui.property("dialog > Install", "enabled").toBool());
    // Pressed while the check has no answer, so the refusal has to come from the installation
    // itself and not from a disabled button.
    ui.click("dialog > Install");
    gate->open();
    EXPECT_THAT(ui.wait_for_toast("Failed to install package").toStdString(),
                HasSubstr("Package does not support this loader"));
    // Once the check has answered, what it found blocks the next press.
    wait_until([&] { return !ui.property("dialog > Install", "enabled").toBool(); });
    EXPECT_TRUE(ui.shows("dialog > Package does not support this loader"));
    // Neither a toast nor the configuration may suggest that the package was added.
    EXPECT_TRUE(ui.toasts().filter("Added to").empty());
    EXPECT_EQ(configured({"instances", "plain", "packages"}), "");
}

TEST_F(PackagePages, AModpackBecomesANewInstanceOrTheModpackOfItsTarget) {
    shelf.add_declarative("pack",
                          fmt::format(R"({{"properties": {{"types": ["modpack"]}}, "addons": {{"pack":
        {{"kind": "modpack", "modpack_format": "box", "versions": [{{"url": "{}"}}]}}}}}})",
                                      shelf.add_file("pack.box", "pack")));
    // The plugin supplies the modpack format, the transfer format it refers to, and the import
    // that turns the file into an instance's configuration.
    plugin.constant("add_modpack_formats", R"([{"id": "box", "name": "Box", "transfer_format": "box"}])")
        .constant("add_instance_transfer_formats", R"([{"id": "box", "import": {}}])")
        .recording("import_instance", R"({"format": "box", "config": {"type": "client", "version": "9.1"}})");
    view("shelf:pack");
    ui.click("Install latest stable");
    ui.wait_for("New Instance");
    EXPECT_FALSE(ui.property("dialog > Install", "enabled").toBool());
    // Typed without choosing a field, so the field for the new id must already have the focus.
    // Letters become lower case, and the space and the exclamation mark each become a hyphen: "My
    // Pack!" gives "my-pack-".
    ui.type("My Pack!");
    EXPECT_EQ(ui.property("newId", "text"), "my-pack-");
    install("my-pack-");
    EXPECT_EQ(configured({"instances", "my-pack-", "modpack"}), R"("shelf:pack")");

    ui.click("Install latest stable");
    ui.click("Existing Instance");
    ui.click("dialog > sky");
    install("sky");
    EXPECT_EQ(configured({"instances", "sky", "modpack"}), R"("shelf:pack")");

    ui.click("Install latest stable");
    ui.click("Existing Template");
    ui.click("dialog > Base Template");
    install("the base template");
    EXPECT_EQ(configured({"base_template", "modpack"}), R"("shelf:pack")");
    // A modpack is kept under its own key and must not be listed among the ordinary packages too.
    EXPECT_THAT(configured({"base_template", "packages"}), Not(HasSubstr("pack")));
}

TEST(PackagePresentation, ACardFallsBackOnIdAndIconAndShowsTwoLoaders) {
    // Without a name the card shows the id, "lamp", and with only an icon it uses that as its
    // picture.
    const pkg::PackageMetadata meta{.icon = "https://a.example/i.png",
                                    .categories = {{PackageCategory::GameMechanics}}};
    const pkg::PackageProperties properties{.supported_loaders = {{Loader::Fabric, LoaderMatch::FabricLike}}};
    const auto card = package_card(
        PkgRequest::parse("shelf:lamp"),
        {std::make_shared<pkg::PackageMetadata>(meta), std::make_shared<pkg::PackageProperties>(properties)});
    EXPECT_EQ(card["name"].toString(), "lamp");
    EXPECT_EQ(card["picture"].toString(), "https://a.example/i.png");
    EXPECT_EQ(card["category"].toString(), "GameMechanics");
    // The card has one entry per match, and FabricLike counts as fabric there. distinct_loaders
    // instead spreads it to fabric and quilt and names fabric once.
    EXPECT_THAT(card["loaders"].toStringList(), ElementsAre("fabric", "fabric"));
    EXPECT_THAT(distinct_loaders(*properties.supported_loaders), ElementsAre("fabric", "quilt"));
}

TEST(PackagePresentation, DownloadsAreAbbreviated) {
    for (const auto& [count, text] :
         {std::pair{999U, "999"}, {1500, "1.5K"}, {999'999, "1000.0K"}, {2'500'000, "2.5M"}})
        EXPECT_EQ(format_downloads(count), text);
}

} // namespace
} // namespace zorv::gui
