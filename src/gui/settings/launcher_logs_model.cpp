#include "gui/settings/launcher_logs_model.h"

#include "gui/qt_text.h"

namespace zorv::gui {

void LauncherLogsModel::start() {
    names_.ask({});
    select({});
}

QStringList LauncherLogsModel::names() const {
    const auto names = names_.value();
    return names ? to_qt_list(*names) : QStringList{};
}

QString LauncherLogsModel::selected() const {
    return log_.input() ? to_qt(log_.input()->name.value_or("")) : QString{};
}

void LauncherLogsModel::select(const QString& name) {
    log_.ask({name.isEmpty() ? std::nullopt : std::optional{name.toStdString()}});
}

void LauncherLogsModel::refreshNames() {
    names_.refresh();
}

void LauncherLogsModel::names_arrived() {
    // A log that has been cleared away since it was chosen is no longer one to name.
    if (names_.value() && !selected().isEmpty() && !names().contains(selected()))
        select({});
    Q_EMIT changed();
}

void LauncherLogsModel::show_log() {
    lines_.set_text(log_.value());
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_launcher_logs_model.cpp"
