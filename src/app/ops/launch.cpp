#include "app/ops/launch.h"

#include "app/context.h"
#include "app/game_folder.h"
#include "app/ops/versions.h"
#include "base/text.h"
#include "common/loader.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/instance_logs.h"
#include "launcher/lifecycle/launch_instance.h"
#include "platform/file.h"

#include <fmt/format.h>

namespace zorv::app {
namespace {

void add_instance(const std::string& id, config::InstanceConfig settings, Context& context) {
    context.write_config({launcher::AddInstance{id, std::move(settings)}});
    context.back.invalidate(InvalidateTarget::Items);
}

/// The home page lists the game folder's versions as instances, though they become that only here.
launcher::Config load_config_with(const std::string& id, Context& context) {
    auto config = context.load_config();
    if (config.instances.contains(id))
        return config;
    auto settings = find_game_folder_instance(id, context.back, context.output);
    if (!settings)
        return config;
    add_instance(id, *std::move(settings), context);
    return context.load_config();
}

/// The launcher data is not needed to play: a damaged file is named, and the game starts without it.
void choose_account(auth::AccountManager& accounts, const std::optional<std::string>& asked,
                    Context& context) {
    if (asked)
        accounts.choose_account(*asked);
    else if (const auto current = context.back.load_launcher_data(context.output).current_account)
        ignore_failure("an account that is no longer configured leaves the choice to the configuration",
                       [&] { accounts.choose_account(*current); });
}

config::InstanceConfig instance_for_catalog_entry(const std::string& name, Context& context) {
    const auto without_loader = [&](std::string_view loader) -> std::optional<config::InstanceConfig> {
        const auto version = without_suffix(name, fmt::format("-{}", loader));
        if (version.empty() || version == name)
            return std::nullopt;
        return instance_for_version(name, std::string{version}, std::string{loader});
    };
    if (auto settings = without_loader(Loader{Loader::Vanilla}.id()))
        return *settings;
    for (const auto loader : catalog_loaders)
        if (auto settings = without_loader(loader))
            return *settings;
    return find_game_folder_instance(instance_id_for_version(name), context.back, context.output)
        .value_or(instance_for_version(name, name, Loader{Loader::Vanilla}.id()));
}

launcher::InstanceHandle start_game(const LaunchInstance& launch, Context& context) {
    auto config = load_config_with(launch.id, context);
    choose_account(config.accounts, launch.account, context);
    auto game_files = context.setup_game_files();
    auto& instance = find_instance(config, launch.id);
    return with_context("Failed to launch instance", [&] {
        return launcher::launch_instance(std::move(instance),
                                         {launch.quick_play, launch.offline},
                                         config.accounts,
                                         context.update_services(config, game_files),
                                         context.job);
    });
}

/// Tells the window when the configuration has been written since the launch began, as by a plugin that
/// created an instance in its hook: the program's own saves pass the watch on the file unannounced.
class ListWatch {
public:
    explicit ListWatch(Context& context) : context_{context}, seen_{look()} {}

    void announce_changes() {
        ignore_failure("a list that cannot be looked at is shown as it is when next asked for", [&] {
            if (const auto now = look(); now != seen_) {
                seen_ = now;
                context_.back.invalidate(InvalidateTarget::Items);
            }
        });
    }

private:
    std::optional<launcher::FileStamp> look() const {
        std::optional<launcher::FileStamp> stamp;
        ignore_failure("a file that cannot be looked at counts as changed when it can be again",
                       [&] { stamp = launcher::look_at_config_file(context_.paths).first; });
        return stamp;
    }

    Context& context_;
    std::optional<launcher::FileStamp> seen_;
};

void launch_and_follow(const LaunchInstance& launch, Context& context, ListWatch& list) {
    const auto& id = launch.id;
    const auto started = std::chrono::system_clock::now();
    auto game = start_game(launch, context);
    list.announce_changes();
    context.forget_resolution_error(id);
    if (!launch.follow)
        return;

    const auto entry = game.entry;
    // At once: the player may kill it as soon as it shows.
    context.back.instances.follow(entry.pid);
    if (game.game_output)
        game.output_sink = context.back.instances.follow_output(entry);
    context.back.instances.refresh();
    // It has updated the instance, and may have signed the account in.
    context.back.invalidate(InvalidateTarget::Instance | InvalidateTarget::Accounts);
    context.end_task(true);
    launcher::GameEnd end;
    const auto follow_game = [&] {
        end = launcher::run_instance_until_exit(
            std::move(game), context.back.plugins, context.paths, context.job);
    };
    const auto failure = attempt(follow_game);
    context.back.instances.refresh();
    const bool was_killed = context.back.instances.take_kill(entry.pid);
    // A stop hook that failed ends the launch with its error, in the window's toast and in a launch without
    // one, whose status would otherwise say that all went well.
    if (failure)
        throw *failure;
    if (!was_killed && end.exit_code != 0) {
        // Taken now: the game's next start archives its log under a name that nothing here can foresee.
        std::optional<std::string> log_digest;
        ignore_failure("a crash whose log cannot be told apart says that its run wrote none", [&] {
            const auto config = context.load_config();
            if (const auto instance = config.instances.find(id); instance != config.instances.end())
                log_digest = launcher::current_log_digest(instance->second, started);
        });
        context.back.events.send(event::GameFailed{id, end.exit_code, std::move(end.last_lines), log_digest});
    }
}

} // namespace

void LaunchInstance::run(Context& context) const {
    ListWatch list{context};
    try {
        launch_and_follow(*this, context, list);
    } catch (...) {
        list.announce_changes();
        throw;
    }
    list.announce_changes();
}

void LaunchVersion::run(Context& context) const {
    const auto id = instance_id_for_version(name);
    if (!context.load_config().instances.contains(id))
        add_instance(id, instance_for_catalog_entry(name, context), context);
    LaunchInstance{id}.run(context);
}

void KillInstance::run(Context& context) const {
    auto& manager = context.back.instances;
    manager.refresh();
    std::optional<Error> failure;
    for (const auto& game : manager.get_running_instances()) {
        if (!game.matches(id, account))
            continue;
        manager.note_kill(game.pid);
        // In the game's own output, so that its console says why it stopped mid-sentence.
        if (game.stdout_file && game.is_alive())
            ignore_failure("the game is killed all the same, without the line that says so", [&] {
                platform::File{safe_join(context.paths.stdio, *game.stdout_file), platform::OpenMode::Append}
                    .write("Killed from the launcher\n");
            });
        if (auto error =
                attempt([&] { launcher::kill_running_instance(game, context.paths, context.output); }))
            failure = std::move(error);
    }
    manager.refresh();
    if (failure)
        throw *failure;
}

void WriteInstanceInput::run(Context& context) const {
    if (const auto game = context.back.instances.find_running(id))
        launcher::write_instance_input(*game, text, context.paths, context.job.stop);
}

std::vector<launcher::RunningInstanceEntry> FetchRunningInstances::run(Context& context) const {
    return context.back.instances.get_running_instances();
}

bool FetchInstanceRunState::run(Context& context) const {
    return context.back.instances.find_running(id).has_value();
}

} // namespace zorv::app
