/*
 * Runs launcher operations for one test user, whose settings reach the launcher through the
 * configuration file. Updating and launching share a helper that reloads the plugins and the
 * configuration, builds the services and hands them to a callback, so a call to configure takes
 * effect at the next operation. Console input and following a game work from the launched instance
 * and skip that helper.
 */
#include "support/launcher/playing_user.h"

#include "base/files.h"
#include "launcher/configuration/config.h"
#include "launcher/configuration/config_file.h"
#include "launcher/plugin_services/game_files_setup.h"
#include "support/launcher/running_games.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

/// Runs `work` with the configuration and the services of one operation.
auto operate(PlayingUser& user, const auto& work) {
    // Plugins are reloaded before the configuration, whose loading takes them. The configuration,
    // client and prompts are locals of this call, so nothing that `work` returns may refer to
    // them.
    const auto job = user.output.job();
    const net::HttpClient client;
    user.plugins.reload(job);
    auto config = launcher::Config::load(user.paths(), user.plugins, client, launcher::Warnings::Hide, job);
    auto game_files =
        launcher::setup_game_files(user.paths(), user.plugins, client, UpdateDepth::Shallow, job);
    auth::ReportedSignIn sign_in{job};
    launcher::ReportedPackagePrompts package_prompts{job};
    return work(config,
                {*config.packages,
                 user.plugins,
                 config.prefs.language,
                 user.paths(),
                 client,
                 game_files,
                 sign_in,
                 package_prompts});
}

} // namespace

PlayingUser::PlayingUser() {
    // The name has to match the account key that configure writes.
    microsoft.store_login(paths(), "me");
    configure();
}

PlayingUser::~PlayingUser() {
    // Runs before the members and the base are destroyed, so the paths and the output still exist.
    end_games_left(paths(), output);
}

void PlayingUser::configure(std::string_view settings, std::string_view file) const {
    auto config = json::parse(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me"})");
    // `file` must hold a JSON object. Its keys are set after the default accounts, and the
    // instances after both.
    const auto beside = json::parse(file);
    for (const auto& [key, value] : *beside.as<json::Object>())
        config.set(key, value);
    auto& instance = config.set("instances", {}).set("main", json::parse(settings));
    // The type is set whatever `settings` says, whereas version and Java are only filled in where
    // absent: {"launch": {"java": "x"}} keeps "x" and still gets the default version.
    instance.set("type", "client");
    if (instance.find("version") == nullptr)
        instance.set("version", StandInMojang::new_version);
    auto& launch =
        instance.find("launch") ? *instance.find("launch") : instance.set("launch", json::Object{});
    if (launch.find("java") == nullptr)
        launch.set("java", "adoptium");
    write_file(launcher::get_config_path(paths()), json::to_text(config));
}

void PlayingUser::update(UpdateDepth depth, launcher::UpdateStages stages) {
    operate(*this, [&](launcher::Config& config, const launcher::UpdateServices& services) {
        launcher::update_instance(config.instances.at("main"), services, depth, stages, output.job());
    });
}

launcher::InstanceHandle PlayingUser::play(const launcher::LaunchSettings& settings) {
    return operate(*this, [&](launcher::Config& config, const launcher::UpdateServices& services) {
        return launcher::launch_instance(
            config.instances.at("main"), settings, config.accounts, services, output.job());
    });
}

GameReport PlayingUser::report_of(const launcher::InstanceHandle& game, std::string_view line) {
    return GameReport::await(to_path(game.argument.stdout_path.value()), line);
}

void PlayingUser::type(const launcher::RunningInstanceEntry& game, std::string_view line) const {
    // The newline is added here, so `line` comes without one.
    launcher::write_instance_input(game, std::string{line} + "\n", paths(), {});
}

launcher::GameEnd PlayingUser::follow(launcher::InstanceHandle game, const std::stop_token& stop) {
    return launcher::run_instance_until_exit(std::move(game), plugins, paths(), output.job(stop));
}

} // namespace zorv::test
