#include "gui/shell/task_indicator_model.h"

#include "gui/qt_text.h"
#include "gui/state/backend.h"

#include <algorithm>
#include <set>

namespace zorv::gui {
namespace {

constexpr std::pair<TextKind, const char*> styles[] = {{TextKind::Warning, "warning"},
                                                       {TextKind::Error, "error"},
                                                       {TextKind::Success, "success"},
                                                       {TextKind::Header, "header"}};

QVariantList text_part(std::string_view text, const char* style = "") {
    return {QVariantMap{{"text", to_qt(text)}, {"style", style}}};
}

QVariantList parts_of(const MessageContents& contents) {
    if (const auto* pair = std::get_if<MessageContents::Associated>(&contents.value))
        return parts_of(*pair->first) + parts_of(*pair->second);
    if (const auto* progress = std::get_if<MessageContents::Progress>(&contents.value))
        return {
            QVariantMap{{"progress", progress->total == 0 ? 0 : 1.0 * progress->current / progress->total}}};
    for (const auto& [kind, style] : styles)
        if (const auto* text = contents.text_if(kind))
            return text_part(*text, style);
    return text_part(contents.default_format());
}

} // namespace

void TaskIndicatorModel::start() {
    using namespace app::event;
    backend().on<TaskStarted>(this, [this](const TaskStarted& event) {
        tasks_.push_back({event.run, event.kind});
        announce_tasks();
    });
    backend().on<TaskFinished>(this, [this](const TaskFinished& event) {
        std::erase_if(tasks_, [&](const Task& task) { return task.run == event.run; });
        announce_tasks();
    });
    backend().on<app::event::Message>(this, [this](const app::event::Message& event) { record(event); });
}

void TaskIndicatorModel::record(const app::event::Message& message) {
    const auto& contents = message.contents;
    const auto task = std::ranges::find(tasks_, message.run, &Task::run);
    if (task == tasks_.end() || contents.text_if(TextKind::Header) || contents.text_if(TextKind::Success))
        return;
    if (contents.text_if(TextKind::StartProcess)) {
        *task = {task->run, task->kind};
    } else {
        ++task->message_count;
        task->last_message = contents;
    }

    // A download tells of every file. Of a burst, only the last is worth drawing.
    if (std::exchange(announcement_due_, true))
        return;
    const auto announce = [this] {
        announcement_due_ = false;
        Q_EMIT messageChanged();
    };
    QMetaObject::invokeMethod(this, announce, Qt::QueuedConnection);
}

void TaskIndicatorModel::announce_tasks() {
    Q_EMIT tasksChanged();
    Q_EMIT messageChanged();
}

const TaskIndicatorModel::Task& TaskIndicatorModel::current() const {
    return *std::ranges::max_element(tasks_, {}, &Task::message_count);
}

QString TaskIndicatorModel::status() const {
    std::set<app::TaskKind> kinds;
    for (const auto& task : tasks_)
        kinds.insert(task.kind);
    if (kinds.empty())
        return "No tasks running";
    return kinds.size() == 1 ? to_qt(kinds.begin()->progress_text())
                             : QString{"%1 tasks running"}.arg(kinds.size());
}

QVariantList TaskIndicatorModel::message() const {
    return is_busy() && current().last_message ? parts_of(*current().last_message) : text_part("Running");
}

void TaskIndicatorModel::cancel() {
    if (is_busy())
        backend().kill(current().kind);
}

} // namespace zorv::gui

#include "moc_task_indicator_model.cpp"
