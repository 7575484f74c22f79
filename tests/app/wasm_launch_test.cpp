#include "app/program.h"
#include "base/error.h"
#include "base/files.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/running.h"
#include "support/launcher/playing_user.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"
#include "support/plugin/stand_in_component.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

TEST(WasmLaunch, ComponentsAddAnInstanceAndChangeItsCommandLine) {
    test::PlayingUser user;
    const auto& paths = user.paths();
    test::answering_wasm_plugin(
        paths,
        "adder",
        "add_instances",
        fmt::format(R"({{"added": {{"type": "client", "version": "{}", "launch": {{"java": "adoptium"}}}}}})",
                    test::StandInMojang::new_version));
    test::answering_wasm_plugin(paths, "tuner", "on_instance_setup", R"({"game_args": ["--tuned", "yes"]})");
    test::wasm_plugin(paths, "maker", "creates_an_instance", "on_instance_launch");

    // It follows the game until the game ends; a test that ends early ends the game, and so the launcher.
    const auto end_games = [&] {
        for (const auto& game : launcher::open_running_instances(paths, user.output))
            launcher::kill_running_instance(game, paths, user.output);
    };
    test::Background status{"the launcher, which follows its game,", [&](const std::stop_token& stop) {
                                const std::stop_callback ending{stop, end_games};
                                return run_program({"--launch", "added"}, {});
                            }};
    launcher::RunningInstances games;
    ASSERT_TRUE(test::eventually([&] {
        games = launcher::open_running_instances(paths, user.output);
        return !games.empty() || status.has_ended();
    }));
    ASSERT_THAT(games, testing::SizeIs(1));

    const auto& game = games.front();
    const auto report = test::GameReport::await(paths.stdio / to_path(game.stdout_file.value()));
    launcher::kill_running_instance(game, paths, user.output);
    // Killed from outside, the game did not end well, and the launch says so.
    EXPECT_EQ(status.get(), 3);
    EXPECT_EQ(game.instance_id, "added");
    EXPECT_EQ(report.value_of("--tuned"), "yes");
    EXPECT_TRUE(json::parse(read_file(launcher::get_config_path(paths))).find("instances")->find("made"));
}

} // namespace
} // namespace zorv::app
