#include "base/digest.h"
#include "base/files.h"
#include "game/file_locations.h"
#include "launcher/configuration/config.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/instance_logs.h"
#include "support/base/failure_of.h"
#include "support/base/unset_keys.h"
#include "support/launcher/playing_user.h"
#include "support/pkg/stand_in_repository.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/stand_in_command.h"
#include "support/plugin/stand_in_plugin.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <map>

namespace zorv::launcher {
namespace {

using test::eventually;
using test::failure_of;
using test::StandInMicrosoft;
using test::StandInPlugin;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using testing::UnorderedElementsAre;

struct Launch : testing::Test, test::PlayingUser {
    RunningInstances running() { return open_running_instances(paths(), output); }

    int quit(InstanceHandle game, std::string_view command = "exit") {
        type(game.entry, command);
        return follow(std::move(game)).exit_code;
    }
};

TEST_F(Launch, TakesAnEmptyFolderToARunningGameAndNeedsNoWebTheSecondTime) {
    configure(
        R"({"launch": {"use_log4j_config": true, "env": {"STAND_IN_A": "1"}, "args": {"jvm": "-Dstandin.a=b"},
                             "quick_play": {"type": "world", "world": "stored"}}})");
    auto game = play();
    const auto report = report_of(game);
    const auto logging = paths().internal / "versions" / "9.1" / "logging.xml";

    EXPECT_EQ(report.value_of("--username"), StandInMicrosoft::player_name);
    EXPECT_EQ(report.value_of("--accessToken"), microsoft.access_token());
    EXPECT_THAT(report.all("directory"), ElementsAre(to_utf8(game_dir())));
    EXPECT_THAT(report.all("environment"), ElementsAre("STAND_IN_A=1"));
    EXPECT_THAT(report.all("property"), Contains("standin.a=b"));
    EXPECT_THAT(report.all("property"), Contains("log4j.configurationFile=" + to_utf8(logging)));
    EXPECT_TRUE(path_exists(logging));
    EXPECT_THAT(report.text, Not(HasSubstr("${")));
    EXPECT_THAT(report.text, Not(HasSubstr("stored")));
    EXPECT_THAT(report.all("resource"), IsEmpty());
    EXPECT_TRUE(output.has_shown("***"));
    EXPECT_FALSE(output.has_shown(StandInMicrosoft::secret_mark));
    EXPECT_THAT(running(), ElementsAre(game.entry));
    EXPECT_EQ(game.entry.account, "me");
    ASSERT_TRUE(game.entry.start_time);
    EXPECT_EQ(game.entry.start_time, platform::find_process(game.entry.pid)->start_time);
    EXPECT_EQ(quit(std::move(game), "exit 3"), 3);
    EXPECT_THAT(running(), IsEmpty());

    web.forget_requests();
    web.set_offline(true);
    game = play({.quick_play = game::parse_quick_play_target("server:example.org")});
    EXPECT_EQ(report_of(game).value_of("--quickPlayMultiplayer"), "example.org");
    EXPECT_THAT(web.requested_urls(), IsEmpty());
}

// Every setting that an instance gives itself, beside a template that it inherits from, reaches what it
// configures: the game's command line, its folders, or the plugin that is to read it. One that is dropped on
// its way from the file fails here.
TEST_F(Launch, CarriesEachOfItsOwnSettingsToWhatItConfigures) {
    test::StandInRepository shop{web};
    // Only forcing it gives lamp 1.0, which is not for this loader, and only the stable setting keeps bulb
    // off its test release.
    const pkg::DeclarativeRelations needs_wire{.dependencies = {"wire"}};
    shop.add_mod("lamp",
                 {{.relations = needs_wire,
                   .conditions = {.loaders = DeserListOrSingle<LoaderMatch>{Loader::Forge}}},
                  {.version = "2.0", .relations = needs_wire}})
        .add_mod("wire")
        .add_mod("bulb", {{}, {.version = "2.0", .conditions = {.stability = PackageStability::Latest}}});
    const auto file_of = [&](std::string_view kind, const std::string& name) {
        return fmt::format(
            R"({{"addons": {{"{}": {{"kind": "{}", {} "versions": [
                {{"filename": "{}", "url": "{}", "hashes": {{"sha256": "{}"}}}}]}}}}}})",
            name,
            kind,
            kind == "modpack" ? R"("modpack_format": "box",)" : "",
            name,
            shop.add_file(name, name),
            hex_digest(DigestKind::Sha256, name));
    };
    shop.add_declarative("map", file_of("datapack", "map.zip"))
        .add_declarative("pack", file_of("modpack", "pack.box"));
    // Each of its addons comes only with its feature, and the entry of it in the settings asks for the one
    // that is not its default.
    const auto glow_addon = [&](const std::string& feature) {
        const auto name = fmt::format("glow-{}.jar", feature);
        return fmt::format(
            R"("{}": {{"kind": "mod", "optional": true, "versions": [{{"filename": "{}", "url": "{}",
                "hashes": {{"sha256": "{}"}}, "features": "{}"}}]}})",
            feature,
            name,
            shop.add_file(name, name),
            hex_digest(DigestKind::Sha256, name),
            feature);
    };
    shop.add_declarative(
        "glow",
        fmt::format(R"({{"properties": {{"features": ["bright", "dim"], "default_features": ["dim"]}},
                                         "addons": {{{}, {}}}}})",
                    glow_addon("bright"),
                    glow_addon("dim")));
    StandInPlugin plugin{paths(), "every"};
    plugin.recording("on_instance_launch")
        .constant("add_modpack_formats", R"([{"id": "box", "name": "Box"}])")
        .recording("install_modpack", R"({"name": "Pack", "packages": [], "addons": []})")
        .constant("get_instance_logs", R"(["told by the plugin"])")
        .constant("replace_instance_launch", "{}");

    const auto game = profile.root() / "game";
    auto own = json::parse(fmt::format(
        R"({{"from": "parent", "type": "client", "name": "Every setting", "icon": "builtin:icons/fabric.png",
            "version": {}, "loader": "fabric",
            "launch": {{"args": {{"jvm": ["-Dstandin.own=1"], "game": ["--own", "yes"]}},
                        "memory": {{"min": "256M", "max": "1G"}}, "java": "zulu", "env": {{"STAND_IN_OWN": "1"}},
                        "wrapper": {{"cmd": {}, "args": ["env", "STAND_IN_WRAPPED=1"]}},
                        "quick_play": {{"type": "realm", "realm": "far"}}, "use_log4j_config": true}},
            "window": {{"resolution": {{"width": 640, "height": 480}}}}, "modpack": "shop:pack",
            "packages": ["shop:lamp@1.0", "shop:map", "shop:bulb",
                {{"id": "shop:glow", "features": ["bright"], "use_default_features": false, "permissions": "elevated",
                  "stability": "stable", "worlds": ["far"], "content_version": "1", "optional": true}}], "datapack_folder": "packs", "package_stability": "stable",
            "overrides": {{"suppress": ["shop:wire"], "force": ["shop:lamp"]}}, "dir": {},
            "source_plugin": "every", "is_editable": true, "is_deletable": true, "custom_launch": false,
            "custom_logging_plugin": "every", "imported": true, "banner": {{"kept": [1]}}}})",
        json::to_text(std::string{test::StandInMojang::new_version}),
        json::to_text(to_utf8(test::stand_in_command())),
        json::to_text(to_utf8(game))));
    ASSERT_THAT(test::unset_keys<config::InstanceConfig>(own), IsEmpty());
    const auto file = fmt::format(
        R"({{"templates": {{"parent": {{"launch": {{"args": {{"jvm": ["-Dstandin.parent=1"]}}}}}}}},
            "preferences": {{"repositories": {{"preferred": [{{"id": "shop", "url": "{}"}}]}}}}}})",
        shop.url());
    configure(json::to_text(own), file);
    output.answer_yes_no(true);

    auto played = play();
    const auto report = report_of(played);
    EXPECT_EQ(report.value_of("--version"), test::StandInMojang::new_version);
    EXPECT_THAT(report.all("property"), testing::IsSupersetOf({"standin.parent=1", "standin.own=1"}));
    EXPECT_EQ(report.value_of("--own"), "yes");
    EXPECT_THAT(report.all("memory"), ElementsAre("-Xms256m", "-Xmx1g"));
    EXPECT_TRUE(path_exists(paths().java / "zulu"));
    EXPECT_FALSE(path_exists(paths().java / "adoptium"));
    EXPECT_THAT(report.all("environment"), UnorderedElementsAre("STAND_IN_OWN=1", "STAND_IN_WRAPPED=1"));
    EXPECT_THAT(report.all("property"), Contains(StartsWith("log4j.configurationFile=")));
    EXPECT_EQ(report.value_of("--width"), "640");
    EXPECT_EQ(report.value_of("--height"), "480");
    EXPECT_THAT(report.all("directory"), ElementsAre(to_utf8(game)));
    EXPECT_TRUE(output.has_shown("A plugin is needed to support fabric installation"));
    EXPECT_TRUE(path_exists(game / "mods/lamp-1.0.jar"));
    EXPECT_FALSE(path_exists(game / "mods/lamp-2.0.jar"));
    EXPECT_FALSE(path_exists(game / "mods/wire-1.0.jar"));
    EXPECT_TRUE(path_exists(game / "mods/bulb-1.0.jar"));
    EXPECT_FALSE(path_exists(game / "mods/bulb-2.0.jar"));
    EXPECT_TRUE(path_exists(game / "packs/map.zip"));
    EXPECT_TRUE(path_exists(game / "mods/glow-bright.jar"));
    EXPECT_FALSE(path_exists(game / "mods/glow-dim.jar"));
    EXPECT_THAT(plugin.calls("install_modpack"), SizeIs(1));
    quit(std::move(played));

    // Plugins read the rest, and whatever else the file holds, as it stands after inheritance.
    const auto calls = plugin.calls("on_instance_launch");
    ASSERT_THAT(calls, SizeIs(1));
    const auto told = [&](const json::Value& settings, std::string_view key) {
        const auto* found = settings.find(key);
        return found ? json::to_text(*found) : "missing";
    };
    const auto& config = *calls[0].find("config");
    for (const auto& [key, value] : *own.as<json::Object>()) {
        // Written back only when true, which it is below.
        if (key != "from" && key != "launch" && key != "custom_launch") {
            EXPECT_EQ(told(config, key), json::to_text(value)) << key;
        }
    }
    EXPECT_EQ(told(*config.find("launch"), "quick_play"), told(*own.find("launch"), "quick_play"));
    {
        const auto job = output.job();
        const net::HttpClient client;
        plugins.reload(job);
        const auto config = Config::load(paths(), plugins, client, Warnings::Hide, job);
        EXPECT_THAT(list_instance_logs(config.instances.at("main"), plugins, job),
                    ElementsAre("told by the plugin"));
    }

    own.set("custom_launch", true);
    configure(json::to_text(own), file);
    EXPECT_THAT(failure_of([&] { play(); }), StartsWith("Launch hook did not open an stdout file"));
}

TEST_F(Launch, FetchesAgainOnlyTheGameFilesThatWereCutShort) {
    using test::StandInMojang;
    const auto object = [&](std::string_view contents) {
        const auto url = StandInMojang::asset_url(contents);
        return std::pair{game::asset_objects_dir(paths()) / url.substr(url.size() - 43), url};
    };
    const std::string library = "org/example/logger/1.0/logger-1.0.jar";
    const std::pair<fs::path, std::string> files[] = {
        {game::game_jar_path(paths(), StandInMojang::new_version), StandInMojang::game_jar_url()},
        {paths().libraries / library, StandInMojang::library_url(library)},
        object(StandInMojang::usual_assets().at("music/calm.ogg")),
        object(StandInMojang::usual_assets().at("lang/fa.json")),
    };
    quit(play());

    for (const auto kept : {0.0, 0.5}) {
        std::vector<std::string> urls;
        std::map<fs::path, std::string> whole;
        for (const auto& [path, url] : files) {
            whole[path] = read_file(path);
            fs::resize_file(path,
                            static_cast<std::uintmax_t>(kept * static_cast<double>(fs::file_size(path))));
            urls.push_back(url);
        }
        web.forget_requests();
        EXPECT_EQ(quit(play()), 0);
        EXPECT_THAT(web.requested_urls(), testing::UnorderedElementsAreArray(urls)) << kept;
        for (const auto& [path, contents] : whole)
            EXPECT_EQ(read_file(path), contents) << path;
    }
}

TEST_F(Launch, RunsAnOldVersionOnJava8InARelativeFolder) {
    const auto relative = (profile.root() / "elsewhere").lexically_relative(fs::current_path());
    configure(fmt::format(R"({{"version": "0.9 Classic", "dir": {}}})", json::to_text(to_utf8(relative))));
    const auto report = report_of(play());

    EXPECT_THAT(report.value_of("--session"), StartsWith("token:" + microsoft.access_token()));
    EXPECT_TRUE(to_path(report.value_of("--gameDir")).is_absolute());
    EXPECT_EQ(read_file(to_path(report.value_of("--assetsDir")) / "sounds/step.ogg"), "tap");
    EXPECT_TRUE(path_exists(paths().java / "adoptium/jdk-8.0.1-jre"));
}

// What the player's Java 8 cannot take is refused before the game's files are fetched for it.
TEST_F(Launch, RefusesAClasspathTooLongForItsJavaBeforeFetchingTheGame) {
    auto metadata = mojang.old_metadata();
    json::Array libraries;
    for (int index = 0; index < 700; ++index) {
        const auto path =
            fmt::format("org/example/long-{0}/1.0/long-{0}-{1}.jar", index, std::string(150, 'n'));
        libraries.push_back(
            json::Object{{"name", fmt::format("org.example:long-{}:1.0", index)},
                         {"downloads", json::Object{{"artifact", mojang.serve_artifact(path, "x")}}}});
    }
    metadata.set("libraries", std::move(libraries));
    mojang.publish("1.12.2", metadata);
    const auto java = profile.root() / "jdk-17";
    const auto& system = platform::host_system();
    write_file(java / "bin" / to_path(fmt::format("java{}", system.executable_suffix)),
               test::java_program(),
               executable_file);
    write_file(java / "release", "JAVA_VERSION=\"1.8.0_202\"\n");
    configure(
        fmt::format(R"({{"version": "1.12.2", "launch": {{"java": {}}}}})", json::to_text(to_utf8(java))));

    EXPECT_THAT(failure_of([&] { play(); }), HasSubstr("characters too long for Java 8"));
    EXPECT_THAT(web.requested_urls(), Not(Contains(test::StandInMojang::game_jar_url())));
    EXPECT_THAT(web.requested_urls(), Not(Contains(HasSubstr("long-"))));
}

TEST_F(Launch, PlacesTheSoundsOfAVersionBefore16WhereItReadsThemAndKeepsThePlayersOwn) {
    const test::ScopedVariable links{"ZORV_LINK_METHOD", "hard"};
    auto metadata = mojang.old_metadata();
    metadata.set("assetIndex", mojang.serve_assets(test::StandInMojang::usual_assets(), true));
    mojang.publish(test::StandInMojang::old_version, metadata);
    configure(R"({"version": "0.9 Classic"})");
    const auto resources = game_dir() / "resources";
    write_file(resources / "music/calm.ogg", "my own music");
    write_file(resources / "mine.ogg", "mine");

    const auto sha1 = [](std::string_view contents) {
        return std::string{hex_digest(DigestKind::Sha1, contents)};
    };
    const auto expected = UnorderedElementsAre("lang/fa.json " + sha1(R"({"a":2,"b":1})"),
                                               "mine.ogg " + sha1("mine"),
                                               "music/calm.ogg " + sha1("my own music"),
                                               "sounds/step copy.ogg " + sha1("tap"),
                                               "sounds/step.ogg " + sha1("tap"));
    EXPECT_THAT(report_of(play()).all("resource"), expected);
    const auto tap = sha1("tap");
    EXPECT_TRUE(fs::equivalent(resources / "sounds/step.ogg",
                               game::asset_objects_dir(paths()) / tap.substr(0, 2) / tap));

    // The flag lives on in the stored index, which the next launch reads instead.
    remove_path(resources / "sounds");
    web.set_offline(true);
    EXPECT_THAT(report_of(play()).all("resource"), expected);
}

TEST_F(Launch, StartsTheLoaderOfAPluginThroughItsWrapper) {
    configure(R"({"loader": "fabric"})");
    StandInPlugin plugin{paths(), "loader"};
    plugin
        .constant("on_instance_setup",
                  fmt::format(R"({{"main_class_override": "{}", "classpath_extension": [{}],
                                     "wrappers": [{{"cmd": {}, "args": ["env", "STAND_IN_WRAPPED=1"]}}]}})",
                              test::stand_in_loader_class,
                              json::to_text(to_utf8(test::stand_in_loader_jar())),
                              json::to_text(to_utf8(test::stand_in_command()))))
        .constant("after_instance_setup", R"({"game_args": ["--late", "yes"]})");

    const auto game = play();
    const auto report = report_of(game);
    EXPECT_THAT(report.all("loader"), ElementsAre("started"));
    EXPECT_THAT(report.all("environment"), ElementsAre("STAND_IN_WRAPPED=1"));
    EXPECT_EQ(report.value_of("--late"), "yes");
    EXPECT_TRUE(output.has_shown("A plugin is needed to support fabric installation"));
}

TEST_F(Launch, KeepsTwoGamesAndTheirConsolesApart) {
    const auto first = play();
    auto second = play();
    type(first.entry, "one");
    type(second.entry, "two");
    type(first.entry, "three");
    EXPECT_THAT(report_of(first, "echo: three").all("echo"), ElementsAre("one", "three"));
    EXPECT_THAT(running(), ElementsAre(first.entry, second.entry));

    kill_running_instance(second.entry, paths(), output);
    EXPECT_THAT(running(), ElementsAre(first.entry));
    EXPECT_NE(follow(std::move(second)).exit_code, 0);
}

// What the follower reads goes to the echo and to the sink alike, each byte once.
TEST_F(Launch, HandsTheGamesWholeOutputToItsSinkOnce) {
    auto game = play();
    const auto file = to_path(game.argument.stdout_path.value());
    std::string heard;
    game.output_sink = [&](std::string_view piece, bool restarted) {
        if (restarted)
            heard.clear();
        heard += piece;
    };
    type(game.entry, "one");
    EXPECT_EQ(quit(std::move(game)), 0);
    EXPECT_THAT(heard, HasSubstr("echo: one"));
    EXPECT_EQ(heard, read_file(file));
}

TEST_F(Launch, TellsPluginsOfEachStageEvenAfterOneOfThemFailed) {
    StandInPlugin plugin{paths(), "watcher"};
    plugin.recording("on_instance_launch").recording("on_instance_stop");
    StandInPlugin{paths(), "broken"}.handler("while_instance_launch", R"({"file": "missing.json"})");

    auto game = play();
    const auto pid = game.entry.pid;
    EXPECT_TRUE(output.has_shown("Warning: Failed to call while launch hook"));
    EXPECT_THAT(running(), SizeIs(1));
    quit(std::move(game));

    EXPECT_TRUE(plugin.calls("on_instance_launch").at(0).find("pid")->is_null());
    const auto stop = plugin.calls("on_instance_stop").at(0);
    EXPECT_EQ(*stop.find("pid"), pid);
    EXPECT_THAT(read_file(to_path(json::read<std::string>(*stop.find("stdout_path")))),
                HasSubstr("echo: exit"));
}

TEST_F(Launch, HearsItsCompanionsWhileTheGameRunsAndSharesFilesWithNewWorlds) {
    write_file(game_dir() / "world_files/datapacks/pack.zip", "pack");
    StandInPlugin plugin{paths(), "companion"};
    plugin.recording("update_world_files")
        .steps("while_instance_launch", "action {\"text\": [\"beside the game\", \"important\"]}\nread");

    auto game = play();
    const auto entry = game.entry;
    test::Background exit_code{"the follower of the game", [&](const std::stop_token& stop) {
                                   return follow(std::move(game), stop).exit_code;
                               }};
    EXPECT_TRUE(eventually([&] { return output.has_shown("beside the game"); }));
    EXPECT_TRUE(eventually([&] { return !plugin.calls("update_world_files").empty(); }));
    create_folders(game_dir() / "saves/New world");
    EXPECT_TRUE(eventually([&] { return path_exists(game_dir() / "saves/New world/datapacks/pack.zip"); }));
    type(entry, "exit");
    EXPECT_EQ(exit_code.get(), 0);
}

// Once a game has ended, any look at the running games may remove its output file, as another launcher's can
// at any moment: its last lines are read through what the launch opened.
TEST_F(Launch, TellsTheLastLinesOfAFailedGameWhoseOutputFileIsGone) {
    auto game = play();
    report_of(game);
    fs::remove(to_path(*game.argument.stdout_path));
    type(game.entry, "fail");
    const auto end = follow(std::move(game));
    EXPECT_EQ(end.exit_code, 1);
    EXPECT_THAT(end.last_lines, HasSubstr("told to fail"));
    EXPECT_TRUE(output.has_shown("The game's last lines:\n" + end.last_lines));
}

TEST_F(Launch, ThatIsNoLongerFollowedLeavesTheGameRunning) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(failure_of([&] { follow(play(), stop.get_token()); }), Error::cancellation().message());
    EXPECT_THAT(running(), SizeIs(1));
}

TEST_F(Launch, CanBeLeftToAPlugin) {
    configure(R"({"dir": "none"})");
    EXPECT_EQ(failure_of([&] { play(); }), "No plugins handled custom launch for this instance");

    StandInPlugin plugin{paths(), "starter"};
    plugin.constant("replace_instance_launch", "{}");
    EXPECT_THAT(failure_of([&] { play(); }), StartsWith("Launch hook did not open an stdout file"));

    auto process = platform::Child::spawn(test::stand_in_command("cat"), {.input = platform::Stream::Pipe});
    plugin.constant("replace_instance_launch", fmt::format(R"({{"pid": {}}})", process.id()));
    auto game = play();
    EXPECT_TRUE(output.has_shown("Warning: Launch hook did not open an stdout file"));
    EXPECT_THAT(running(), ElementsAre(game.entry));
    EXPECT_EQ(game.entry.start_time, platform::find_process(process.id())->start_time);

    type(game.entry, "one");
    type(game.entry, "two");
    EXPECT_EQ(read_file(to_path(*game.argument.stdin_path)), "one\ntwo\n");
    process.kill();
    EXPECT_EQ(follow(std::move(game)).exit_code, 0);
}

TEST_F(Launch, ThatCannotStartSaysWhyAndLeavesNothingBehind) {
    const std::pair<std::string_view, std::string> cases[] = {
        {R"({"launch": {"wrapper": {"cmd": "no-such-wrapper"}}})",
         "Failed to launch game process: Failed to spawn child process"},
        {R"({"launch": {"java": "/no/such/java"}})", "Java installation is invalid"},
    };
    for (const auto& [settings, problem] : cases) {
        configure(settings);
        EXPECT_THAT(failure_of([&] { play(); }), HasSubstr(problem));
    }

    configure();
    edit_config_file(paths(), [](auto& config) { config.default_account.reset(); });
    EXPECT_THAT(failure_of([&] { play(); }), EndsWith("No account chosen"));
    EXPECT_TRUE(fs::is_empty(paths().stdio));
    EXPECT_THAT(running(), IsEmpty());
}

} // namespace
} // namespace zorv::launcher
