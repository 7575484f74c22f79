/*
 * Feeds one set of console lines from two sources: the live output, which follow_output keeps
 * asking for, and a stored log, held by the log_ query. Whether log_ has an input decides which of
 * the two show, is_loading and error go by. start asks for the log names and the run state; the
 * answer about the run state sets the following going, and a new run turns the view back to the
 * live output.
 */
#include "gui/instance/instance_console_model.h"

#include "gui/qt_text.h"

namespace zorv::gui {

InstanceConsoleModel::~InstanceConsoleModel() {
    if (following_ != app::RunId::None)
        backend().cancel(following_);
}

void InstanceConsoleModel::start() {
    logs_.ask({id()});
    running_.ask({id()});
}

// std::exchange empties wanted_log_ as it is used, so a later refresh of the names does not
// override what the player has chosen since.
void InstanceConsoleModel::logs_arrived() {
    Q_EMIT logNamesChanged();
    if (!wanted_log_.isEmpty() && log_names().contains(wanted_log_))
        select_log(std::exchange(wanted_log_, {}));
    // A log that has been archived or removed since it was chosen is no longer one to name.
    else if (logs_.value() && log_.input() && !log_names().contains(selected_log()))
        select_log({});
}

void InstanceConsoleModel::refreshLogNames() {
    logs_.refresh();
}

void InstanceConsoleModel::run_state_arrived() {
    // An empty was_running_ does not equal false, so a first answer of true switches nothing; only
    // false followed by true counts as a new run.
    const auto running = running_.value();
    // A new run's output is what the player launched it to see.
    if (running && *running && was_running_ == false)
        select_log({});
    if (running)
        was_running_ = *running;
    follow_output();
}

// Keeps one request out at a time. Each answer replaces live_ and asks again with it; an answer
// without a value ends the chain until the run state arrives again.
void InstanceConsoleModel::follow_output() {
    if (following_ == app::RunId::None) {
        live_error_.reset();
        following_ = backend().run(app::FetchInstanceOutput{id(), live_}, this, [this](const auto& news) {
            // Must come before the call below, which would otherwise find a request still out and
            // send none.
            following_ = app::RunId::None;
            live_error_ = news.error;
            if (!news.value)
                return show();
            live_ = *news.value;
            follow_output();
        });
    }
    show();
}

void InstanceConsoleModel::show() {
    if (log_.input())
        lines_.set_text(log_.value());
    else
        lines_.set_text(live_.text);
    Q_EMIT changed();
}

QStringList InstanceConsoleModel::log_names() const {
    return logs_.value() ? to_qt_list(*logs_.value()) : QStringList{};
}

QString InstanceConsoleModel::selected_log() const {
    return log_.input() ? to_qt(log_.input()->log) : QString{};
}

void InstanceConsoleModel::select_log(const QString& name) {
    if (name.isEmpty())
        log_.withdraw();
    else
        log_.ask({id(), name.toStdString()});
}

// A text that has arrived counts too: the console asks only until its lines are indexed.
bool InstanceConsoleModel::is_loading() const {
    if (log_.input())
        return !log_.error();
    // Without a text, a running game still counts as loading, as does a run state that is not
    // known yet.
    const auto running = running_.value();
    return !live_error_ && (!live_.text.is_null() || (running ? *running : running_.loading()));
}

QString InstanceConsoleModel::error() const {
    const auto* failure = log_.input() ? log_.error() : live_error_ ? &*live_error_ : nullptr;
    return failure ? to_qt(failure->report()) : QString{};
}

void InstanceConsoleModel::send(const QString& text) {
    backend().run(app::WriteInstanceInput{id(), text.toStdString()});
}

} // namespace zorv::gui

#include "moc_instance_console_model.cpp"
