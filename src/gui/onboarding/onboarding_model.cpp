/*
 * Moves the onboarding from step to step, stores the chosen language and, after the last step,
 * records that the launcher has been opened before and closes the onboarding.
 */
#include "gui/onboarding/onboarding_model.h"

#include "app/ops/settings.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {

void OnboardingModel::chooseLanguage(bool persian) {
    const auto language = persian ? config::Language::Persian : config::Language::AmericanEnglish;
    backend().run(app::Toasted<app::SavePreferences>{
        {language}, app::Toasts::said(saying(window_msg::FailedToSaveConfig))});
}

void OnboardingModel::back() {
    if (step_ != Welcome)
        move_by(-1);
}

void OnboardingModel::next() {
    if (step_ != Finish)
        return move_by(1);
    backend().run(
        app::ChangeLauncherData{[](app::LauncherData& data) { data.launcher_opened_before = true; }});
    front().finish_onboarding();
}

// Relies on the steps' consecutive values: Migrate is 1, so a move by 1 gives DefaultPlugins, 2.
// The callers keep the result between Welcome and Finish.
void OnboardingModel::move_by(int steps) {
    step_ = static_cast<Step>(step_ + steps);
    Q_EMIT stepChanged();
}

} // namespace zorv::gui

#include "moc_onboarding_model.cpp"
