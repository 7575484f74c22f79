#pragma once

#include "app/ops/logs.h"
#include "gui/console/console_model.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// The launcher's own log files, for a `Console`.
class LauncherLogsModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorv::gui::ConsoleModel* lines READ lines CONSTANT)
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    /// Empty for the log of this run.
    Q_PROPERTY(QString selected READ selected WRITE select NOTIFY changed)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)

public:
    ConsoleModel* lines() { return &lines_; }
    QStringList names() const;
    QString selected() const;
    void select(const QString& name);
    /// Lists the files again: another launcher's start may have cleared old ones away and added its own.
    Q_INVOKABLE void refreshNames();
    /// Says why there is no text, for as long as there is none.
    bool is_loading() const { return log_.error() == nullptr; }

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void show_log();
    void names_arrived();

    ConsoleModel lines_{this};
    Query<app::FetchGlobalLogs> names_{*this, [this] { names_arrived(); }};
    Query<app::FetchGlobalLog> log_{*this, [this] { show_log(); }};
};

} // namespace zorv::gui
