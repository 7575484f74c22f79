#include "launcher/configuration/config.h"

#include "../configuration_fixture.h"
#include "base/damaged_file.h"
#include "config/ids.h"
#include "launcher/configuration/config_hook_context.h"
#include "launcher/plugin_services/auth.h"
#include "launcher/plugin_services/game_files_setup.h"
#include "pkg/registry.h"
#include "support/net/stand_in_web.h"

namespace zorv::launcher {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Not;
using testing::StartsWith;

class ConfigLoading : public ConfigurationFixture {
protected:
    // Warnings are hidden unless a test asks for them, so most expectations here see errors alone.
    // Messages of several loads gather in the same `output` until it is cleared.
    Config load(Warnings warnings = Warnings::Hide) {
        return Config::load(paths, plugins, client, warnings, output.job());
    }

    // Members are destroyed in reverse order, so the client is gone before the web that stands in
    // for its servers.
    test::StandInWeb web;
    net::HttpClient client;
};

// No file is configured here, so the load itself has to make one. The version file stays unwritten
// because warnings are hidden; the tests that pass `Warnings::Show` see it written.
TEST_F(ConfigLoading, AFirstLoadWritesAnExampleAndAsksNobody) {
    const auto loaded = load();

    EXPECT_EQ(loaded.instances.at("example-client").version.id, "1.21.11");
    // Parsing the file and printing it again must give the same bytes, which shows that the
    // example is already in the launcher's own layout.
    EXPECT_EQ(json::to_pretty_text(json::parse(read_file(file))), read_file(file));
    EXPECT_THAT(output.lines(), IsEmpty());
    EXPECT_THAT(web.requests(), IsEmpty());
    EXPECT_FALSE(path_exists(paths.internal / "zorv_version"));
}

TEST_F(ConfigLoading, EachBadItemIsReportedAndLeftOut) {
    // Both hooks fail, but only the failure of `add_instances` is among the important messages
    // below. That of `add_supported_loaders` adds none to them while warnings are hidden.
    test::StandInPlugin{paths, "broken"}
        .failing("add_instances", "no instances")
        .failing("add_supported_loaders", "no loaders");
    load_plugins();
    // Each bad item sits beside a good one or hangs on another bad one. Repository "off" has no
    // path or URL either, but it is disabled and so goes unreported. "orphan" names a parent that
    // does not exist and is dropped, and "bad" then fails because "orphan" is gone: one cause, two
    // messages.
    configure(R"({
        "accounts": {"a b": "microsoft", "me": "microsoft"}, "default_account": "a b",
        "instances": {"a b": {"type": "client", "version": "1"}, "fine": {"type": "client", "version": "1"},
                      "bad": {"from": "orphan"}},
        "templates": {"orphan": {"from": "gone"}}, "instance_groups": {"a/b": []},
        "preferences": {"repositories": {"preferred": [{"id": "x"}, {"id": "off", "disable": true}],
                                         "backup": [{"id": "y", "url": "packages/main"}]}}})");

    const auto loaded = load();

    EXPECT_THAT(loaded.instances, ElementsAre(Key("fine")));
    EXPECT_THAT(loaded.accounts.accounts(), ElementsAre(Key("me")));
    // `ElementsAre` fixes the order as well as the texts: repositories, accounts, instances from
    // plugins, templates, the instances themselves and last their groups. A load that takes these
    // steps in another order fails here.
    EXPECT_THAT(
        output.lines(MessageLevel::Important),
        ElementsAre(
            "Error: Failed to add repository x: Niether path nor URL was set for repository x",
            "Error: Failed to add repository y: Invalid url 'packages/main' in package repository 'y'",
            "Error: Invalid account ID 'a b'",
            "Error: Provided default account 'a b' does not exist",
            StartsWith("Error: Failed to add instances from plugin: "),
            "Error: Parent template 'gone' does not exist",
            "Error: Configuration for instance 'a b' is invalid:\nInvalid instance ID 'a b': " +
                std::string{config::stored_instance_id_rule},
            "Error: Configuration for instance 'bad' is invalid:\nDerived template 'orphan' does not exist",
            "Error: Invalid ID for instance group 'a/b'"));
    // An instance whose id is refused is the player's still.
    EXPECT_THAT(open_config_file(paths).instances, Contains(Key("a b")));
}

// Ids that the rule for new ones refuses, stored under an older rule or on the other system.
TEST_F(ConfigLoading, StoredEntriesLoadWhereTheSystemCanHoldTheirFoldersAndAreKeptWhereItCannot) {
    // The colon in "my:tmpl" and "d:e" is not allowed in a Windows file name, and "con" is a
    // reserved device name there in upper or lower case. "kid" has a harmless id but derives from
    // "con", which derives from "my:tmpl".
    const auto text = R"({
        "templates": {"my:tmpl": {"type": "client", "version": "1"}, "con": {"from": "my:tmpl"}},
        "instances": {"CON": {"from": "con"}, "d:e": {"from": "my:tmpl"}, "kid": {"from": "con"}}})";
    configure(text);
    const bool on_windows = platform::host_system().windows_names;
    // The folder exists before the load, as it would for an instance that has been played, and
    // `game_dir` must still lead to it. Windows could not create such a folder, hence the
    // condition.
    if (!on_windows)
        write_file(paths.data / "instances" / "d:e" / ".minecraft" / "options.txt", "mine");

    const auto loaded = load();

    if (!on_windows) {
        EXPECT_THAT(loaded.instances, ElementsAre(Key("CON"), Key("d:e"), Key("kid")));
        EXPECT_EQ(loaded.instances.at("d:e").game_dir, paths.data / "instances" / "d:e" / ".minecraft");
        // The version comes through two templates: "kid" takes it from "con", which takes it from
        // "my:tmpl".
        EXPECT_EQ(loaded.instances.at("kid").version.id, "1");
        EXPECT_THAT(output.lines(), IsEmpty());
    } else {
        // "kid" loads although its template "con" is reported: a template with a refused id can
        // still be derived from, unlike one whose parent is missing.
        EXPECT_THAT(loaded.instances, ElementsAre(Key("kid")));
        EXPECT_THAT(
            output.lines(),
            ElementsAre(StartsWith("Error: Invalid template ID 'con': Windows cannot hold it"),
                        StartsWith("Error: Invalid template ID 'my:tmpl': Windows cannot hold it"),
                        StartsWith("Error: Configuration for instance 'CON' is invalid:\nInvalid instance "
                                   "ID 'CON': Windows cannot hold it as a folder's name; give the instance "
                                   "another ID in zorv.json"),
                        StartsWith("Error: Configuration for instance 'd:e' is invalid:")));
    }
    // Values are compared rather than bytes. The refused entries must still be in the file, since
    // a load that dropped them would lose the player's settings.
    EXPECT_EQ(json::parse(read_file(file)), json::parse(text));
}

TEST_F(ConfigLoading, WarnsOnlyWhenAsked) {
    // The plugin vouches for quilt alone, so instance "b" is supported and "a", which wants
    // fabric, is the one that brings the loader warning.
    test::StandInPlugin{paths, "loader"}.constant("add_supported_loaders", R"(["quilt"])");
    load_plugins();
    configure(
        R"({"instances": {"a": {"type": "client", "version": "1", "loader": "fabric", "packages": ["p"]},
                                "b": {"type": "client", "version": "1", "loader": "quilt"}}})");
    const auto version_file = paths.internal / "zorv_version";
    // This is newer than the running 0.0.1-beta. The line break at the end does not stop it from
    // being read as a version.
    write_file(version_file, "0.0.2\n");

    // The flag on the instance is set even when the warning about it is hidden, so code that
    // depends on the flag need not show warnings.
    EXPECT_FALSE(load().instances.at("a").loader_is_supported);
    EXPECT_THAT(output.lines(MessageLevel::Important), IsEmpty());

    load(Warnings::Show);
    EXPECT_THAT(output.lines(MessageLevel::Important),
                ElementsAre(HasSubstr("are version 0.0.2, but you are running version 0.0.1-beta"),
                            "Warning: An instance uses deprecated generic packages",
                            "Warning: No accounts are available",
                            "Warning: A plugin is needed to support fabric installation"));
    // Files from a newer launcher keep their version, down to the line break. Writing 0.0.1-beta
    // here would hide the mismatch from the next load.
    EXPECT_EQ(read_file(version_file), "0.0.2\n");

    // An older version is raised to the running one: 0.0.0 becomes 0.0.1-beta, and no line break
    // is written.
    write_file(version_file, "0.0.0");
    load(Warnings::Show);
    EXPECT_EQ(read_file(version_file), "0.0.1-beta");
}

// A files version that no launcher wrote would otherwise never be written again, or be shown as a version.
TEST_F(ConfigLoading, ADamagedFilesVersionIsKeptAsideAndWrittenAnew) {
    const auto version_file = paths.internal / "zorv_version";
    // `+=` appends to the file name without a separator, giving "zorv_version.damaged" in the same
    // folder, where `/=` would name a file inside a folder.
    const auto kept = fs::path{version_file} += ".damaged";
    // None of these is a version as a whole, though two contain the digit 9. The second holds zero
    // bytes, so its length of 11 is given; without it the string would end at the first of them.
    // Its literal is split after `\x7f` because the E that follows would count as another hex
    // digit of the escape.
    const std::string damages[]{"",
                                std::string{"\x7f"
                                            "ELF\x02\x01\0\0 9\xff",
                                            11},
                                R"({"version": 9})",
                                "beta"};
    for (const auto& damaged : damages) {
        // The profile is the same in every pass, so from the second pass on a kept copy already
        // exists. The check on `kept` below shows that the newer damage takes its place.
        write_file(version_file, damaged);
        output.clear();
        load(Warnings::Show);
        EXPECT_THAT(output.lines(MessageLevel::Important),
                    Contains("Warning: " + kept_damaged_message(version_file, kept)))
            << damaged;
        // This looks at messages of every level: damaged contents must not be shown as a version
        // in the mismatch warning at any of them.
        EXPECT_THAT(output.lines(), Not(Contains(HasSubstr("are version"))));
        EXPECT_EQ(read_file(kept), damaged);
        EXPECT_EQ(read_file(version_file), "0.0.1-beta");
    }
}

TEST_F(ConfigLoading, RepositoriesStandInFiveTiers) {
    // `is_preferred` decides on which side of the launcher's own repositories a plugin's
    // repository stands: "urged" before them, "offered" after them.
    test::StandInPlugin{paths, "repos"}.constant("add_custom_package_repositories", R"([
        {"id": "offered", "is_preferred": false, "metadata": {}},
        {"id": "urged", "is_preferred": true, "metadata": {}}])");
    load_plugins();
    // "core" is also an id that the launcher brings itself. Listed as a backup it gets no second
    // place: it appears once, ahead of "modrinth". Only ids are compared, so the test does not
    // settle which of the two definitions is used.
    configure(R"({"preferences": {"repositories": {
        "backup": [{"id": "core", "path": "p"}, {"id": "backup", "path": "p"}],
        "preferred": [{"id": "preferred", "url": "https://example.com"}]}}})");

    const auto loaded = load();
    std::vector<std::string> ids;
    for (const auto& repository : loaded.packages->repositories())
        ids.push_back(repository->get_id());
    EXPECT_THAT(ids, ElementsAre("preferred", "urged", "core", "modrinth", "offered", "backup"));
}

TEST_F(ConfigLoading, PluginsAddInstancesAndTemplatesButReplaceNone) {
    // "example-client" is already in the example that the load writes, so the plugin's entry of
    // that name must lose.
    test::StandInPlugin{paths, "a"}
        .constant("add_instances", R"({"example-client": {}, "added": {"from": "theirs", "type": "client"}})")
        .constant("add_templates", R"({"theirs": {"from": "1.21"}})");
    // Plugin "b" offers "added" as well, but "a" came first and keeps it. An id goes to the file
    // first and then to the earliest plugin.
    test::StandInPlugin{paths, "b"}.constant("add_instances", R"({"added": {}})");
    load_plugins();

    const auto loaded = load();

    EXPECT_EQ(loaded.instances.at("example-client").config.source_plugin, std::nullopt);
    EXPECT_EQ(loaded.instances.at("added").config.source_plugin, "a");
    // "added" derives from the plugin's "theirs", which derives from "1.21" in the example file,
    // so a plugin's entries may build on those of the player.
    EXPECT_EQ(loaded.instances.at("added").version.id, "1.21.11");
    EXPECT_EQ(loaded.templates.at("theirs").instance.source_plugin, "a");
    // Templates stay as they were given. The inherited version is filled in when an instance is
    // built from them, not stored in the template.
    EXPECT_EQ(loaded.templates.at("theirs").instance.version, std::nullopt);
}

TEST_F(ConfigLoading, PluginsSeeTheResolvedResultAndWhatTheyCreateShowsNextTime) {
    test::StandInPlugin watcher{paths, "watcher"};
    // The handler writes the value of `ZORV_INSTANCES` to the file "seen" in its plugin's folder
    // and answers with an empty list. The test reads that file to learn what the plugin was told.
    watcher.steps("add_versions", "write seen ${ZORV_INSTANCES}\nresult []")
        .handler_key("add_versions", "subscriptions", R"(["instances"])");
    load_plugins();

    const ConfigHookContext context{load(), paths, plugins};
    // What is created through the context goes to the configuration file after the load is over.
    // The plugin therefore still sees "example-client" alone in the next step, and "made" appears
    // only with the load at the end.
    context.create_template("made", {{.from = {"1.21"}, .type = Side::Client}}, {});
    context.create_instance("made", {.from = {"made"}}, {});

    setup_game_files(paths, plugins, client, UpdateDepth::Shallow, output.job());
    const auto seen = json::read_text<config::InstanceConfigs>(read_file(watcher.folder() / "seen"));
    EXPECT_THAT(seen, ElementsAre(Key("example-client")));
    EXPECT_EQ(seen.at("example-client").loader, "vanilla");
    EXPECT_TRUE(load().instances.contains("made"));
}

TEST_F(ConfigLoading, TheLastPluginThatHandlesAnAccountAuthenticatesIt) {
    // Braces are doubled because `fmt::format` reads single ones as fields. A bool is printed as
    // true or false, which is valid JSON as it stands.
    const auto answer = [](bool handled, std::string_view name) {
        return fmt::format(
            R"({{"handled": {}, "profile": {{"name": "{}", "id": "U", "skins": [], "capes": []}}}})",
            handled,
            name);
    };
    test::StandInPlugin first{paths, "a"};
    first.recording("handle_auth", answer(true, "First"));
    test::StandInPlugin{paths, "b"}.constant("handle_auth", answer(true, "Second"));
    // This answer carries a full profile but says that it did not handle the account, so its name
    // must not be used although it comes last.
    test::StandInPlugin{paths, "c"}.constant("handle_auth", answer(false, "Bystander"));
    load_plugins();
    configure(R"({"accounts": {"me": "guest"}, "default_account": "me"})");

    auto accounts = load().accounts;
    accounts.authenticate_chosen_account(paths, client, true, sign_in, output.job());
    // The account is signed in already, so this call must not ask the plugins again: the record of
    // "a" below holds a single call for both.
    accounts.authenticate_account("me", paths, client, sign_in, output.job());

    EXPECT_EQ(accounts.get_chosen_account()->username, "Second");
    EXPECT_EQ(json::to_text(first.calls("handle_auth")), R"([{"account_id":"me","account_type":"guest"}])");
}

TEST_F(ConfigLoading, AnAccountThatNoPluginSignsInIsAFailureThatNamesThePlugins) {
    configure(R"({"accounts": {"me": "guest"}, "default_account": "me"})");
    // Plugins are reloaded on every call because the test adds one between calls. Those made
    // earlier stay in the profile, so the last call finds both "a" and "b".
    const auto failure = [&] {
        load_plugins();
        auto accounts = load().accounts;
        return test::failure_of(
            [&] { accounts.authenticate_chosen_account(paths, client, false, sign_in, output.job()); });
    };
    // The answer claims to have handled the account, but a profile with an empty name does not
    // count as signed in.
    constexpr auto nameless =
        R"({"handled": true, "profile": {"name": "", "id": "U", "skins": [], "capes": []}})";
    // Without plugins there is nobody to name, so the message gives the account's type instead.
    EXPECT_THAT(failure(), testing::EndsWith("No plugin signs in accounts of type guest"));
    test::StandInPlugin{paths, "a"}.constant("handle_auth", "{}");
    EXPECT_THAT(
        failure(),
        testing::EndsWith("Plugin a did not sign account me in: no answer to handle_auth gave a player's "
                          "profile"));
    test::StandInPlugin{paths, "b"}.constant("handle_auth", nameless);
    EXPECT_THAT(failure(), HasSubstr("Plugins a, b did not sign account me in"));
}

TEST_F(ConfigLoading, CosmeticsComeFromAndGoToEveryPlugin) {
    // Both plugins return the very same skin, and two skins are expected below: the lists are
    // joined and repeated ids are not merged.
    constexpr auto cosmetics =
        R"({"skins": [{"id": "s", "state": "ACTIVE", "variant": "SLIM"}], "capes": []})";
    test::StandInPlugin first{paths, "a"};
    first.constant("get_account_cosmetics", cosmetics).recording("upload_skin").recording("activate_cape");
    test::StandInPlugin{paths, "b"}
        .constant("get_account_cosmetics", cosmetics)
        .failing("activate_cape", "torn");
    load_plugins();
    const PluginAuthFunctions functions{plugins};
    const auth::Account account{.id = "me", .kind = "guest"};

    EXPECT_EQ(functions.get_account_cosmetics(account, {}).skins.size(), 2);
    functions.upload_skin(account, "\x89P", auth::SkinVariant::Slim, {});
    // The image's two bytes travel as a list of numbers, 0x89 as 137 and "P" as 80. The first is
    // not valid UTF-8 on its own, so the data could not go into JSON as plain text.
    EXPECT_THAT(json::to_text(first.calls("upload_skin")), HasSubstr("[137,80]"));
    // "a" accepts the call and "b" fails it. One failing plugin is enough to fail the whole, and
    // its own message must show in the result.
    EXPECT_THAT(test::failure_of([&] { functions.activate_cape(account, std::nullopt, {}); }),
                AllOf(HasSubstr("Failed to call activate cape hook"), HasSubstr("torn")));
}

} // namespace
} // namespace zorv::launcher
