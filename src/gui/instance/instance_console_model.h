#pragma once

#include "app/ops/launch.h"
#include "app/ops/logs.h"
#include "gui/console/console_model.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// The output of an instance's game as it is written, or one of its stored logs.
class InstanceConsoleModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString instanceId MEMBER id_ REQUIRED)
    /// Chosen as soon as the instance's logs are known to hold it.
    Q_PROPERTY(QString wantedLog MEMBER wanted_log_)
    Q_PROPERTY(zorv::gui::ConsoleModel* lines READ lines CONSTANT)
    Q_PROPERTY(QStringList logNames READ log_names NOTIFY logNamesChanged)
    /// Empty for the current output.
    Q_PROPERTY(QString selectedLog READ selected_log WRITE select_log NOTIFY changed)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    ~InstanceConsoleModel() override;

    ConsoleModel* lines() { return &lines_; }
    QStringList log_names() const;
    QString selected_log() const;
    void select_log(const QString& name);
    bool is_loading() const;
    QString error() const;

    Q_INVOKABLE void send(const QString& text);
    /// Lists the logs again: files may come and go while no game starts or ends.
    Q_INVOKABLE void refreshLogNames();

Q_SIGNALS:
    void logNamesChanged();
    void changed();

private:
    void start() override;
    void follow_output();
    void show();
    std::string id() const { return id_.toStdString(); }

    void logs_arrived();
    void run_state_arrived();

    QString id_;
    QString wanted_log_;
    ConsoleModel lines_;
    /// All that the game has written, for the rows and for copying them: a look at the back end's text, which
    /// holds the output once for both.
    app::LiveOutput live_;
    std::optional<Error> live_error_;
    app::RunId following_ = app::RunId::None;
    Query<app::FetchInstanceLogs> logs_{*this, [this] { logs_arrived(); }};
    Query<app::FetchInstanceLog> log_{*this, [this] { show(); }};
    /// After a failure, following starts again with the next game.
    Query<app::FetchInstanceRunState> running_{*this, [this] { run_state_arrived(); }};
    /// Unknown until the first answer, so that a game running when the console opens is no new run.
    std::optional<bool> was_running_;
};

} // namespace zorv::gui
