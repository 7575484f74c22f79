#include "app/back_state.h"

#include "app/game_folder.h"
#include "app/gui_output.h"
#include "base/error.h"
#include "base/files.h"
#include "common/executable_registry.h"
#include "common/io_settings.h"
#include "common/runtime_config.h"
#include "common/window_text.h"
#include "platform/environment.h"
#include "platform/mutex.h"

namespace zorv::app {

BackState::BackState(Paths folders, Attendance attendance)
    : paths{std::move(folders)},
      attendance{attendance},
      logger{with_context("Failed to set up logger", [&] { return Logger{paths.logs}; })},
      dropped_failures{[this](std::string text) {
          logger.record({MessageContents::text(TextKind::Simple, std::move(text)), MessageLevel::Debug});
      }},
      plugins{paths, http_client},
      instances{paths, [this] { invalidate(InvalidateTarget::RunningInstances); }} {
    // Beside the rest of the start, so that the first request, which a launch sends within milliseconds,
    // need not wait for them.
    http_client.read_authorities_ahead();
}

void BackState::start_up() {
    tasks.start({}, [this](RunId, const std::stop_token& stop) {
        GuiOutput output{*this};
        const Job job{output.job(stop)};
        try {
            show_settings_problems(output);
            warn_on_failure(output, "Failed to register the launcher", [&] {
                register_executable(paths.internal, platform::executable_path());
            });
            load_plugins();
            // A first import may have to copy gigabytes. A window need not wait for that, but a launch
            // without one would download what is about to be there.
            if (attendance == Attendance::Attended) {
                instances.watch(output);
                finish_start_up();
            }
            warn_on_failure(
                output, "Failed to import the game folder", [&] { import_game_folder(*this, job); });
        } catch (const Error& error) {
            // Cancelled when the program is closing; anything else is the player's to know.
            if (!error.is_cancellation())
                output.display_important(MessageContents::failure(TextKind::Error, error));
        }
        finish_start_up();
    });
}

// These files are read before there is a window or a log, and standard error is lost on a window.
void BackState::show_settings_problems(LauncherOutput& output) {
    auto problems = runtime_config_problems();
    if (const auto& problem = io_settings_problem())
        problems.push_back(*problem);
    for (const auto& problem : problems)
        if (attendance == Attendance::Attended)
            output.show(TextKind::Warning, problem);
        else
            logger.log(TextKind::Warning, problem, MessageLevel::Important);
}

void BackState::load_plugins(std::string_view failure_prefix) {
    GuiOutput output{*this, {.error_title = saying(window_msg::FailedToLoadPlugins)}};
    if (const auto error = attempt([&] { plugins.reload(output.job(tasks.closing())); }))
        // The failure itself beside its text, so that the toast says its sentence.
        output.display_important({MessageContents::Text{TextKind::Error,
                                                        std::string{failure_prefix} + error->report(),
                                                        std::make_shared<const Error>(*error)}});
}

void BackState::finish_start_up() {
    const MutexLock lock{start_up_mutex_};
    started_up_ = true;
    start_up_finished_.notify_all();
}

void BackState::await_start_up(const std::stop_token& stop) {
    MutexLock lock{start_up_mutex_};
    start_up_finished_.wait(lock, stop, [this]() ZORV_REQUIRES(start_up_mutex_) { return started_up_; });
    throw_if_cancelled(stop);
}

void BackState::reload_plugins() {
    load_plugins("Failed to reload plugins: ");
    invalidate(InvalidateTarget::Plugins);
}

void BackState::invalidate(InvalidateTarget target) {
    if (target != InvalidateTarget::None)
        events.send(event::Invalidate{target});
}

LauncherData BackState::load_launcher_data(LauncherOutput& output) const {
    LauncherData data;
    if (const auto error = attempt([&] { data = LauncherData::read(paths.internal); }))
        output.display_important(LauncherData::failure_message("Failed to open launcher data: ", *error));
    return data;
}

void BackState::change_launcher_data(const std::function<void(LauncherData&)>& change,
                                     const json::IfDamaged& if_damaged) {
    if (LauncherData::change(paths.internal, change, if_damaged))
        invalidate(InvalidateTarget::LauncherData);
}

void BackState::change_launcher_data(const std::function<void(LauncherData&)>& change,
                                     LauncherOutput& output) {
    change_launcher_data(change, json::IfDamaged::start_anew(warnings_to(output)));
}

} // namespace zorv::app
