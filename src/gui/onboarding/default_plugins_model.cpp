/*
 * Follows one installation of the default plugins, whether started here or found already running.
 * follow takes up a run and end_in lets it go; between the two, events count only if they carry
 * the id in run_. The TaskFinished event decides the phase, while the outcome of a run started
 * here adds only the text of its failure.
 */
#include "gui/onboarding/default_plugins_model.h"

#include "app/ops/plugins.h"
#include "base/text.h"
#include "common/runtime_config.h"
#include "gui/failure_text.h"
#include "gui/qt_text.h"
#include "gui/state/backend.h"

namespace zorv::gui {

void DefaultPluginsModel::start() {
    backend().on<app::event::Message>(this, [this](const app::event::Message& event) {
        if (event.run == run_ && phase_ == Installing)
            note_progress(event.contents);
    });
    backend().on<app::event::TaskFinished>(this, [this](const app::event::TaskFinished& event) {
        if (event.run == run_)
            end_in(event.succeeded ? Done : Idle);
    });
    // An earlier visit to the onboarding may have left one running.
    if (const auto run = backend().find_task({app::TaskKind::InstallDefaultPlugins}); run != app::RunId::None)
        follow(run);
}

void DefaultPluginsModel::install() {
    // Done and Nothing refuse as well, so only an installation that failed or was cancelled can be
    // started again.
    if (phase_ != Idle)
        return;
    // A failure would only blame the player for what the distributor left out.
    if (trim(runtime_config().plugin_registry_url).empty())
        return end_in(Nothing);
    follow(backend().run(app::InstallDefaultPlugins{}, this, [this](const auto& outcome) {
        // A cancellation is the player's own wish, not a failure to show.
        if (!outcome.error || outcome.error->is_cancellation())
            return;
        failure_ = shown_failure(*outcome.error);
        Q_EMIT changed();
    }));
}

void DefaultPluginsModel::cancel() {
    backend().cancel(run_);
    // Forgets the run at once, so the events it still sends no longer match run_ and cannot change
    // the phase.
    end_in(Idle);
}

void DefaultPluginsModel::follow(app::RunId run) {
    run_ = run;
    phase_ = Installing;
    progress_ = 0;
    failure_.clear();
    Q_EMIT changed();
}

void DefaultPluginsModel::end_in(Phase phase) {
    run_ = app::RunId::None;
    phase_ = phase;
    Q_EMIT changed();
}

void DefaultPluginsModel::note_progress(const MessageContents& message) {
    const auto* progress = std::get_if<MessageContents::Progress>(&message.value);
    // A total of 0 would make the division below meaningless. Otherwise 3 of 4 gives 0.75.
    if (!progress || progress->total == 0)
        return;
    progress_ = static_cast<double>(progress->current) / progress->total;
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_default_plugins_model.cpp"
