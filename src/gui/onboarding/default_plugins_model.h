#pragma once

#include "app/events.h"
#include "gui/state/view_model.h"

namespace zorv::gui {

/// The installation of the default plugins, which goes on while the player is at other steps.
class DefaultPluginsModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase MEMBER phase_ NOTIFY changed)
    /// From 0 to 1.
    Q_PROPERTY(double progress MEMBER progress_ NOTIFY changed)
    /// Why the last installation failed, in whole or in part.
    Q_PROPERTY(QString failure MEMBER failure_ NOTIFY changed)

public:
    /// `Nothing` when this copy of the launcher names no place to get plugins from.
    enum Phase { Idle, Installing, Done, Nothing };
    Q_ENUM(Phase)

    /// Does nothing unless it is idle, or when there is nothing to install.
    Q_INVOKABLE void install();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void follow(app::RunId run);
    void end_in(Phase phase);
    void note_progress(const MessageContents& message);

    app::RunId run_ = app::RunId::None;
    Phase phase_ = Idle;
    double progress_ = 0;
    QString failure_;
};

} // namespace zorv::gui
