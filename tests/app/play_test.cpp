#include "app/ops/item_changes.h"
#include "app/ops/launch.h"
#include "app/ops/logs.h"
#include "app/ops/one_click.h"
#include "app/ops/settings.h"
#include "app/ops/versions.h"
#include "base/damaged_file.h"
#include "base/files.h"
#include "base/text.h"
#include "game/file_locations.h"
#include "support/app/attended_app.h"
#include "support/app/live_news.h"
#include "support/game/stand_in_game.h"
#include "support/pkg/stand_in_repository.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"
#include "support/platform/stand_in_command.h"
#include "support/plugin/stand_in_plugin.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using test::eventually;
using test::StandInMojang;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;
using testing::SizeIs;

class Play : public testing::Test {
protected:
    Play() {
        app.microsoft.store_login(app.paths(), "me");
        // Accepts each question by default, so that a launch which asks about package changes does
        // not wait for an answer; a test that wants a refusal replaces this handler.
        app.on_question = [](Question& question) { question.accept(); };
        want("");
    }

    // A test that fails while a launch follows its game would otherwise wait for the launch without end.
    ~Play() override { app.end_games(); }

    // Replaces the whole config. `packages` is pasted as it is between the brackets of a JSON
    // array, so the caller brings the quotes and commas: `"lamp@2", "rival"` with its quotes makes
    // a list of two, and an empty string an empty list. The doubled braces are fmt's way to write
    // one.
    void want(std::string_view packages) {
        app.write_config(fmt::format(R"({{
            "accounts": {{"me": {{"type": "microsoft"}}}}, "default_account": "me",
            "preferences": {{"repositories": {{"preferred": [{{"id": "shop", "url": "{}"}}]}}}},
            "instances": {{"main": {{"type": "client", "version": "9.1", "launch": {{"java": "adoptium"}},
                                    "packages": [{}]}}}}}})",
                                     shop.url(),
                                     packages));
    }

    void play() { app.perform(LaunchInstance{.id = "main", .follow = false}); }

    /// Starts the launch, which lasts as long as its game does, and waits for the game to start.
    void play_and_follow(std::size_t earlier_tasks = 0) {
        app.back();
        launch.emplace("the launch that follows the game", [this] { app.perform(LaunchInstance{"main"}); });
        // The task ends when the game starts, though the operation goes on. `earlier_tasks` is the
        // number of tasks that ended before this launch: after one of them, index 1 is the
        // launch's own end.
        EXPECT_TRUE(app.events.await<event::TaskFinished>(earlier_tasks).succeeded);
    }

    std::vector<std::string> mods() const { return test::files_below(game_dir / "mods"); }

    // The order of these fields matters: `shop` and `game_dir` are built from `app`, and `launch`,
    // being last, is destroyed first, while the app that its thread uses still exists.
    test::AttendedApp app;
    test::StandInRepository shop{app.web};
    const fs::path game_dir = app.paths().data / "instances/main/.minecraft";
    std::optional<test::Background<void>> launch;
};

// The launcher data is not needed to play; a damaged one is named, and kept when a choice replaces it.
TEST_F(Play, ADamagedLauncherDataNeitherStopsAGameNorIsLostToTheNextChoice) {
    const auto file = LauncherData::path(app.paths().internal);
    // Both spellings fill the same field, so the second one is the duplicate that the error names
    // as `base_theme`. Column 39 is the closing quote of "dark", where the second value ends.
    const auto damaged = R"({"theme": "light", "base_theme": "dark"})";
    write_file(file, damaged);
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (const auto& message : app.events.all<event::Message>())
            texts.push_back(message.contents.default_format());
        return texts;
    };
    play();
    EXPECT_THAT(
        shown(),
        Contains(fmt::format("Error: The file \"{}\" is damaged; fix or delete it; until then the "
                             "launcher uses its defaults\n"
                             "Failed to open launcher data: duplicate field `base_theme` at line 1 column 39",
                             to_utf8(file))));

    // The first change meets the damaged file, keeps it under the added ".damaged" and writes a
    // sound one. The second change then finds nothing wrong, which is why the warning is counted
    // once below.
    app.perform(ChangeLauncherData{[](LauncherData& data) { data.current_account = "me"; }});
    app.perform(ChangeLauncherData{[](LauncherData& data) { data.zoom = 2; }});
    EXPECT_EQ(read_file(fs::path{file} += ".damaged"), damaged);
    EXPECT_EQ(LauncherData::read(app.paths().internal).current_account, "me");
    const auto kept = "Warning: " + kept_damaged_message(file, fs::path{file} += ".damaged");
    EXPECT_EQ(std::ranges::count(shown(), kept), 1);
}

// Nor does a damaged registry of running games: the start-up says which file and what to do, and goes on.
TEST_F(Play, ADamagedRegistryOfRunningGamesIsAWarningAtStartUpAndStopsNoGame) {
    const auto file = app.paths().internal / "running_instances.json";
    write_file(file, "torn");
    app.back();
    // Goes through the messages in order, waiting for each, until a warning has the registry's
    // line in its chain; messages of other kinds give a null `failure`. The error is returned as a
    // copy, since `message` ends with its turn of the loop.
    const auto warning = [&] {
        for (std::size_t index = 0;; ++index) {
            const auto message = app.events.await<event::Message>(index);
            const auto* failure = message.contents.failure_if(TextKind::Warning);
            if (failure && std::ranges::count(failure->chain(), "Failed to open registry file"))
                return *failure;
        }
    }();
    EXPECT_THAT(std::vector(warning.chain().begin(), warning.chain().begin() + 3),
                ElementsAre("Failed to create running instance manager",
                            "Failed to open running instance registry",
                            "Failed to open registry file"));
    EXPECT_THAT(warning.player_sentence(),
                HasSubstr(fmt::format("The file \"{}\" is damaged; fix or delete it", shown_path(file))));

    play();
    EXPECT_TRUE(eventually([&] { return app.perform(FetchRunningInstances{}).size() == 1; }));
    // The launch had to write a registry of its own, and the damaged text was set aside rather
    // than overwritten.
    EXPECT_EQ(read_file(fs::path{file} += ".damaged"), "torn");
}

TEST_F(Play, KeepsExactlyTheConfirmedPackagesBesideThePlayersOwn) {
    const pkg::DeclarativeRelations needs_wire{.dependencies = {"wire"}};
    shop.add_mod("lamp", {{"1", needs_wire}, {"2", needs_wire}}).add_mod("wire");
    write_file(game_dir / "mods/mine.jar", "mine");
    want(R"("lamp")");
    play();
    EXPECT_THAT(mods(), ElementsAre("lamp-2.jar", "mine.jar", "wire-1.0.jar"));
    // Two changes, `lamp` and the `wire` it depends on; the player's own `mine.jar` is not among
    // them.
    const auto asked = app.events.await<event::QuestionAsked>().question;
    EXPECT_THAT(std::get<PackageChangesPrompt>(asked->prompt()).changes, SizeIs(2));

    want(R"("lamp@1")");
    app.on_question = [](Question& question) { question.decline(); };
    EXPECT_THAT(app.failure(LaunchInstance{"main"}), HasSubstr("Package update aborted"));
    EXPECT_THAT(mods(), ElementsAre("lamp-2.jar", "mine.jar", "wire-1.0.jar"));

    app.on_question = [](Question& question) { question.accept(); };
    // The same version, named without and with its repository: the second turn must leave the
    // files as the first made them.
    for (const auto* pinned : {R"("lamp@1")", R"("shop:lamp@1")"}) {
        want(pinned);
        play();
        EXPECT_THAT(mods(), ElementsAre("lamp-1.jar", "mine.jar", "wire-1.0.jar"));
    }

    want("");
    play();
    // A launch removes `lamp`, which the config no longer lists, but leaves `wire`, which came
    // only as its dependency. It takes the full update below to remove that too.
    EXPECT_THAT(mods(), ElementsAre("mine.jar", "wire-1.0.jar"));
    app.perform(UpdateInstance{"main"});
    EXPECT_THAT(mods(), ElementsAre("mine.jar"));
}

TEST_F(Play, AnUpdateThatFailsSaysWhyAndChangesNothing) {
    shop.add_mod("lamp", {{"1"}, {"2"}}).add_mod("forged").add_mod("rival", {{"1", {.conflicts = {"lamp"}}}});
    // Replaces the jar's content after `add_mod` has published the package, so the download no
    // longer matches its checksum. The order matters: the package has to be there first.
    shop.add_file("forged-1.0.jar", "something else");
    // The file name climbs out of the folder for mods, and the package is expected to fail while
    // it is evaluated, before an addon is fetched under that name.
    shop.add_declarative("escape", R"({"addons": {"mod": {"kind": "mod", "versions": [
        {"filename": "../x.jar", "url": "https://packages.example/files/lamp-1.jar"}]}}})");
    want(R"("lamp@1")");
    app.perform(UpdateInstance{"main"});
    const auto files = test::files_below(game_dir);
    const auto lock = read_file(game_dir / "zorv_lock.json");
    const auto stored_errors = [&] {
        return LauncherData::read(app.paths().internal).last_resolution_errors;
    };

    const std::pair<std::string_view, const char*> failures[] = {
        {"forged",
         "Addon mod of package forged: Failed to acquire addon: Checksum for addon file does not match"},
        {"escape", "Failed to evaluate package escape"},
        {"rival", "incompatible"}};
    // Each turn also asks for `lamp@2` while version 1 is installed, so an update that was applied
    // in part would show as a changed file or a changed lock.
    for (const auto& [package, reason] : failures) {
        want(fmt::format(R"("lamp@2", "{}")", package));
        // The reason may stand in the failure itself or in the resolution errors stored for the
        // instance, so both texts are joined before the search.
        auto told = app.failure(UpdateInstance{"main"});
        if (stored_errors().contains("main"))
            told += stored_errors().at("main").text();
        EXPECT_THAT(told, AllOf(HasSubstr("Failed to update instance"), HasSubstr(reason)));
        EXPECT_EQ(test::files_below(game_dir), files);
        EXPECT_EQ(read_file(game_dir / "zorv_lock.json"), lock);
    }

    want(R"("lamp@2")");
    play();
    EXPECT_THAT(stored_errors(), IsEmpty());
}

TEST_F(Play, ARunningGameHearsItsConsoleGetsTheWorldFilesAndCanBeKilled) {
    test::StandInPlugin plugin{app.paths(), "watcher"};
    plugin.recording("update_world_files").recording("on_instance_stop");
    write_file(game_dir / "world_files/datapacks/pack.zip", "pack");
    play_and_follow();
    const auto game = app.perform(FetchRunningInstances{}).at(0);

    app.perform(WriteInstanceInput{"main", "سلام\n"});
    test::GameReport::await(app.paths().stdio / to_path(*game.stdout_file), "echo: سلام");
    // The console hears it from the launch, which follows the game. It looks as the console's operation does,
    // but with a stop of its own, which a look that nothing answers needs to end.
    test::Background heard{"the console's look for the echo", [&](const std::stop_token& stop) {
                               // Handed back on each call to tell how far the console has read, so
                               // a call brings only what is new. After a restart the text begins
                               // again, so the old text has to be cleared before the news is
                               // added.
                               LiveOutput seen;
                               std::string console;
                               while (console.find("echo: سلام") == std::string::npos) {
                                   seen = app.back().instances.await_output("main", seen, stop);
                                   if (seen.restarted)
                                       console.clear();
                                   console += test::news_of(seen);
                               }
                           }};
    heard.get();

    // Waits for one round of the hook before the world exists, so the datapack can only have come
    // from a later round, made while the game was running.
    EXPECT_TRUE(eventually([&] { return !plugin.calls("update_world_files").empty(); }));
    create_folders(game_dir / "saves/New world");
    EXPECT_TRUE(eventually([&] { return path_exists(game_dir / "saves/New world/datapacks/pack.zip"); }));

    EXPECT_EQ(app.failure(DeleteInstance{"main"}), "Instance main is running; stop it before deleting it");
    EXPECT_TRUE(path_exists(game_dir / "saves/New world"));

    app.perform(KillInstance{"main", "somebody else"});
    EXPECT_TRUE(app.perform(FetchInstanceRunState{"main"}));
    app.perform(KillInstance{"main"});
    EXPECT_FALSE(app.perform(FetchInstanceRunState{"main"}));
    // The stop hook runs at the end of the launch, after the game, so its calls can be counted
    // only once the launch has returned.
    launch->get();
    EXPECT_THAT(plugin.calls("on_instance_stop"), SizeIs(1));
    // The refused delete's, and no other.
    EXPECT_THAT(app.events.all<event::ErrorToast>(),
                ElementsAre(Field(&event::ErrorToast::title, "Failed to delete instance")));
}

// The launch follows it, but its output file came too late for the launch to read it: the console does.
TEST_F(Play, TheConsoleReadsTheOutputOfAPluginsGameThatTheLaunchCouldNotOpen) {
    app.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
        "instances": {"main": {"type": "client", "version": "9.1", "dir": "none"}}})");
    test::StandInPlugin plugin{app.paths(), "starter"};
    // Stands for the game: with its input held open by the pipe, `cat` runs until it is killed
    // below. Without that kill, `launch->get()` would go on waiting.
    auto process = platform::Child::spawn(test::stand_in_command("cat"), {.input = platform::Stream::Pipe});
    plugin.constant("replace_instance_launch", fmt::format(R"({{"pid": {}}})", process.id()));
    play_and_follow();
    const auto game = app.perform(FetchRunningInstances{}).at(0);
    // Written only after the launch has reported its start, so the launch itself had no file to
    // open then.
    write_file(app.paths().stdio / to_path(*game.stdout_file), "late words");
    EXPECT_EQ(test::news_of(app.perform(FetchInstanceOutput{"main"})), "late words");
    process.kill();
    launch->get();
}

TEST_F(Play, WhatAGameSaysOnItsStandardErrorReachesItsOutputAndTheLastWordsOfOneThatFailed) {
    // A JVM that cannot start writes only to its standard error.
    app.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
        "instances": {"main": {"type": "client", "version": "9.1",
                               "launch": {"java": "adoptium", "args": {"jvm": ["-XX:+NoSuchOptionAnywhere"]}}}}})");
    app.perform(LaunchInstance{"main"});
    // The launch above returns without an error although the JVM refused to start; the failure
    // reaches the player as this event, with the exit code and the last output.
    const auto refused = app.events.await<event::GameFailed>();
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_THAT(refused.last_output, HasSubstr("Error: Could not create the Java Virtual Machine."));

    // A trace too long to show keeps the exception and its first frames, after what came before in order.
    want("");
    // The refused launch has already ended one task, so this launch's end has index 1, as has its
    // `GameFailed` below.
    play_and_follow(1);
    const auto game = app.perform(FetchRunningInstances{}).at(0);
    test::GameReport::await(app.paths().stdio / to_path(*game.stdout_file));
    app.perform(WriteInstanceInput{"main", "fail\n"});
    launch->get();
    const auto failed = app.events.await<event::GameFailed>(1);
    EXPECT_EQ(failed.exit_code, 1);
    const auto lines = split_lines(failed.last_output);
    EXPECT_THAT(lines, SizeIs(testing::Le(10)));
    const auto exception = std::ranges::find(
        lines, "Exception in thread \"main\" java.lang.IllegalStateException: told to fail");
    // Has to stop the test here, because the lines before and after the exception are read through
    // this iterator next.
    ASSERT_NE(exception, lines.end()) << failed.last_output;
    // The echo went to standard output and the trace to standard error, yet they stand in the
    // order in which the game wrote them.
    EXPECT_EQ(*(exception - 1), "echo: fail");
    EXPECT_THAT(*(exception + 1), testing::StartsWith("\tat standin.Game.failDeeply("));
    EXPECT_THAT(lines.back(), AllOf(testing::StartsWith("\t... "), testing::EndsWith(" more")));
}

// The hooks after the game are the last of its launch: one that fails fails the launch, window or none.
TEST_F(Play, AStopHookThatFailsFailsTheLaunchThatFollowedTheGame) {
    test::StandInPlugin plugin{app.paths(), "notes"};
    plugin.failing("on_instance_stop", "the notes could not be kept");
    play_and_follow();
    const auto game = app.perform(FetchRunningInstances{}).at(0);
    test::GameReport::await(app.paths().stdio / to_path(*game.stdout_file));
    app.perform(WriteInstanceInput{"main", "fail\n"});
    // The background launch hands its error on through `get`, and `attempt` catches it. The task
    // had already ended well when the game started, so this late failure shows in the error and
    // its toast.
    const auto failure = attempt([&] { launch->get(); });
    ASSERT_TRUE(failure);
    EXPECT_THAT(failure->report(),
                AllOf(HasSubstr("Failed to call on stop hook"), HasSubstr("the notes could not be kept")));
    EXPECT_THAT(app.events.all<event::ErrorToast>(),
                ElementsAre(Field(&event::ErrorToast::title, "Failed to launch instance main")));
}

TEST_F(Play, OneClickInstallsAVersionAndRepairsOnlyWhatIsDamaged) {
    const std::string version{StandInMojang::old_version};
    const test::ScopedVariable no_java{"JAVA_HOME", std::nullopt};
    app.perform(OneClickInstallVersion{version});
    EXPECT_THAT(app.perform(FetchVersionStatuses{}), ElementsAre(Pair(version, VersionStatus::Installed)));

    const std::string library = "org/example/logger/1.0/logger-1.0.jar";
    const auto jar = game::game_jar_path(app.paths(), version);
    const auto sound = game::legacy_assets_dir(app.paths()) / "sounds/step.ogg";
    for (const auto& file : {jar, sound, app.paths().libraries / library})
        write_file(file, "damaged");
    // Drops the requests of the first install, so those checked below belong to the repair alone.
    app.web.forget_requests();
    app.perform(OneClickInstallVersion{version});
    EXPECT_EQ(read_file(jar), read_file(test::stand_in_game_jar()));
    EXPECT_EQ(read_file(sound), "tap");
    EXPECT_THAT(app.web.requested_urls(), Contains(StandInMojang::library_url(library)));
    // The sound file is whole again without a new download of its asset, so it was restored from a
    // copy already on the disk. The library was fetched again because its only checked copy was
    // the damaged one.
    EXPECT_THAT(app.web.requests_to(StandInMojang::asset_url("tap")), IsEmpty());

    // The failure's context says which part failed, though all come in one batch.
    const std::pair<std::string, std::string> failures[]{
        {StandInMojang::game_jar_url(),
         "Could not download the game jar for 0.9 Classic: Failed to get the game JAR file"},
        {StandInMojang::library_url(library), "Could not prepare the assets and libraries for 0.9 Classic"},
    };
    for (const auto& [url, context] : failures) {
        // Both files are damaged anew in each turn, so both parts have work to do and only the
        // spoiled address decides which one fails.
        for (const auto& file : {jar, app.paths().libraries / library})
            write_file(file, "damaged");
        app.web.spoil(url, test::Fault::CutShort);
        const auto failure = app.failure(OneClickInstallVersion{version});
        EXPECT_THAT(failure, HasSubstr(context));
        // Picks the words of the part that did not fail: "assets and libraries" when the jar was
        // cut short, "game jar" when the library was.
        EXPECT_THAT(failure,
                    Not(HasSubstr(context == failures[0].second ? "assets and libraries" : "game jar")));
        EXPECT_FALSE(app.events.all<event::TaskFinished>().back().succeeded);
    }
}

} // namespace
} // namespace zorv::app
