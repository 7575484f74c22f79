/*
 * Follows the running tasks through the back end's events and words the busiest one for the
 * window. Start and finish events keep the task list, while a message is stored on the task of its
 * run and raises that task's count. The property getters compute their answer from this list when
 * QML reads them, so a change needs a signal to reach the screen. Changes to the list signal at
 * once; messages are gathered into one queued signal.
 */
#include "gui/shell/task_indicator_model.h"

#include "gui/qt_text.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"
#include "gui/theme/ui_language.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace zorv::gui {
namespace {

// Searched in this order by parts_of. Text of another kind is shown in its default format, with an
// empty style.
constexpr std::pair<TextKind, const char*> styles[] = {{TextKind::Warning, "warning"},
                                                       {TextKind::Error, "error"},
                                                       {TextKind::Success, "success"},
                                                       {TextKind::Header, "header"}};

QString progress_of(const app::TaskKind& kind) {
    return to_qt(window_text(kind.progress_saying(), UiLanguage::instance().is_persian()));
}

QVariantList text_part(std::string_view text, const char* style = "") {
    return {QVariantMap{{"text", to_qt(text)}, {"style", style}}};
}

// Follows the first half of each associated pair, so a transfer inside nested pairs is found too;
// the second half is not searched. The result points into `contents` and must not outlive it.
const MessageContents::Transfer* transfer_in(const MessageContents& contents) {
    if (const auto* pair = std::get_if<MessageContents::Associated>(&contents.value))
        return transfer_in(*pair->first);
    return std::get_if<MessageContents::Transfer>(&contents.value);
}

// Flattens nested pairs from left to right into one list. An empty list means that there is
// nothing to draw as text, and message() decides what that leads to.
QVariantList parts_of(const MessageContents& contents) {
    if (const auto* pair = std::get_if<MessageContents::Associated>(&contents.value))
        return parts_of(*pair->first) + parts_of(*pair->second);
    // Shown apart, as a bar with its counts.
    if (std::holds_alternative<MessageContents::Transfer>(contents.value))
        return {};
    if (const auto* text = contents.text_if(TextKind::Simple); text && text->empty())
        return {};
    if (const auto* progress = std::get_if<MessageContents::Progress>(&contents.value))
        return {
            // The factor 1.0 makes this a division of doubles: 3 of 4 gives 0.75, not 0. A total
            // of 0 is never divided by.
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
    connect(&UiLanguage::instance(), &UiLanguage::changed, this, &TaskIndicatorModel::announce_tasks);
    // The bar goes with the process that fed it, even if the task runs on. The exchange clears the
    // transfer and tells whether there was one, so a process without files causes no signal.
    backend().on<ProcessEnded>(this, [this](const ProcessEnded& event) {
        const auto task = std::ranges::find(tasks_, event.run, &Task::run);
        if (task != tasks_.end() && std::exchange(task->transfer, std::nullopt))
            announce_message();
    });
}

void TaskIndicatorModel::record(const app::event::Message& message) {
    const auto& contents = message.contents;
    // A message whose run is not in the list is dropped. Headers and successes are neither counted
    // nor stored, so the last message stays as it was.
    const auto task = std::ranges::find(tasks_, message.run, &Task::run);
    if (task == tasks_.end() || contents.text_if(TextKind::Header) || contents.text_if(TextKind::Success))
        return;
    if (contents.text_if(TextKind::StartProcess)) {
        // Several steps of one batch of files begin their own processes.
        *task = {task->run, task->kind, 0, std::nullopt, task->transfer};
    } else {
        ++task->message_count;
        task->last_message = contents;
        // A message without a transfer leaves the earlier one in place, so the bar stays while
        // other lines come in.
        if (const auto* transfer = transfer_in(contents))
            task->transfer = *transfer;
    }
    announce_message();
}

void TaskIndicatorModel::announce_message() {
    // A download tells of every file. Of a burst, only the last is worth drawing.
    if (std::exchange(announcement_due_, true))
        return;
    const auto announce = [this] {
        // Cleared before the signal, so a message recorded by one of its handlers queues a new
        // announcement.
        announcement_due_ = false;
        Q_EMIT messageChanged();
    };
    // Runs when the event loop is back in control. If 60 messages are recorded before that, the
    // first queues this call, the other 59 return early, and QML reads the state after the last.
    // Qt drops the call if the model is destroyed first.
    QMetaObject::invokeMethod(this, announce, Qt::QueuedConnection);
}

// Sends both signals, since a start or an end can change which task is busiest.
void TaskIndicatorModel::announce_tasks() {
    Q_EMIT tasksChanged();
    Q_EMIT messageChanged();
}

// Needs a task in the list, so callers check is_busy() first. With counts of 4, 9 and 9 it picks
// the second task, since max_element keeps the first of equals.
const TaskIndicatorModel::Task& TaskIndicatorModel::current() const {
    return *std::ranges::max_element(tasks_, {}, &Task::message_count);
}

QString TaskIndicatorModel::status() const {
    std::set<app::TaskKind> kinds;
    for (const auto& task : tasks_)
        kinds.insert(task.kind);
    if (kinds.empty())
        return translated(window_msg::NoTasksRunning);
    return kinds.size() == 1 ? progress_of(*kinds.begin())
                             : translated(window_msg::TasksRunning, ph::count = kinds.size());
}

QString TaskIndicatorModel::title() const {
    return is_busy() ? progress_of(current().kind) : QString{};
}

// The general text stands in when there are no parts, also while idle. With a transfer the list
// may stay empty, as the bar speaks for the task.
QVariantList TaskIndicatorModel::message() const {
    auto parts = is_busy() && current().last_message ? parts_of(*current().last_message) : QVariantList{};
    return parts.isEmpty() && !(is_busy() && current().transfer)
               ? text_part(window_text(window_msg::TaskWorking, UiLanguage::instance().is_persian()))
               : parts;
}

double TaskIndicatorModel::progress() const {
    return is_busy() && current().transfer ? current().transfer->fraction() : -1;
}

QString TaskIndicatorModel::files() const {
    if (!is_busy() || !current().transfer)
        return {};
    const auto& counts = *current().transfer;
    if (counts.files_total == 1)
        return translated(window_msg::FilesDoneOfOne, ph::current = counts.files_done);
    return translated(window_msg::FilesDone, ph::current = counts.files_done, ph::count = counts.files_total);
}

QString TaskIndicatorModel::megabytes() const {
    if (!is_busy() || !current().transfer || current().transfer->bytes_total == 0)
        return {};
    const auto& counts = *current().transfer;
    // The total picks the unit for both figures, so they can be compared.
    constexpr double kilobyte = 1024.0;
    // A batch of a few small files would read "0.0 of 0.0 MB".
    if (counts.bytes_total < 1024 * 1024) {
        // Rounds up, so that a file just begun does not read as 0: 1 byte gives 1, and 1536 bytes
        // give 2.
        const auto in_kilobytes = [&](std::uint64_t bytes) {
            return fmt::format("{:.0f}", std::ceil(static_cast<double>(bytes) / kilobyte));
        };
        return translated(window_msg::KilobytesDone,
                          ph::current = in_kilobytes(counts.bytes_done),
                          ph::count = in_kilobytes(counts.bytes_total));
    }
    // Used from 1048576 bytes on, with one decimal: 1572864 bytes read 1.5.
    const auto in_megabytes = [&](std::uint64_t bytes) {
        return fmt::format("{:.1f}", static_cast<double>(bytes) / (kilobyte * kilobyte));
    };
    return translated(window_msg::MegabytesDone,
                      ph::current = in_megabytes(counts.bytes_done),
                      ph::count = in_megabytes(counts.bytes_total));
}

// Leaves the list alone: the task stays in it until its TaskFinished arrives.
void TaskIndicatorModel::cancel() {
    if (!is_busy())
        return;
    // Copied, because the toast keeps the lambda below, which may be called after the task is
    // gone.
    const auto kind = current().kind;
    backend().kill(kind);
    const auto told = [kind](bool persian) {
        return Toast{ToastKind::Info,
                     translated(window_msg::TaskCancelled,
                                persian,
                                ph::subject = window_text(kind.progress_saying(), persian))};
    };
    auto toast = told(UiLanguage::instance().is_persian());
    toast.retold = told;
    front().push_toast(std::move(toast));
}

} // namespace zorv::gui

#include "moc_task_indicator_model.cpp"
