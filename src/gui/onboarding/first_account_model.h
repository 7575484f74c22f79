#pragma once

#include "app/events.h"
#include "gui/state/view_model.h"

namespace zorv::gui {

/// The onboarding's account step, which shows the code of a sign-in itself.
class FirstAccountModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase MEMBER phase_ NOTIFY changed)
    Q_PROPERTY(QString url MEMBER url_ NOTIFY changed)
    Q_PROPERTY(QString code MEMBER code_ NOTIFY changed)
    /// Why the last name was not added.
    Q_PROPERTY(QString refusal MEMBER refusal_ NOTIFY changed)

public:
    enum Phase { NotStarted, AwaitingCode, CodeShown, SignedIn };
    Q_ENUM(Phase)

    Q_INVOKABLE void logIn();
    /// Adds a Microsoft account that is signed in later.
    Q_INVOKABLE void add(const QString& name);

Q_SIGNALS:
    void changed();
    void added();

private:
    void start() override;
    void enter(Phase phase);

    app::RunId run_ = app::RunId::None;
    Phase phase_ = NotStarted;
    QString url_;
    QString code_;
    QString refusal_;
};

} // namespace zorv::gui
