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
    /// The whole chain beneath `failure`, where it says more.
    Q_PROPERTY(QString failureDetails READ failure_details NOTIFY phaseChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    /// The last warning of the check or the download under way, such as a wait for the server's limit: the
    /// page is where the player is looking. Empty once its phase has passed.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    enum class Phase { Checking, NoUpdate, CheckFailed, Available, Downloading, Installing, Failed };
    Q_ENUM(Phase)

    ~LoadingModel() override;

    Phase phase() const { return phase_; }
    QString new_version() const;
    QString failure() const { return failure_; }
    QString failure_details() const { return failure_details_; }
    double progress() const { return progress_; }
    QString notice() const { return notice_; }

    /// Downloads the offered update from the start, also after a failure.
    Q_INVOKABLE void install();

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    void noticeChanged();
    /// There is nothing to install: the launcher may go on.
    void finished();
    /// The update's script is waiting for the program to end.
    void handedOver();

private:
    void start() override;
    void show_check_result(Phase result);
    void enter(Phase phase);
    void set_progress(double fraction);
    void set_notice(QString notice);
    /// Leaves the present phase on screen for long enough to be read.
    void linger(std::chrono::milliseconds time, std::function<void()> then);

    Phase phase_ = Phase::Checking;
    std::optional<updater::UpdateManifest> offer_;
    QString failure_;
    QString failure_details_;
    double progress_ = 0;
    QString notice_;
    app::RunId check_ = app::RunId::None;
    app::RunId install_ = app::RunId::None;
    QTimer pause_{this};
};

} // namespace zorv::gui
