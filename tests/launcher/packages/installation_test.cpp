#include "../installation_fixture.h"
#include "launcher/addons/journal.h"
#include "launcher/packages/changes.h"
#include "launcher/packages/commands.h"
#include "pkg/modrinth/modrinth_repository.h"
#include "platform/system.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/platform/links.h"
#include "support/platform/on_windows.h"
#include "support/platform/temporary_folder.h"

namespace zorv::launcher {
namespace {

using enum UpdateDepth;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

using PackageInstallation = InstallationFixture;

TEST_F(PackageInstallation, LeavesExactlyTheWantedFilesAndThePlayersOwn) {
    publish_mod("lamp", R"("dependencies": "wire")");
    publish_mod("wire");
    write_file(game / "mods/mine.jar", "mine");
    // No lock file names this file; its name alone marks it as the launcher's, in the form
    // `zorv_<package>_<addon>`, so the install removes it. `mine.jar` lacks that form and stays.
    write_file(game / "mods/zorv_gone_addon.jar", "left behind");
    want({"lamp"});
    install();
    EXPECT_EQ(files_in("mods"),
              (Files{{"lamp-2.jar", "lamp 2"}, {"mine.jar", "mine"}, {"wire-2.jar", "wire 2"}}));
    EXPECT_TRUE(output.has_shown("Installed 2 packages"));

    want({"lamp@1"});
    install(Shallow);
    EXPECT_TRUE(output.has_shown("2 -> 1"));
    const Files pinned{{"lamp-1.jar", "lamp 1"}, {"mine.jar", "mine"}, {"wire-2.jar", "wire 2"}};
    EXPECT_EQ(files_in("mods"), pinned);

    // Under a new key, the package that is removed and the one that is added have the same file.
    want({"test:lamp@1"});
    install(Shallow);
    EXPECT_EQ(files_in("mods"), pinned);

    // A shallow install removes the package that is no longer wanted but keeps its dependency
    // `wire`. Only the full install clears that away too.
    want({});
    install(Shallow);
    EXPECT_EQ(files_in("mods"), (Files{{"mine.jar", "mine"}, {"wire-2.jar", "wire 2"}}));
    install(Full);
    EXPECT_EQ(files_in("mods"), (Files{{"mine.jar", "mine"}}));
    // Once nothing is installed, the lock file must equal an empty one, with no package or addon
    // left over.
    EXPECT_EQ(locked(), InstanceLockfileContents{});
}

TEST_F(PackageInstallation, PlayKeepsDependenciesAtTheirVersionsAndOtherwiseDoesNothing) {
    // The dependency is pinned to version 1 at first, so the lock file starts with an older
    // `wire.v` than the newest. The dot in the name must not be mistaken for a separator.
    publish_mod("lamp", R"("dependencies": "slug.wire.v@1")");
    publish_mod("wire.v");
    publish_mod("bulb");
    want({"lamp"});
    install();

    // Published again without the pin, `lamp` would now allow version 2 of `wire.v`. The wanted
    // packages are the same, though, so a shallow install has no reason to resolve anything.
    publish_mod("lamp", R"("dependencies": "slug.wire.v")");
    install(Shallow);
    EXPECT_THAT(output.lines(), IsEmpty());

    want({"lamp", "bulb"});
    web.forget_requests();
    install(Shallow);
    EXPECT_EQ(locked().packages.at("wire.v").content_version, "1");
    // The new package forces a resolution, yet `wire.v` stays at version 1. The single request is
    // for the file of `bulb`; the other files are already there.
    EXPECT_EQ(web.requests().size(), 1U);

    install(Force);
    EXPECT_EQ(locked().packages.at("wire.v").content_version, "2");
    // The count goes on from the last `forget_requests`: one request from before plus three now,
    // as a forced install fetches the files of all three packages again.
    EXPECT_EQ(web.requests().size(), 4U);
}

TEST_F(PackageInstallation, PlayNoticesANewGameVersionOrLoaderUntilItHasBeenInstalledFor) {
    publish("fabric-only", R"({"properties": {"supported_loaders": ["fabric"]}})");
    // The three versions part on loader and game version: one for Forge, one for Fabric on 1.20
    // only, and one for Fabric that needs a package which supports no other loader.
    publish_addon("lamp",
                  "mod",
                  {R"("loaders": "forge", "content_versions": "f", )" + served("forge.jar", "forge"),
                   R"("loaders": "fabric", "minecraft_versions": "1.20", "content_versions": "o", )" +
                       served("old.jar", "old"),
                   R"("loaders": "fabric", "relations": {"dependencies": "fabric-only"}, )" +
                       served("new.jar", "new")});
    want({"lamp"});
    install();

    constants.loader = Loader::Forge;
    // The player declines here, so the change of loader must not count as installed for. Otherwise
    // the shallow install below would find nothing to do and leave the Fabric file in place.
    EXPECT_EQ(try_install(Shallow, false), "Package update aborted");
    install(Shallow);
    EXPECT_EQ(files_in("mods"), (Files{{"forge.jar", "forge"}}));

    constants.loader = Loader::Fabric;
    install(Shallow);
    constants.version = "1.20";
    web.set_offline(true);
    // The same holds for a failed download: the new game version is not recorded, so the next
    // shallow install tries again and gets `old.jar`.
    EXPECT_THAT(try_install(Shallow), HasSubstr("Failed to download addon"));
    web.set_offline(false);
    install(Shallow);
    EXPECT_EQ(files_in("mods"), (Files{{"old.jar", "old"}}));
}

TEST_F(PackageInstallation, AFailureLeavesTheModsAndTheLockFileAsTheyWere) {
    publish_mod("lamp");
    publish_mod("rival", R"("conflicts": "lamp")");
    publish_addon("corrupt", "mod", {served("corrupt.jar", "corrupt")});
    // Files are served under the SHA-256 digest of their content, so this spoils the download of
    // `corrupt.jar` and no other.
    web.spoil("https://cdn.example/" + hex_digest(DigestKind::Sha256, "corrupt"), test::Fault::Corrupt);
    publish_addon("escape", "mod", {served("../x.jar", "x")});
    // This addon takes the file name that the installed `lamp@1` uses. An install that went ahead
    // would put other content under the old name, so undoing it means restoring the content and
    // not just the name.
    publish_addon("same-name", "mod", {served("lamp-1.jar", "another")});
    publish_addon("unlinkable", "shader", {served("shader.zip", "shader")});
    // With a file in the folder's place the shader cannot be linked, so this failure comes after
    // the downloads, at the point where files are being put in place.
    write_file(game / "shaderpacks", "a file where the folder should be");
    want({"lamp@1"});
    install();
    const auto lock_text = read_file(game / "zorv_lock.json");

    const std::pair<std::string_view, std::string_view> failures[] = {
        {"corrupt",
         "Failed to install addons: Addon addon of package corrupt: Failed to acquire addon: Checksum for "
         "addon file does not match"},
        {"escape", "Package resolution failed"},
        {"rival",
         "Failed to resolve dependencies for instance: Failed to resolve package dependencies for instance "
         "'main'"},
        {"unlinkable",
         "Failed to install package on instance: Failed to install addon 'addon': Failed to link addon"},
    };
    for (const auto& [package, message] : failures) {
        // Each request would change the mods folder twice if it went through: `lamp@2` retires
        // `lamp-1.jar`, and `same-name` then claims that name. The last package makes it fail, at
        // a different stage from case to case.
        want({"lamp@2", "same-name", package});
        EXPECT_THAT(try_install(), HasSubstr(message));
        EXPECT_EQ(files_in("mods"), (Files{{"lamp-1.jar", "lamp 1"}})) << package;
        EXPECT_EQ(read_file(game / "zorv_lock.json"), lock_text) << package;
    }
}

TEST_F(PackageInstallation, RefusesTwoAddonsThatWouldWriteOneFileBeforeChangingAnything) {
    publish_mod("lamp");
    publish_addon("twin", "mod", {served("lamp-2.jar", "twin")});
    // Doubled braces are literal ones for `fmt::format`; the two single pairs take the
    // descriptions of the files. Both addons are served as `pair.jar`, so the package clashes with
    // itself.
    publish("pair",
            fmt::format(R"({{"addons": {{"left": {{"kind": "mod", "versions": [{{{}}}]}},
                                     "right": {{"kind": "mod", "versions": [{{{}}}]}}}}}})",
                        served("pair.jar", "left"),
                        served("pair.jar", "right")));
    want({"lamp@1"});
    install();
    const auto lock_text = read_file(game / "zorv_lock.json");
    // The messages show paths with the system's own separators, so the expected text needs them
    // too.
    const auto file = to_utf8((game / "mods/lamp-2.jar").make_preferred());

    // The first two cases name the packages in the same order although the second requests them
    // the other way round: the message does not follow the order of the requests. The third shows
    // that a clash within one package names its addons instead.
    const std::pair<std::vector<std::string_view>, std::string> failures[] = {
        {{"lamp", "twin"}, "Packages lamp and twin both install the file '" + file + "'"},
        {{"twin", "test:lamp"}, "Packages test:lamp and twin both install the file '" + file + "'"},
        {{"lamp@1", "pair"},
         "Addons 'left' and 'right' of package pair both install the file '" +
             to_utf8((game / "mods/pair.jar").make_preferred()) + "'"},
    };
    for (const auto& [requests, message] : failures) {
        instance.packages.clear();
        for (const auto request : requests)
            instance.packages.push_back({.req = PkgRequest::parse(request)});
        web.forget_requests();
        EXPECT_THAT(try_install(), EndsWith(message));
        // No request at all means that the clash is found before any download, not when the second
        // file is about to be placed.
        EXPECT_THAT(web.requests(), IsEmpty()) << message;
        EXPECT_EQ(files_in("mods"), (Files{{"lamp-1.jar", "lamp 1"}})) << message;
        EXPECT_EQ(read_file(game / "zorv_lock.json"), lock_text) << message;
    }
}

TEST_F(PackageInstallation, TakesNamesThatDifferOnlyInCaseForOneFileWhereTheSystemDoes) {
    publish_mod("lamp");
    publish_addon("shout", "mod", {served("Lamp-2.jar", "shout")});
    want({"lamp", "shout"});
    // Where names follow Windows rules, `Lamp-2.jar` and `lamp-2.jar` are one file and the install
    // is refused. Elsewhere they are two files, and both must be installed.
    if (platform::host_system().windows_names) {
        EXPECT_THAT(try_install(),
                    EndsWith("Packages lamp and shout both install the file '" +
                             to_utf8((game / "mods/Lamp-2.jar").make_preferred()) + "'"));
    } else {
        install();
        EXPECT_EQ(files_in("mods"), (Files{{"Lamp-2.jar", "shout"}, {"lamp-2.jar", "lamp 2"}}));
    }
}

TEST_F(PackageInstallation, TakesAModrinthProjectOnceWhicheverNameAsksForIt) {
    // `sodium` asks for `fapi` by project id and for its first version, while the player asks for
    // it by slug. Both must come down to one package, held at 1.0 although 2.0 exists.
    test::StandInModrinth{web}
        .add({.id = "FAPI0001", .slug = "fapi", .versions = {{"1.0"}, {"2.0"}}})
        .add({.id = "SODIUM01",
              .slug = "sodium",
              .versions = {{"1.0", {{"FAPI0001", "required", "FAPI0001v1"}}}}});
    want({"modrinth:fapi", "modrinth:sodium"});
    output.answer_yes_no(true);
    pkg::PkgRegistry registry{{std::make_shared<pkg::ModrinthRepository>(client)}};
    install_instance_packages(
        instance, constants, {registry, plugins, paths, client, prompts}, Full, output.job());

    EXPECT_EQ(files_in("mods"),
              (Files{{"fapi-1.0.jar", "fapi-1.0.jar"}, {"sodium-1.0.jar", "sodium-1.0.jar"}}));
    std::vector<std::string> keys;
    for (const auto& [key, package] : locked().packages)
        keys.push_back(key);
    // The single key for `fapi` uses the player's name for it; a second key with the id would mean
    // that the project was taken twice.
    EXPECT_THAT(keys, testing::ElementsAre("modrinth:fapi", "modrinth:sodium"));

    // A dependency that the lock file holds by its id takes the name that the player gives it later.
    want({"modrinth:sodium"});
    output.answer_yes_no(true);
    install_instance_packages(
        instance, constants, {registry, plugins, paths, client, prompts}, Full, output.job());
    want({"modrinth:sodium", "modrinth:fapi"});
    // A new registry carries nothing over from the earlier installs, so the id in the lock file
    // has to be matched with the slug afresh.
    pkg::PkgRegistry fresh{{std::make_shared<pkg::ModrinthRepository>(client)}};
    output.answer_yes_no(true);
    install_instance_packages(
        instance, constants, {fresh, plugins, paths, client, prompts}, Shallow, output.job());
    keys.clear();
    for (const auto& [key, package] : locked().packages)
        keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre("modrinth:fapi", "modrinth:sodium"));
    EXPECT_EQ(files_in("mods"),
              (Files{{"fapi-1.0.jar", "fapi-1.0.jar"}, {"sodium-1.0.jar", "sodium-1.0.jar"}}));
}

TEST_F(PackageInstallation, InstallsAModrinthDependencyNamedByItsVersionAloneOrFailsNamingBoth) {
    // These dependencies give a version id but no project. The one of `sodium` leads to `fapi`
    // 1.0; the other two name a version that does not exist, which matters for `iris`, where it is
    // required, and not for `opts`, where it is optional.
    test::StandInModrinth{web}
        .add({.id = "FAPI0001", .slug = "fapi", .versions = {{"1.0"}, {"2.0"}}})
        .add({.id = "SODIUM01",
              .slug = "sodium",
              .versions = {{"1.0", {{std::nullopt, "required", "FAPI0001v1"}}}}})
        .add({.id = "IRIS0001",
              .slug = "iris",
              .versions = {{"3.1", {{std::nullopt, "required", "GONE0001"}}}}})
        .add({.id = "OPTS0001",
              .slug = "opts",
              .versions = {{"1.0", {{std::nullopt, "optional", "GONE0001"}}}}});
    want({"modrinth:sodium", "modrinth:opts"});
    ASSERT_EQ(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}), "no failure");
    EXPECT_EQ(files_in("mods"),
              (Files{{"fapi-1.0.jar", "fapi-1.0.jar"},
                     {"opts-1.0.jar", "opts-1.0.jar"},
                     {"sodium-1.0.jar", "sodium-1.0.jar"}}));

    want({"modrinth:iris"});
    EXPECT_THAT(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}),
                HasSubstr("Package resolution failed"));
    EXPECT_TRUE(
        output.has_shown("Modrinth project iris, version 3.1, requires the Modrinth version GONE0001, "
                         "which Modrinth does not have"));
    // The failed install leaves the three files of the one before, even though none of them is
    // wanted any more.
    EXPECT_EQ(files_in("mods").size(), 3U);

    // An old version that names a lost one leaves the newer versions of its project installable.
    test::StandInModrinth{web}.add(
        {.id = "IRIS0002",
         .slug = "shade",
         .versions = {{"1.0", {{std::nullopt, "required", "GONE0001"}}}, {"2.0"}}});
    want({"modrinth:shade"});
    ASSERT_EQ(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}), "no failure");
    // The three earlier mods are gone, as they are no longer wanted, and 2.0 was chosen without
    // the broken 1.0 getting in the way.
    EXPECT_EQ(files_in("mods"), (Files{{"shade-2.0.jar", "shade-2.0.jar"}}));

    // A project that Modrinth does not have is named, with the package that asked for it.
    test::StandInModrinth{web}.add({.id = "LAMP0001", .slug = "lamp", .versions = {{"1.0", {{"GONE0001"}}}}});
    want({"modrinth:lamp"});
    EXPECT_THAT(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}),
                HasSubstr("Package resolution failed"));
    EXPECT_TRUE(output.has_shown("Modrinth has no project 'GONE0001': check its id or slug"));
    EXPECT_TRUE(output.has_shown("modrinth:lamp requires modrinth:GONE0001.\nFailed to get properties of "
                                 "package modrinth:GONE0001:\n"));
    // Beneath the steps that met it, the sentence stands above the status that it explains.
    EXPECT_TRUE(output.has_shown("    3: Server reported an error\n"
                                 "    4: Modrinth has no project 'GONE0001': check its id or slug\n"
                                 "    5: HTTP status 404 for "));
}

// Modrinth states each file's size, so a server that sends another amount, or says it will, fills no disk.
TEST_F(PackageInstallation, HoldsAModrinthFileToTheSizeThatModrinthStates) {
    const test::ModrinthProject lamp{.id = "LAMP0001", .slug = "lamp"};
    test::StandInModrinth{web}.add(lamp);
    // The test needs the address of the first version's file to replace what the server sends for
    // it, while the project's description goes on stating the true size.
    const auto url = test::StandInModrinth::file_url(lamp, 0);
    const std::string file = "lamp-1.0.jar";
    // In turn: 12 bytes repeated 1048576 times with no length announced, which only a limit during
    // the download can stop; an announced length of 2^30 bytes, refused before the body is read;
    // and 11 bytes, one too few.
    const struct {
        test::WebAnswer answer;
        std::string what_came;
    } cases[] = {
        {{.body = file, .announces_length = false, .repeats = std::uint64_t{1} << 20},
         "the server sent more, and the download was cut off there; it is not tried again"},
        {{.body = file, .claimed_length = std::uint64_t{1} << 30},
         "the server announced 1073741824 bytes, and nothing was downloaded; it is not tried again"},
        {{.body = file.substr(1), .announces_length = false}, "only 11 bytes came"},
    };
    want({"modrinth:lamp"});
    for (const auto& [answer, what_came] : cases) {
        web.serve_answer(url, answer);
        // A body cut short each time is tried until the tries have brought twice its size.
        EXPECT_THAT(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}),
                    testing::AllOf(HasSubstr("Addon addon of package modrinth:lamp: Failed to acquire addon: "
                                             "Failed to download addon: "),
                                   HasSubstr(fmt::format("The file at {} should be 12 bytes, as its source "
                                                         "says, but {}: Bytes downloaded did not equal the "
                                                         "amount expected",
                                                         url,
                                                         what_came))));
        // Neither the store of addons nor the mods folder may keep a partial file, or a later
        // install could take it for the real one.
        EXPECT_THAT(test::files_below(paths.addons), IsEmpty()) << what_came;
        EXPECT_THAT(files_in("mods"), IsEmpty());
    }
    // With the right body at the same address the install succeeds, so the failures before it left
    // nothing behind that blocks a new try.
    web.serve(url, file);
    ASSERT_EQ(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}), "no failure");
    EXPECT_EQ(files_in("mods"), (Files{{file, file}}));

    // A package of a repository's own may state the size as well.
    publish_addon("own", "mod", {R"("size": 3, )" + served("own.jar", "four")});
    want({"own"});
    // The body `four` has 4 bytes against the stated 3. The server announces its length here, so
    // the download is refused on that alone.
    EXPECT_THAT(try_install(),
                HasSubstr("should be 3 bytes, as its source says, but the server announced 4"));
}

TEST_F(PackageInstallation, SaysThatAPackageForServersOnlyInstallsNothingButInstallsADatapack) {
    test::StandInModrinth{web}
        .add({.id = "SERVER01", .slug = "backup", .client_side = "unsupported"})
        .add({.id = "DATA0001",
              .slug = "trees",
              .type = "datapack",
              .client_side = "unsupported",
              .versions = {{.loaders = {"datapack"}}}})
        .add({.id = "LAMP0001", .slug = "lamp"});
    want({"modrinth:backup", "modrinth:trees", "modrinth:lamp"});
    // The index follows the order given to `want`, so this is `trees`. A datapack is placed in
    // each world that its package lists.
    instance.packages[1].worlds = {"World"};
    ASSERT_EQ(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}), "no failure");
    EXPECT_TRUE(output.has_shown("Package modrinth:backup is for servers only, so nothing of it is installed "
                                 "in this client instance"));
    EXPECT_EQ(files_in("mods"), (Files{{"lamp-1.0.jar", "lamp-1.0.jar"}}));
    EXPECT_EQ(files_in("saves/World/datapacks"), (Files{{"trees-1.0.zip", "trees-1.0.zip"}}));
    // Three packages are wanted, but the count leaves out the one of which nothing was installed.
    EXPECT_TRUE(output.has_shown("Installed 2 packages"));

    want({"modrinth:lamp"});
    ASSERT_EQ(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}), "no failure");
    EXPECT_TRUE(output.has_shown("Installed 1 package"));
    // The singular sentence is the beginning of the plural one, so this second check is what rules
    // out a wrong plural.
    EXPECT_FALSE(output.has_shown("Installed 1 packages"));
}

TEST_F(PackageInstallation, RefusesAModpackAmongThePackagesBeforeChangingAnything) {
    const test::ModrinthProject pack{
        .id = "PACK0001", .slug = "pack", .type = "modpack", .versions = {{.loaders = {"fabric"}}}};
    test::StandInModrinth{web}.add(pack).add({.id = "LAMP0001", .slug = "lamp"});
    want({"modrinth:lamp"});
    ASSERT_EQ(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}), "no failure");
    const auto lock_text = read_file(game / "zorv_lock.json");

    // `lamp` is installed already, so the refusal has to protect an existing folder and lock file,
    // not just an empty instance.
    want({"modrinth:lamp", "modrinth:pack"});
    EXPECT_THAT(try_install_from({std::make_shared<pkg::ModrinthRepository>(client)}),
                HasSubstr("Package modrinth:pack is a modpack, which is not installed among an instance's "
                          "packages: make it the instance's modpack, or install it through a plugin"));
    // The modpack's own file must not even be requested: the refusal rests on the project's type,
    // which is known before any download.
    EXPECT_THAT(web.requests_to(test::StandInModrinth::file_url(pack, 0)), IsEmpty());
    EXPECT_EQ(files_in("mods"), (Files{{"lamp-1.0.jar", "lamp-1.0.jar"}}));
    EXPECT_EQ(read_file(game / "zorv_lock.json"), lock_text);
    EXPECT_FALSE(output.has_shown("Installed 2 packages"));
}

TEST_F(PackageInstallation, PlayClearsUpAfterAnUpdateThatWasKilled) {
    publish_mod("lamp");
    want({"lamp@1"});
    install();
    // This rebuilds what an update from version 1 to 2 leaves when it is killed: the journal names
    // both files and the new one is in place, while the lock file still describes the old one.
    for (const auto* name : {"lamp-1.jar", "lamp-2.jar"})
        AddonJournal{game / "zorv_lock.json"}.note({to_utf8(game / "mods" / name), AddonKind::Mod, name});
    write_file(game / "mods/lamp-2.jar", "lamp 2");

    // The lock file decides which of the two journaled files stays: `lamp-1.jar` belongs to it,
    // and `lamp-2.jar` is removed.
    install(Shallow);
    EXPECT_EQ(files_in("mods"), (Files{{"lamp-1.jar", "lamp 1"}}));
    // A second run has nothing to say, so the first must have dealt with the journal for good.
    install(Shallow);
    EXPECT_THAT(output.lines(), IsEmpty());
}

// A journal comes with a copied instance too, so it is held to the lock file's rule.
TEST_F(PackageInstallation, RemovesOnlyTheAddonFilesThatAJournalNamesUnderTheirAddonsName) {
    publish_mod("lamp");
    want({"lamp"});
    install();
    const std::vector<std::string> players{
        "mods/players-own.jar", "saves/World/datapacks/players.zip", "resourcepacks/players.zip"};
    std::string journal;
    // Each of these lines is a bare path that names no addon. The files lie in folders where
    // addons are placed, yet that alone must not get them removed.
    for (const auto& file : players) {
        write_file(game / file, "mine");
        journal += json::to_text(to_utf8(game / file)) + "\n";
    }
    // Nor does a kind without the addon's own name make a file the launcher's.
    journal += R"({"path": )" + json::to_text(to_utf8(game / players[0])) + R"(, "kind": "mod"})" + "\n";
    // The journal lies beside the lock file and shares its name, with another extension.
    write_file(game / "zorv_lock.pending", journal);

    install(Shallow);
    for (const auto& file : players)
        EXPECT_EQ(read_file(game / file), "mine") << file;
    EXPECT_EQ(files_in("mods"), (Files{{"lamp-2.jar", "lamp 2"}, {"players-own.jar", "mine"}}));
    // The journal has four lines but names only three files, as the first one appears twice. The
    // warning counts and lists each file once, in the journal's order.
    std::vector<std::string> quoted;
    quoted.reserve(players.size());
    for (const auto& file : players)
        quoted.push_back("'" + to_utf8(game / file) + "'");
    EXPECT_TRUE(
        output.has_shown("Warning: Kept 3 files that '" + to_utf8(game / "zorv_lock.pending") +
                         "' gave to addons but that are not where addons are placed: " + join(quoted, ", ")));
    // The journal goes even though its files were kept; otherwise the same warning would return
    // with every install.
    EXPECT_FALSE(path_exists(game / "zorv_lock.pending"));
}

TEST_F(PackageInstallation, KeepsAPlayersFileThatIsInAnAddonsWay) {
    publish_addon("lamp", "mod", {served("lamp.jar", "lamp")});
    publish_addon("wire", "mod", {served("wire.jar", "wire")});
    // Three starting points: a player's file in the way of `lamp.jar`, a backup name that is
    // already taken, and a `wire.jar` whose content equals the addon's.
    write_file(game / "mods/lamp.jar", "my own build");
    write_file(game / "mods/lamp.jar.bak", "an older one");
    write_file(game / "mods/wire.jar", "wire");
    want({"lamp", "wire"});
    install();
    // `lamp.jar.bak` exists, so the next free name is used and the older backup is not
    // overwritten.
    EXPECT_TRUE(output.has_shown("is now 'lamp.jar.2.bak'"));

    publish_addon("lamp", "mod", {served("lamp.jar", "newer lamp")});
    // By now `lamp.jar` is the launcher's own, so the newer version replaces it without another
    // backup. `wire.jar` never needed one, because its content was the same from the start.
    install();
    EXPECT_EQ(files_in("mods"),
              (Files{{"lamp.jar", "newer lamp"},
                     {"lamp.jar.2.bak", "my own build"},
                     {"lamp.jar.bak", "an older one"},
                     {"wire.jar", "wire"}}));
}

TEST_F(PackageInstallation, RemovesOnlyWhatItPlacedWhateverTheLockFileSays) {
    publish_mod("lamp");
    want({"lamp"});
    install();
    write_file(game / "saves/world/level.dat", "my world");
    write_file(game / "mods/mine.jar", "mine");
    // As a copied instance or a hand edit may leave it.
    auto lock = locked();
    // Three false claims are added: a world file under the real mod, the same file as a datapack
    // of its own name but outside a datapack folder, and a file that does lie in the mods folder
    // but under an addon of another name.
    lock.addons.front().files.push_back(to_utf8(game / "saves/world/level.dat"));
    lock.addons.push_back({.package = lock.addons.front().package,
                           .file_name = "level.dat",
                           .files = {to_utf8(game / "saves/world/level.dat")},
                           .kind = AddonKind::Datapack});
    lock.addons.push_back({.package = lock.addons.front().package,
                           .file_name = "other.jar",
                           .files = {to_utf8(game / "mods/mine.jar")}});
    write_file(game / "zorv_lock.json", json::to_text(lock));

    // Nor is a file that it gives under another name taken for the launcher's own when an addon needs its
    // place.
    publish_addon("mine", "mod", {served("mine.jar", "new")});
    want({"mine"});
    install();
    // `mine.jar` was claimed only under the name `other.jar`, so it counts as the player's and is
    // moved aside for the new addon.
    EXPECT_EQ(files_in("mods"), (Files{{"mine.jar", "new"}, {"mine.jar.bak", "mine"}}));
    EXPECT_EQ(read_file(game / "saves/world/level.dat"), "my world");
    // Two entries claim `level.dat`, but the warning speaks of one file.
    EXPECT_TRUE(output.has_shown("Warning: Kept a file that '" + to_utf8(game / "zorv_lock.json") +
                                 "' gave to addons but that is not where addons are placed: '" +
                                 to_utf8(game / "saves/world/level.dat") + "'"));
    EXPECT_TRUE(output.has_shown("Installed 1 package"));

    want({});
    install();
    // The launcher removes the `mine.jar` that it placed itself. The player's file remains under
    // its backup name and is not moved back.
    EXPECT_EQ(files_in("mods"), (Files{{"mine.jar.bak", "mine"}}));
}

// Of every kind, a file that is not directly in its kind's own folder, as the real paths have it, is the
// player's.
TEST_F(PackageInstallation, RemovesNothingOutsideAnAddonsFolderForAnyKindOrLink) {
    ZORV_SKIP_ON_WINDOWS("The player's links here are POSIX ones, which Windows lets only some users make");
    publish_mod("lamp");
    want({"lamp"});
    install();
    const auto outside = profile.root() / "outside";
    write_file(outside / "pack.zip", "mine");
    // The whole `resourcepacks` folder is a link to a folder outside the game folder, so a file
    // reached through it has a real path elsewhere.
    fs::create_directory_symlink(outside, game / "resourcepacks");
    write_file(game / "MODS/lamp-2.jar", "mine");
    write_file(game / "options.txt", "mine");
    write_file(game / "saves/world/level.dat", "mine");
    write_file(game / "plugins/sub/tool.jar", "mine");

    struct Case {
        AddonKind kind;
        std::string path;
    };
    // Except for the first, each path only looks right for its kind: a folder that differs in
    // case, two paths that `..` leads out of the kind's folder, and a file one folder too deep.
    // For example, `shaderpacks/../options.txt` is really `options.txt`.
    const std::vector<Case> cases{
        {AddonKind::ResourcePack, "resourcepacks/pack.zip"},
        {AddonKind::Mod, "MODS/lamp-2.jar"},
        {AddonKind::Shader, "shaderpacks/../options.txt"},
        {AddonKind::Datapack, "saves/world/datapacks/../level.dat"},
        {AddonKind::Plugin, "plugins/sub/tool.jar"},
    };
    auto lock = locked();
    std::vector<std::string> kept;
    for (const auto& [kind, path] : cases) {
        const auto file = to_utf8(game / path);
        lock.addons.push_back({.package = lock.addons.front().package,
                               .file_name = to_utf8(fs::path{path}.filename()),
                               .files = {file},
                               .kind = kind});
        // The player's link of a kind's folder is where they keep those addons: what it gave goes there.
        if (&path != &cases.front().path)
            kept.push_back("'" + file + "'");
    }
    write_file(game / "zorv_lock.json", json::to_text(lock));

    want({});
    install();
    // The addon that was really installed is removed as usual; the false entries beside it neither
    // block that nor lose the player's files.
    EXPECT_FALSE(path_exists(game / "mods/lamp-2.jar"));
    for (const auto* file :
         {"MODS/lamp-2.jar", "options.txt", "saves/world/level.dat", "plugins/sub/tool.jar"})
        EXPECT_EQ(read_file(game / file), "mine") << file;
    // The file behind the player's link is removed, which is why the warning below speaks of four
    // files and not five.
    EXPECT_FALSE(path_exists(outside / "pack.zip"));
    EXPECT_TRUE(
        output.has_shown("Warning: Kept 4 files that '" + to_utf8(game / "zorv_lock.json") +
                         "' gave to addons but that are not where addons are placed: " + join(kept, ", ")));
}

TEST_F(PackageInstallation, RefusesADatapackFolderOrWorldOutsideTheGameFolderBeforeChangingAnything) {
    publish_addon("pack", "datapack", {served("pack.zip", "pack")});
    const auto outside = profile.root() / "outside";
    write_file(outside / "mine.zip", "mine");
    write_file(outside / "datapacks/theirs.zip", "theirs");
    create_folders(game / "saves");
    // The second link is tried only if the first could be made, so `links` is true only when both
    // exist.
    const bool links = test::try_link_folder(outside, game / "linked") &&
                       test::try_link_folder(outside, game / "saves/linked");
    want({"pack"});

    // An absolute path and a relative one both leave the game folder. The worlds start one level
    // deeper, in `saves`, and so need one more `..` to do so.
    std::vector<std::string> folders{to_utf8(outside), "../outside"};
    std::vector<std::string> worlds{"../../outside"};
    if (links) {
        folders.emplace_back("linked");
        worlds.emplace_back("linked");
        // One that leads nowhere yet may come to lead anywhere.
        create_folders(profile.root() / "gone");
        // The link is made while its target exists and outlives it, so there is no real folder
        // left to check it against.
        ASSERT_TRUE(test::try_link_folder(profile.root() / "gone", game / "dangling"));
        remove_path(profile.root() / "gone");
        folders.emplace_back("dangling");
    }
    for (const auto& folder : folders) {
        instance.config.datapack_folder = folder;
        EXPECT_EQ(
            try_install(),
            fmt::format("The datapack folder '{}' of instance 'main' leads outside its game folder '{}'; "
                        "set `datapack_folder` to a folder inside it",
                        folder,
                        to_utf8(game)));
    }
    // Back to no datapack folder, so that the cases below are judged by their world alone.
    instance.config.datapack_folder.reset();
    for (const auto& world : worlds) {
        instance.packages[0].worlds = {world};
        EXPECT_EQ(
            try_install(),
            fmt::format("The world '{}' in the `worlds` of package pack of instance 'main' leads outside "
                        "its game folder '{}'; name a world of its `saves` folder there",
                        world,
                        to_utf8(game)));
    }
    // None of these is a single folder name, which has its own message. `A/../..` read from
    // `saves` ends at the game folder itself, so it does not lead outside and must be caught by
    // this rule instead.
    for (const auto* world : {".", "", "A/../..", "a/b"}) {
        instance.packages[0].worlds = {world};
        EXPECT_EQ(
            try_install(),
            fmt::format("The world '{}' in the `worlds` of package pack of instance 'main' is not the name "
                        "of a folder; name a world of the `saves` folder of '{}' there",
                        world,
                        to_utf8(game)));
    }
    // Checked after all the refused installs, these show that none of them touched the outside
    // folder, wrote a lock file or sent a request.
    EXPECT_THAT(test::files_below(outside), testing::ElementsAre("datapacks/theirs.zip", "mine.zip"));
    EXPECT_FALSE(path_exists(game / "zorv_lock.json"));
    EXPECT_THAT(web.requests(), IsEmpty());

    // An ordinary world name works although the world's folder does not exist yet; the install
    // creates what it needs.
    instance.packages[0].worlds = {"world"};
    install();
    EXPECT_EQ(files_in("saves/world/datapacks"), (Files{{"pack.zip", "pack"}}));

    // An empty datapack folder is the game folder itself.
    instance.config.datapack_folder = "";
    install();
    EXPECT_EQ(read_file(game / "pack.zip"), "pack");
    // Without links the rest of the test has still run in full. The skip comes last and only
    // reports that the link cases were left out.
    if (!links)
        GTEST_SKIP() << test::no_folder_link;
}

TEST_F(PackageInstallation, NeverTakesOverTheOriginalOfALocalAddon) {
    write_file(game / "mods/own.jar", "own");
    // The addon's source is the very file that it would be installed as. Treating it as a placed
    // copy would delete the player's only one when the package goes.
    publish_addon(
        "own", "mod", {R"("filename": "own.jar", "path": )" + json::to_text(to_utf8(game / "mods/own.jar"))});
    instance.packages = {{.req = {.id = "own"}, .permissions = config::EvalPermissions::Elevated}};
    install();
    want({});
    install();
    EXPECT_EQ(files_in("mods"), (Files{{"own.jar", "own"}}));
}

TEST_F(PackageInstallation, InstallsAScriptsAddonsAndThoseThatPluginsAdd) {
    // Neither file is given a digest or a file name, so both are accepted as they come and named
    // by the launcher.
    web.serve("https://cdn.example/a", "a");
    web.serve("https://cdn.example/b", "b");
    test::StandInPlugin{paths, "extras"}.constant("custom_package_instruction", R"({"addon_reqs": [
        {"id": "b", "kind": "datapack", "url": "https://cdn.example/b", "hashes": {}, "is_manual": false}]})");
    // The plugin has to be loaded before the install, because the script asks whether `extras` is
    // there and its custom instruction is answered by it.
    load_plugins();
    publish("script",
            R"(@install {
        addon "addon" (kind: mod, url: "https://cdn.example/a");
        if plugin "extras" { custom "more"; notice "Hello"; }
        recommend !"other";
    })",
            {pkg::PackageFlag::Malicious});
    publish("other", "{}");
    // `other` is wanted only so that the script's inverted recommendation has something to warn
    // about.
    want({"script", "other"});
    // The mod ignores the worlds, while the datapack that the plugin adds to the same package
    // follows them.
    instance.packages[0].worlds = {"My World"};
    install();

    // With no file name given, one is built from the package and the addon id: `script` and
    // `addon` become `zorv_script_addon.jar`. The extension follows the kind, so the datapack ends
    // in `.zip`.
    EXPECT_EQ(files_in("mods"), (Files{{"zorv_script_addon.jar", "a"}}));
    EXPECT_EQ(files_in("saves/My World/datapacks"), (Files{{"zorv_script_b.zip", "b"}}));
    // The malicious flag, the custom instruction and the advice against `other` are only messages;
    // the files above were installed regardless.
    for (const auto* line : {"Hello",
                             "Package script has been flagged as malicious",
                             "Package uses custom instructions",
                             "The package 'script' recommends against the use of the package 'other'"})
        EXPECT_TRUE(output.has_shown(line)) << line;
}

TEST_F(PackageInstallation, TakesAManualFileFromTheDownloadsFolder) {
    ZORV_SKIP_ON_WINDOWS("Windows's Downloads folder follows no variable, so it cannot be a throwaway one");
    publish_addon("lamp", "mod", {R"("is_manual": true, )" + served("lamp.jar", "lamp")});
    want({"lamp"});
    // A file with the right name but other content must be refused by its digest, not installed
    // because the name fits.
    write_file(profile.downloads() / "lamp.jar", "something else");
    EXPECT_THAT(try_install(), EndsWith("lamp.jar: Checksum for addon file does not match"));

    write_file(profile.downloads() / "lamp.jar", "lamp");
    install();
    EXPECT_EQ(files_in("mods"), (Files{{"lamp.jar", "lamp"}}));
    // The addon has an address as well, but a manual one is taken from the Downloads folder and
    // never fetched, not even after the wrong file was found.
    EXPECT_THAT(web.requests(), IsEmpty());
}

TEST(PackageChanges, MoreThanFiftyAreOnlyCounted) {
    std::vector<ResolvedPackage> resolved;
    InstanceLockfileContents locked;
    // 50 additions are just within the limit; the extra package below makes 51 removals, one over
    // it. Indexing the map is enough to create each locked entry.
    for (int i = 0; i < 50; ++i) {
        resolved.push_back({{.id = fmt::format("new{}", i)}, {}});
        locked.packages[fmt::format("old{}", i)];
    }
    locked.packages["one more"];
    const auto changes = list_package_changes(resolved, locked);
    // Each kind of change has a limit of its own: the 50 additions are listed one by one and the
    // 51 removals shrink to one entry, which makes 51 and not 101.
    EXPECT_EQ(changes.size(), 51U);
    EXPECT_EQ(changes.back().to_message().default_format(), "Removed 51 packages");
}

TEST_F(PackageInstallation, CommandsStopAtTheFirstThatFails) {
    // Windows has no programs that only succeed or fail; its shell stands in for them there.
    const auto exiting = [](int code) {
        return test::on_windows() ? std::vector<std::string>{"cmd", "/c", fmt::format("exit {}", code)}
                                  : std::vector<std::string>{code == 0 ? "true" : "false"};
    };
    // The third command could not even start. As the error names the second, the run must have
    // stopped there.
    const std::vector<std::vector<std::string>> commands{exiting(0), exiting(1), {"no-such-program"}};
    EXPECT_EQ(test::failure_of([&] { run_package_commands(commands, output.job()); }),
              fmt::format("Failed to run package commands: Command {} returned a non-zero exit code",
                          commands[1][0]));
}

} // namespace
} // namespace zorv::launcher
