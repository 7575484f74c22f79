/*
 * Gathers what one run of an operation works with and brackets the run with task events.
 * Construction builds the output first, then the job and the HTTP client that report through it,
 * and announces the task last; `end_task` closes that announcement. The load, write and set-up
 * methods pass the shared `back` state and these members on to the launcher's functions, so the
 * run's stop token and output reach them; `version_manifest` keeps the token but swaps the output
 * for a silent one.
 */
#include "app/context.h"

#include "common/window_text.h"
#include "launcher/plugin_services/game_files_setup.h"
#include "net/download.h"

namespace zorv::app {
namespace {

GuiOutput::Options output_options(const Reporting& reporting, RunId run) {
    if (!reporting.toasts_messages)
        return {.run = run};
    // A run without a task still gets a title, so its error messages become toasts too.
    // `relays_plugin` adds toasts for success messages.
    return {.run = run,
            .error_title = reporting.task ? reporting.task->failure_saying() : saying(window_msg::TaskFailed),
            .relays_plugin = true};
}

} // namespace

// Members are initialised in the order in which the class declares them, whatever the order here:
// `output` must stay declared before `job` and `client`, which are made from it.
Context::Context(BackState& back, const Reporting& reporting, RunId run, std::stop_token stop)
    : back{back},
      paths{back.paths},
      output{back, output_options(reporting, run)},
      job{output.job(std::move(stop))},
      client{back.http_client.bounding_unchecked_bytes(net::most_unchecked_bytes)
                 .reporting_waits(net::showing_waits(output))},
      run_{run},
      task_{reporting.task} {
    if (!task_)
        return;
    back.events.send(event::TaskStarted{*task_, run_});
    back.logger.log(TextKind::Simple, "Starting task " + task_->debug_form(), MessageLevel::Debug);
}

void Context::end_task(bool succeeded) {
    // Emptying `task_` is what makes a second call return at once, so `TaskFinished` is sent at
    // most once.
    const auto task = std::exchange(task_, std::nullopt);
    if (!task)
        return;
    back.tasks.hide(run_);
    back.logger.log(TextKind::Simple, "Finished task " + task->debug_form(), MessageLevel::Debug);
    // Here rather than when the operation ends, which for a launch is when the game has stopped.
    if (auto text = task->success_text(); text && succeeded)
        back.events.send(event::SuccessToast{*std::move(text), task->success_saying()});
    back.events.send(event::TaskFinished{*task, run_, succeeded});
}

launcher::Config Context::load_config() const {
    return launcher::Config::load(paths, back.plugins, client, launcher::Warnings::Hide, job);
}

void Context::write_config(const std::vector<launcher::ConfigModification>& modifications) const {
    launcher::write_modified_config(modifications, paths, back.plugins, job);
}

game::GameFiles Context::setup_game_files(UpdateDepth depth) const {
    return launcher::setup_game_files(paths, back.plugins, client, depth, job);
}

launcher::UpdateServices Context::update_services(const launcher::Config& config,
                                                  game::GameFiles& game_files) {
    return {*config.packages, back.plugins, config.prefs.language, paths, client, game_files, output, output};
}

void Context::forget_resolution_error(const std::string& instance_id) {
    const auto forget = [&](LauncherData& data) { data.last_resolution_errors.erase(instance_id); };
    ignore_failure("an error that stays recorded is shown again until the instance resolves",
                   [&] { back.change_launcher_data(forget, output); });
}

game::VersionManifestAndList Context::version_manifest() const {
    NoOpOutput silence;
    // The run's own stop token, so that cancelling the operation reaches this silent work as well.
    const Job silently{silence, silence, job.stop};
    auto game_files = launcher::setup_game_files(paths, back.plugins, client, UpdateDepth::Shallow, silently);
    return game_files.get_version_manifest(std::nullopt, UpdateDepth::Shallow, silently);
}

Error no_such_instance(std::string_view id) {
    return Error{"Instance does not exist"}.under_for_player(
        fmt::format("There is no instance '{}': check its id", id));
}

launcher::Instance& find_instance(launcher::Config& config, std::string_view id) {
    const auto found = config.instances.find(id);
    if (found == config.instances.end())
        throw no_such_instance(id);
    // The reference points into `config` and is good only while that entry exists.
    return found->second;
}

} // namespace zorv::app
