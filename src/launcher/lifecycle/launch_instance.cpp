/*
 * Turns an instance into a running game: brings it up to date, calls the plugins' hooks around the
 * start, and starts the process itself or leaves that to a plugin. Both ways of starting fill one
 * `InstanceHandle`, whose `argument` goes to the hooks and whose `entry` is registered. The update
 * must come first, because it gathers the launch modifications that the start reads. The last hook
 * follows the start, so that plugins get the process id and the stream paths.
 */
#include "launcher/lifecycle/launch_instance.h"

#include "base/error.h"
#include "game/launch_game.h"
#include "launcher/lifecycle/update.h"
#include "launcher/plugin_services/hook_arguments.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {
namespace {

namespace hooks = plugin::hooks;

/// Recorded beside the id, which another process may take once the game has ended.
std::optional<std::uint64_t> start_time_of(platform::ProcessId pid) {
    // Empty when no process is found as well as when its start time is unknown, so an entry can
    // hold an id without a start time.
    const auto process = platform::find_process(pid);
    return process ? process->start_time : std::nullopt;
}

// The hooks get full paths and the entry only file names, so whoever reads the entry must know the
// folder.
void note_streams(InstanceHandle& handle, const game::StdioFiles& stdio) {
    handle.argument.stdout_path = to_utf8(stdio.stdout_path);
    handle.argument.stdin_path = to_utf8(stdio.stdin_path);
    handle.entry.stdout_file = to_utf8(stdio.stdout_path.filename());
    handle.entry.stdin_file = to_utf8(stdio.stdin_path.filename());
}

// The caller's check for a game folder is what makes `*instance.game_dir` valid here.
// `instance.modifications` must already hold what the set-up gathered.
void start_with_game_files(InstanceHandle& handle, const Instance& instance,
                           const game::LoadedVersion& version, auth::AccountManager& accounts, bool offline,
                           game::GameFiles& game_files, auth::SignInPrompts& prompts, const Job& job) {
    const auto launchable = with_context("Failed to create core instance", [&] {
        return game::create_launchable_instance(
            game_files, version, {*instance.game_dir, instance.launch, instance.modifications}, job);
    });
    auto process = game::launch_game(game_files, launchable, accounts, offline, prompts, job);

    handle.argument.pid = handle.entry.pid = process.child.id();
    // Until it is reaped, the child's id cannot be another's.
    handle.entry.start_time = start_time_of(handle.entry.pid);
    handle.argument.classpath = launchable.classpath;
    note_streams(handle, process.stdio);
    // The id was read from the child above; from here on the handle owns it.
    handle.child = std::move(process.child);
    handle.world_files.emplace(*instance.game_dir);
    // The game is already running, so a failure to read its output must not throw away the handle
    // to it.
    warn_on_failure(job.output, "Failed to open the game's output", [&] {
        handle.game_output.emplace(process.stdio.stdout_path, platform::OpenMode::Read);
    });
}

// The stream paths are named before the hook is called, so that the plugin can use them; the
// process id can only come from its result.
void start_with_plugin(InstanceHandle& handle, const UpdateServices& services, const Job& job) {
    const auto stdio = game::StdioFiles::named_now(services.game_files.paths().stdio);
    note_streams(handle, stdio);
    const auto result = with_context("Failed to call custom launch hook", [&] {
        return services.plugins.call(hooks::replace_instance_launch, handle.argument, job)
            .first_some_result(job);
    });
    if (!result)
        throw Error{"No plugins handled custom launch for this instance"};

    // A plugin may name another output file than the proposed one. That file is then the one
    // recorded in the entry and opened below.
    const auto stdout_path = result->stdout_path ? to_path(*result->stdout_path) : stdio.stdout_path;
    // A plugin need not report a process; the id is then 0.
    handle.argument.pid = handle.entry.pid = result->pid.value_or(0);
    handle.entry.start_time = start_time_of(handle.entry.pid);
    handle.entry.is_java = false;
    handle.entry.stdout_file =
        stdout_path.has_filename() ? std::optional{to_utf8(stdout_path.filename())} : std::nullopt;

    const std::string no_output = "Launch hook did not open an stdout file";
    // The file is opened only for reading, right after the hook has returned. The failure is kept
    // as a value because it is fatal only if there is no live process either.
    if (const auto failure =
            attempt([&] { handle.game_output.emplace(stdout_path, platform::OpenMode::Read); })) {
        // With neither output nor a process, nothing says that a game has started at all.
        if (!handle.entry.is_alive())
            throw failure->under(no_output);
        job.output.show(TextKind::Warning, no_output);
    }
    // Append mode leaves alone what the file may already hold, and the temporary closes it at
    // once.
    warn_on_failure(job.output, "Failed to create the game's input file", [&] {
        platform::File{stdio.stdin_path, platform::OpenMode::Append};
    });
}

} // namespace

InstanceHandle launch_instance(Instance instance, const LaunchSettings& settings,
                               auth::AccountManager& accounts, const UpdateServices& services,
                               const Job& job) {
    instance.warn_of_settings_without_effect(job.output);
    // Set before the update, whose set-up already checks the launch settings.
    instance.launch.quick_play = settings.quick_play;
    const auto version = services.game_files.get_version_info(instance.version, UpdateDepth::Shallow, job);
    {
        const ProcessScope process{job.output};
        // The empty stages ask for everything, but a shallow update leaves the modpack out again
        // once the instance has been created.
        with_context("Failed to update instance",
                     [&] { update_instance(instance, services, UpdateDepth::Shallow, {}, job); });
    }

    const SectionScope section{job.output};
    job.output.show(TextKind::Simple, msg::PreparingLaunch);
    InstanceHandle handle{.entry = {.instance_id = instance.id, .parent_pid = platform::current_process_id()},
                          .argument = hook_argument_for<plugin::InstanceLaunchArg>(instance, version)};
    if (const auto* const account = accounts.get_chosen_account())
        handle.entry.account = account->id;
    // Nothing has been started yet, so a failure here still ends the launch.
    with_context("Failed to call on launch hook", [&] {
        services.plugins.call(hooks::on_instance_launch, handle.argument, job).all_results(job);
    });

    // An instance without a game folder goes to the plugins even if no custom launch is
    // configured.
    if (instance.game_dir && !instance.config.custom_launch)
        start_with_game_files(handle,
                              instance,
                              version,
                              accounts,
                              settings.offline,
                              services.game_files,
                              services.sign_in,
                              job);
    else
        start_with_plugin(handle, services, job);

    warn_on_failure(job.output, "Failed to register the running game", [&] {
        register_running_instance(handle.entry, services.paths, job.output);
    });
    // The call is stored and its results are not gathered here, unlike those of the hook before
    // the start.
    warn_on_failure(job.output, "Failed to call while launch hook", [&] {
        handle.companions = services.plugins.call(hooks::while_instance_launch, handle.argument, job);
    });
    return handle;
}

} // namespace zorv::launcher
