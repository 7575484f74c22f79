#pragma once

#include "app/events.h"
#include "gui/state/view_model.h"
#include "updater/update_check.h"

#include <QTimer>

namespace zorv::gui {

/// The start of the window: looks for a newer launcher, offers it and installs it.
class LoadingModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString newVersion READ new_version NOTIFY phaseChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY phaseChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    enum class Phase { Checking, NoUpdate, CheckFailed, Available, Downloading, Installing, Failed };
    Q_ENUM(Phase)

    ~LoadingModel() override;

    Phase phase() const { return phase_; }
    QString new_version() const;
    QString failure() const { return failure_; }
    double progress() const { return progress_; }

    /// Downloads the offered update from the start, also after a failure.
    Q_INVOKABLE void install();

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    /// There is nothing to install: the launcher may go on.
    void finished();
    /// The update's script is waiting for the program to end.
    void handedOver();

private:
    void start() override;
    void show_check_result(Phase result);
    void enter(Phase phase);
    void set_progress(double fraction);
    /// Leaves the present phase on screen for long enough to be read.
    void linger(std::chrono::milliseconds time, std::function<void()> then);

    Phase phase_ = Phase::Checking;
    std::optional<updater::UpdateManifest> offer_;
    QString failure_;
    double progress_ = 0;
    app::RunId check_ = app::RunId::None;
    QTimer pause_{this};
};

} // namespace zorv::gui
