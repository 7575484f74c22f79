/*
 * Runs the operations on instances, templates, versions and packages through a test application,
 * then checks the stored config, the files on disk and the messages shown. Most tests write a
 * config, perform a request and read the entry back as text. The deletion tests look hardest at
 * the disk, because an instance may name a folder that it shares, that lies elsewhere or that is
 * reached through a link. Each test has its own application, but steps within a test build on one
 * another, so their order counts.
 */
#include "app/game_folder.h"
#include "app/launcher_data.h"
#include "app/ops/item_changes.h"
#include "app/ops/launch.h"
#include "app/ops/package_install.h"
#include "app/ops/packages.h"
#include "app/ops/versions.h"
#include "base/files.h"
#include "config/ids.h"
#include "game/file_locations.h"
#include "launcher/instances/data_lock.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"
#include "support/app/attended_app.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Pair;

class Items : public testing::Test {
protected:
    // The folder and the file share the name: "v" becomes v/v.json below the versions folder.
    void add_game_folder_version(const std::string& name, std::string_view json) {
        write_file(versions_dir(minecraft_dir()) / name / (name + ".json"), json);
    }

    // Gives the entry as compact JSON text, or "none" when the id is absent. The section itself
    // must exist, since it is used without a check. The config is held in a local because entry
    // points into it.
    std::string stored(std::string_view section, std::string_view id) {
        const auto config = app.config();
        const auto* entry = config.find(section)->find(id);
        return entry ? json::to_text(*entry) : "none";
    }

    test::AttendedApp app;
};

TEST_F(Items, GameFolderVersionsAreListedAndBecomeInstancesUnderValidIdsWhenLaunchedOrImported) {
    // The id "b" is taken here by an instance and below by a game folder version, so the test also
    // covers a clash of the two.
    const auto config =
        R"({"instances": {"b": {"type": "client", "version": "9.1"}}, "templates": {"t": {}}})";
    app.write_config(config);
    add_game_folder_version("b", "{}");
    add_game_folder_version("1.14 Pre-Release 1", R"({"inheritsFrom": "9.1"})");

    const auto items = app.perform(FetchItems{});
    // Three candidates give two items, as the game folder's "b" yields to the configured one. The
    // other version's name is lowercased and its spaces become hyphens to make the id.
    EXPECT_THAT(items.instances,
                ElementsAre(Field(&ItemInfo::deletable, true), Field(&ItemInfo::id, "1.14-pre-release-1")));
    // "base" is listed although the config does not name it.
    EXPECT_THAT(items.templates, ElementsAre(Field(&ItemInfo::id, "base"), Field(&ItemInfo::id, "t")));
    EXPECT_THAT(app.perform(FetchVersionStatuses{}),
                testing::Each(Pair(testing::_, VersionStatus::NeedsRepair)));

    // The versions page launches by name, the home page by the listed id. With no account either launch
    // stops once the instance is written.
    const std::function<std::string()> launches[] = {
        [&] { return app.failure(LaunchVersion{"1.14 Pre-Release 1"}); },
        [&] { return app.failure(LaunchInstance{"1.14-pre-release-1"}); }};
    for (const auto& launch : launches) {
        // Starts from the same config each time; otherwise the second launch would find the
        // instance that the first one wrote.
        app.write_config(config);
        EXPECT_THAT(launch(), HasSubstr("No account chosen"));
        // The version 9.1 comes from inheritsFrom, while the folder's own name survives only as
        // the display name.
        EXPECT_EQ(stored("instances", "1.14-pre-release-1"),
                  R"({"type":"client","name":"1.14 Pre-Release 1","version":"9.1","loader":"vanilla"})");
    }

    // Importing them all writes the same instance, and leaves "b" as it was.
    app.write_config(config);
    app.perform(ImportMinecraftVersions{});
    EXPECT_EQ(stored("instances", "1.14-pre-release-1"),
              R"({"type":"client","name":"1.14 Pre-Release 1","version":"9.1","loader":"vanilla"})");
    // Still without a name or a loader, which an import over it would have added.
    EXPECT_EQ(stored("instances", "b"), R"({"type":"client","version":"9.1"})");
}

// The lock file of a loader variant says whether its loader is set up; no other lock file counts.
TEST_F(Items, ALoaderVariantIsInstalledByItsOwnLockFileAlone) {
    // Three ids join their version and loader and have that version's game jar. "mine" does not
    // follow that pattern, and "9.9-fabric" gets no game jar below, so neither may appear among
    // the statuses.
    app.write_config(R"({"instances": {
        "1.20-fabric": {"type": "client", "version": "1.20", "loader": "fabric"},
        "1.21-fabric": {"type": "client", "version": "1.21", "loader": "fabric"},
        "1.21-quilt": {"type": "client", "version": "1.21", "loader": "quilt"},
        "mine": {"type": "client", "version": "1.21", "loader": "fabric"},
        "9.9-fabric": {"type": "client", "version": "9.9", "loader": "fabric"}}})");
    // The jar alone makes the plain versions 1.20 and 1.21 count as installed.
    for (const auto* version : {"1.20", "1.21"})
        write_file(game::game_jar_path(app.paths(), version), "game");
    const auto lock = [&](std::string_view id, std::string_view contents) {
        write_file(app.paths().data / "instances" / id / ".minecraft" / "zorv_lock.json", contents);
    };
    lock("1.20-fabric",
         R"({"minecraft_version": "1.20", "loader": "fabric", "loader_version": "0.16", "packages": {}})");
    lock("1.21-quilt",
         R"({"minecraft_version": "1.21", "loader": "quilt", "loader_version": "0.26", "packages": {}})");
    // Of these three only "1.21-fabric" should be read. The other two are damaged so that reading
    // them by mistake would show up as further dropped failures.
    for (const auto* id : {"1.21-fabric", "mine", "9.9-fabric"})
        lock(id, "{damaged");
    app.perform(FetchInstalledVersions{}); // The program's own log of dropped failures comes first.
    // Declared before the log, whose callback refers to it, so that it is destroyed after the log.
    std::vector<std::string> dropped;
    const DroppedFailureLog log{[&](std::string text) { dropped.push_back(std::move(text)); }};

    // The damaged lock file affects its own variant only: 1.21 and 1.21-quilt remain installed.
    EXPECT_THAT(app.perform(FetchVersionStatuses{}),
                ElementsAre(Pair("1.20", VersionStatus::Installed),
                            Pair("1.20-fabric", VersionStatus::Installed),
                            Pair("1.21", VersionStatus::Installed),
                            Pair("1.21-fabric", VersionStatus::NeedsRepair),
                            Pair("1.21-quilt", VersionStatus::Installed)));
    // Exactly one failure, which shows that the lock files of "mine" and "9.9-fabric" were left
    // alone.
    EXPECT_THAT(dropped, ElementsAre(HasSubstr("1.21-fabric")));
}

TEST_F(Items, TheGameFolderFillsTheStoreAndReplacesNothing) {
    // One library is missing from the launcher's store and one is there with other contents, so
    // the copy and the refusal to overwrite are both seen.
    write_file(libraries_dir(minecraft_dir()) / "a/new.jar", "theirs");
    write_file(libraries_dir(minecraft_dir()) / "a/old.jar", "theirs");
    write_file(app.paths().libraries / "a/old.jar", "ours");
    write_file(versions_dir(minecraft_dir()) / "v/v.jar", "game");
    add_game_folder_version("v", "{}");

    // Calls the import directly, so the files can be checked as soon as it returns.
    BackState back{app.paths(), Attendance::Unattended};
    import_game_folder(back, app.output.job());
    EXPECT_EQ(read_file(app.paths().libraries / "a/new.jar"), "theirs");
    EXPECT_EQ(read_file(app.paths().libraries / "a/old.jar"), "ours");
    // The version's jar is stored under a new name: v/v.jar becomes v_client.jar.
    EXPECT_EQ(read_file(app.paths().jars / "v_client.jar"), "game");
}

TEST_F(Items, AGameFolderThatCannotBeImportedIsReported) {
    // A plain file stands where a folder is expected, which makes the import fail. The setting has
    // to be stored before app.back() is called, as the report is awaited from there.
    const auto not_a_folder = app.paths().internal / "a-file";
    write_file(not_a_folder, "not a folder");
    LauncherData::change(
        app.paths().internal,
        [&](LauncherData& data) { data.custom_minecraft_dir = to_utf8(not_a_folder); },
        json::IfDamaged::refuse());
    app.back();
    // Other messages may arrive first, so they are taken by index until the one about the import
    // turns up.
    for (std::size_t index = 0;; ++index) {
        const auto text = app.events.await<event::Message>(index).contents.default_format();
        if (text.find("Failed to import the game folder") != std::string::npos) {
            EXPECT_THAT(text, HasSubstr("a-file"));
            break;
        }
    }
}

TEST_F(Items, ASaveRefusesATakenOrUnusableIdBeforeWritingAnything) {
    app.write_config(R"({"instances": {"i": {"type": "client", "version": "9.1"}}, "templates": {"t": {}}})");
    // Ids that a plugin adds are not in the config file, yet they must count as taken too.
    test::StandInPlugin{app.paths(), "p"}
        .constant("add_instances", R"({"theirs": {"type": "client", "version": "9.1"}})")
        .constant("add_templates", R"({"their-template": {}})");
    const auto config_file = app.paths().config / "zorv.json";
    const auto before = read_file(config_file);
    // The true marks the save as one that creates an entry, which is why an existing id is
    // refused.
    const auto create = [](std::optional<std::string> id, ConfigKind kind) {
        return SaveConfig{{}, {std::move(id), true, kind}};
    };
    const auto invalid = [](std::string_view id) {
        return fmt::format("Invalid instance ID '{}': {}", id, config::id_rule);
    };
    // Covers ids taken in the config, ids taken by the plugin, ids that break the rule, and a
    // missing id. An instance's id also names its folder, so ".." or "a/b" would lead to some
    // other place than a folder directly below the instances folder.
    const std::pair<SaveConfig, std::string> refusals[] = {
        {create("i", ConfigKind::Instance), "Instance i already exists"},
        {create("theirs", ConfigKind::Instance), "Instance theirs already exists"},
        {create("t", ConfigKind::Template), "Template t already exists"},
        {create("their-template", ConfigKind::Template), "Template their-template already exists"},
        {create("..", ConfigKind::Instance), invalid("..")},
        {create("a/b", ConfigKind::Instance), invalid("a/b")},
        {create(std::nullopt, ConfigKind::Template), "ID missing"},
    };
    for (const auto& [save, error] : refusals)
        EXPECT_EQ(app.failure(save), error);
    EXPECT_EQ(read_file(config_file), before);
    // An unchanged config could also have been written back as it was; the absent copy shows that
    // no write got that far.
    EXPECT_FALSE(path_exists(app.paths().config / "zorv_write_backup.json"));

    // The base template is saved without an id, and saving it must leave the instances as they
    // were.
    app.perform(SaveConfig{{}, {std::nullopt, false, ConfigKind::BaseTemplate}});
    EXPECT_EQ(stored("instances", "i"), R"({"type":"client","version":"9.1"})");
}

TEST_F(Items, DeletingAnInstanceTakesOnlyWhatIsItsOwn) {
    const auto shared = app.paths().data / "instances" / "shared";
    // Builds an instance that takes its settings from template "t" but names its own folder. Two
    // of them get the same one, which makes it shared.
    const auto in = [](const fs::path& dir) {
        return json::Value{json::Object{{"from", "t"}, {"dir", to_utf8(dir)}}};
    };
    auto config = json::parse(R"({"templates": {"t": {"type": "client", "version": "9.1"}},
                                  "instances": {"own": {"from": "t"}}})");
    // Refers into config, so the entries set below become part of the text that is written.
    auto& entries = *config.find("instances");
    entries.set("a", in(shared));
    entries.set("b", in(shared));
    entries.set("wide", in(app.profile.home()));
    entries.set("instances", json::Object{{"type", "client"}, {"version", "9.1"}});
    app.write_config(json::to_text(config));
    test::StandInPlugin{app.paths(), "p"}.constant("add_instances",
                                                   R"({"kept": {"from": "t", "source_plugin": "p"}})");
    const auto instances = app.paths().data / "instances";
    for (const auto& folder : {instances / "own/.minecraft",
                               instances / "kept/.minecraft",
                               shared,
                               instances / "instances/.minecraft"})
        write_file(folder / "options.txt", "mine");

    // The entry comes from the plugin, so it is refused and its files must still be there at the
    // end.
    EXPECT_EQ(app.failure(DeleteInstance{"kept"}),
              "Failed to delete instance: Plugin instance does not support deletion");
    // Its folder bears the name of the one that holds them all.
    EXPECT_EQ(app.failure(DeleteInstance{"instances"}),
              "Failed to delete instance: Failed to delete files: Attempted to remove instances directory");
    EXPECT_TRUE(path_exists(instances / "instances/.minecraft/options.txt"));
    EXPECT_NE(stored("instances", "instances"), "none");
    // Names users in the config and from the plugin alike. "instances" is missing from the list
    // since it does not build on "t". The check must come before the deletions, which shorten the
    // list.
    EXPECT_THAT(app.failure(DeleteTemplate{"t"}), HasSubstr("is still used by a, b, kept, own, wide"));
    // Its folder holds the launcher's own.
    app.perform(DeleteInstance{"wide"});
    EXPECT_TRUE(path_exists(instances / "own/.minecraft/options.txt"));
    // The true says that another instance, here "b", uses the folder too.
    EXPECT_EQ(app.perform(FetchKeptFolder{"a"}), (KeptFolder{path_text(shared), true}));
    // Makes a record for the deletion to clear; without it the check after the deletion would hold
    // from the start.
    launcher::record_instance_created("own", app.paths(), app.output);
    app.perform(DeleteInstance{"own"});
    EXPECT_FALSE(launcher::is_instance_created("own", app.paths(), app.output));
    // "b" still uses the shared folder, so only the entry of "a" may go.
    app.perform(DeleteInstance{"a"});
    EXPECT_FALSE(path_exists(instances / "own"));
    EXPECT_TRUE(path_exists(instances / "kept/.minecraft/options.txt") &&
                path_exists(shared / "options.txt"));

    // Now the last user is deleted, and the shared folder goes with it.
    app.perform(DeleteInstance{"b"});
    EXPECT_FALSE(path_exists(shared));
    EXPECT_EQ(stored("instances", "b"), "none");
}

/// Windows lets only some users make them, and Wine makes none.
bool folder_link_made(const fs::path& target, const fs::path& link) {
    // Only a refusal to make links turns into false, which callers use to skip. Another error is
    // thrown on, so that a real failure is not taken for a missing right.
    try {
        platform::create_symbolic_link(target, link);
    } catch (const std::system_error& error) {
        if (platform::is_link_refusal(error.code()))
            return false;
        throw;
    }
    return true;
}

TEST_F(Items, DeletingAnInstanceKeepsAFolderOutsideTheInstancesFolderAndSaysSoBeforeAndAfter) {
    const auto instances = app.paths().data / "instances";
    const auto elsewhere = app.profile.root() / "elsewhere";
    // Both folders must exist first: one link is made inside the instances folder, and the links
    // point at these two.
    create_folders(instances);
    create_folders(elsewhere);
    const bool links = folder_link_made(elsewhere, instances / "link") &&
                       folder_link_made(instances, app.profile.root() / "to-instances");
    // "instances-old" begins with the same letters as "instances", so a comparison of the paths as
    // plain text would wrongly place it inside.
    std::vector<std::pair<std::string, fs::path>> outside{
        {"player", minecraft_dir()},
        {"sibling", app.paths().data / "instances-old" / "x"},
    };
    // By its path this folder lies below the instances folder, but the link leads out of it.
    if (links)
        outside.emplace_back("linked", instances / "link" / "game");
    // The reverse case: the path starts outside, yet through the link it ends in the instances
    // folder, so deletion must remove it.
    const auto inside =
        links ? app.profile.root() / "to-instances" / "inside" / "game" : instances / "inside";
    json::Value config = json::Object{};
    auto& entries = config.set("instances", json::Object{});
    for (const auto& [id, folder] : outside)
        entries.set(id, json::Object{{"type", "client"}, {"version", "9.1"}, {"dir", to_utf8(folder)}});
    entries.set("inside", json::Object{{"type", "client"}, {"version", "9.1"}, {"dir", to_utf8(inside)}});
    app.write_config(json::to_text(config));

    for (const auto& [id, folder] : outside) {
        write_file(folder / "options.txt", "mine");
        // The false means that no other instance uses the folder; it is kept for its place alone.
        EXPECT_EQ(app.perform(FetchKeptFolder{id}), (KeptFolder{path_text(folder), false})) << id;
        app.perform(DeleteInstance{id});
        EXPECT_EQ(read_file(folder / "options.txt"), "mine");
        EXPECT_EQ(stored("instances", id), "none");
        EXPECT_EQ(app.events.toasts().back(),
                  fmt::format("Instance deleted; its folder {} was kept", path_text(folder)));
    }

    write_file(inside / "options.txt", "theirs");
    EXPECT_EQ(app.perform(FetchKeptFolder{"inside"}), std::nullopt);
    app.perform(DeleteInstance{"inside"});
    EXPECT_FALSE(path_exists(inside));
    EXPECT_EQ(app.events.toasts().back(), "Instance deleted");
    // Skips only at the end, after the cases that need no link have been checked.
    if (!links)
        GTEST_SKIP() << "This user may not make links, so no folder was reached through one";
}

// As another program may do once the folder was checked: the instances folder becomes a link to elsewhere.
TEST_F(Items, DeletingAnInstanceRemovesNothingThroughAnInstancesFolderSwappedAfterTheCheck) {
    const auto instances = app.paths().data / "instances";
    const auto outside = app.profile.root() / "outside";
    // The same path exists on both sides, so a removal that followed the swapped folder would find
    // a file to delete.
    write_file(outside / "inside/options.txt", "theirs");
    write_file(instances / "inside/options.txt", "ours");
    // Tried before the instance is deleted, because a refusal during the swap would leave no
    // instances folder at all.
    if (!folder_link_made(outside, app.profile.root() / "probe"))
        GTEST_SKIP() << "This user may not make links";
    app.write_config(R"({"instances": {"inside": {"type": "client", "version": "9.1"}}})");
    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        // The exchange runs only once the step and the path match. It returns false the first time
        // and true afterwards, so the swap happens once.
        if (step == platform::FolderStep::Open && path == instances && !std::exchange(is_swapped, true)) {
            // The rename frees the name that the link then takes.
            fs::rename(instances, app.paths().data / "moved");
            folder_link_made(outside, instances);
        }
    }};
    app.perform(DeleteInstance{"inside"});
    EXPECT_TRUE(is_swapped);
    EXPECT_EQ(read_file(outside / "inside/options.txt"), "theirs");
    // The real folder, now under another name, keeps its file as well.
    EXPECT_EQ(read_file(app.paths().data / "moved/inside/options.txt"), "ours");
}

// An instance that never ran has no folder yet, and in a new profile there is no instances folder either.
TEST_F(Items, DeletingAnInstanceWithoutAFolderKeepsNothing) {
    app.write_config(R"({"instances": {"fresh": {"type": "client", "version": "9.1"},
                                       "later": {"type": "client", "version": "9.1"}}})");
    // The first round runs without an instances folder. It is created at the end of that round, so
    // the second finds it present but without a folder for the instance.
    for (const auto* id : {"fresh", "later"}) {
        EXPECT_EQ(app.perform(FetchKeptFolder{id}), std::nullopt) << id;
        app.perform(DeleteInstance{id});
        EXPECT_EQ(stored("instances", id), "none");
        EXPECT_EQ(app.events.toasts().back(), "Instance deleted") << id;
        create_folders(app.paths().data / "instances");
    }
}

TEST_F(Items, InstallingAPackageChoosesAFittingReleaseAndStoresNothingInherited) {
    app.write_config(R"({"templates": {"t": {"type": "client", "version": "9.1", "loader": "fabric"}},
                         "instances": {"i": {"from": "t"}, "plain": {"type": "client", "version": "9.1"}}})");
    // Releases 1 and 2 suit game version 9.1 and release 3 does not, so 2 is the newest that fits.
    test::StandInModrinth{app.web}.add({.id = "mod",
                                        .versions = {{.number = "1", .game_versions = {"9.1"}},
                                                     {.number = "2", .game_versions = {"9.1"}},
                                                     {.number = "3", .game_versions = {"10"}}}});
    const auto install = [&](std::string_view request) {
        app.perform(InstallPackage{PkgRequest::parse(request), ConfigKind::Instance, "i"});
        return stored("instances", "i");
    };
    // The doubled braces are literal ones in the format. The expected entry holds no version and
    // no loader, as those stay with the template.
    const auto with = [](std::string_view request) {
        return fmt::format(R"({{"from":"t","type":null,"packages":["{}"]}})", request);
    };
    EXPECT_EQ(install("modrinth:mod"), with("modrinth:mod@2"));
    EXPECT_EQ(install("modrinth:mod@1"), with("modrinth:mod@1"));
    // Release 3 is asked for by number but needs game version 10, so 2 is stored instead. Each
    // install also replaces the earlier request for the same package, which keeps the list at one.
    EXPECT_EQ(install("modrinth:mod@3"), with("modrinth:mod@2"));

    const auto check = [&](std::string id) {
        return app.perform(CheckPackageCompatability{
            PkgRequest::parse("modrinth:mod"), ConfigKind::Instance, std::move(id)});
    };
    // "i" gets fabric from its template, while "plain" names no loader and is turned down for
    // that.
    EXPECT_EQ(check("i"), PackageCompatibility::Compatible);
    EXPECT_EQ(check("plain"), PackageCompatibility::WrongLoader);

    // Whoever asks, a package that does not suit is not stored, where it would fail every later update.
    const auto before = stored("instances", "plain");
    EXPECT_EQ(app.failure(InstallPackage{PkgRequest::parse("modrinth:mod"), ConfigKind::Instance, "plain"}),
              "Package does not support this loader");
    EXPECT_EQ(stored("instances", "plain"), before);
}

} // namespace
} // namespace zorv::app
