#pragma once

#include "gui/state/view_model.h"

namespace zorv::gui {

/// The way through the onboarding's steps.
class OnboardingModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step MEMBER step_ NOTIFY stepChanged)

public:
    enum Step { Welcome, Migrate, DefaultPlugins, Account, Finish };
    Q_ENUM(Step)

    /// Stores the language, which the whole window then speaks, the onboarding first.
    Q_INVOKABLE void chooseLanguage(bool persian);
    Q_INVOKABLE void back();
    /// From the last step, closes the onboarding for good.
    Q_INVOKABLE void next();

Q_SIGNALS:
    void stepChanged();

private:
    void move_by(int steps);

    Step step_ = Welcome;
};

} // namespace zorv::gui
