#pragma once

#include "app/events.h"
#include "gui/state/view_model.h"

namespace zorv::gui {

/// The running tasks, and the latest message of the busiest. Runs of one kind count as one task.
class TaskIndicatorModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ is_busy NOTIFY tasksChanged)
    Q_PROPERTY(QString status READ status NOTIFY tasksChanged)
    Q_PROPERTY(bool offersCancel READ offers_cancel NOTIFY messageChanged)
    /// What the busiest task is doing, in full.
    Q_PROPERTY(QString title READ title NOTIFY messageChanged)
    /// Its parts from left to right, each a { text, style } or a { progress } between 0 and 1.
    Q_PROPERTY(QVariantList message READ message NOTIFY messageChanged)
    /// How far the busiest task's files have come, by their bytes, from 0 to 1; -1 while that is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY messageChanged)
    /// "3 of 60 files", "1.5 of 6.0 MB" (or KB, for less than a megabyte): empty while no files are on their
    /// way.
    Q_PROPERTY(QString files READ files NOTIFY messageChanged)
    Q_PROPERTY(QString megabytes READ megabytes NOTIFY messageChanged)

public:
    bool is_busy() const { return !tasks_.empty(); }
    QString status() const;
    bool offers_cancel() const { return is_busy() && current().kind.offers_cancel(); }
    QString title() const;
    QVariantList message() const;
    double progress() const;
    QString files() const;
    QString megabytes() const;

    /// Stops the busiest task, and says so.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void tasksChanged();
    void messageChanged();

private:
    struct Task {
        app::RunId run;
        app::TaskKind kind;
        /// Both since its last process began.
        std::size_t message_count = 0;
        std::optional<MessageContents> last_message{};
        /// Of its files on their way, until its process ends.
        std::optional<MessageContents::Transfer> transfer{};
    };

    void start() override;
    void record(const app::event::Message& message);
    void announce_tasks();
    void announce_message();
    const Task& current() const;

    std::vector<Task> tasks_;
    bool announcement_due_ = false;
};

} // namespace zorv::gui
