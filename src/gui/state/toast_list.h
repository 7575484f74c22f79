#pragma once

#include "base/error.h"
#include "common/window_text.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zorv::gui {

enum class ToastKind { Info, Success, Warning, Error };

struct Toast {
    ToastKind kind = ToastKind::Info;
    QString text{};
    /// Shown when the card is expanded.
    QString detail{};
    /// Shown under the text: the innermost cause of an error, in a sentence.
    QString cause{};
    /// A button's label, and what it does; the toast goes once it is pressed.
    QString action_label{};
    std::function<void()> action{};
    /// The texts again in the given language, for a toast that the window translated; the bell follows a
    /// switch.
    std::function<Toast(bool persian)> retold{};
    /// The text as a window text, which is said in the language of the moment and follows a switch.
    std::optional<WindowSaying> saying{};

    static Toast success(QString text) { return {ToastKind::Success, std::move(text)}; }
    static Toast said(ToastKind kind, WindowSaying saying) {
        Toast toast{kind};
        toast.saying = std::move(saying);
        return toast;
    }
    static Toast error(QString text, QString detail = {}) {
        return {ToastKind::Error, std::move(text), std::move(detail)};
    }
    /// A warning, which may be an error's report: its first line as its text, its innermost cause under it,
    /// and the whole report behind Details.
    static Toast warning(std::string_view text);
    /// A warning that a failure gives: its outermost message as its text, under it the cause that an error
    /// toast would give, and its report behind Details.
    static Toast warning(const Error& failure);
    static Toast unsaved_changes(QString detail = {}) {
        return {ToastKind::Warning, "You have unsaved changes", std::move(detail)};
    }
};

/// How long a toast of this kind stays on show.
std::chrono::milliseconds display_time(ToastKind kind);

/// Toasts: those on show, oldest first, or those the bell keeps, errors first and then the newest first.
/// Those on show count down from when they were pushed, and go when their time is up, whatever their card
/// shows meanwhile or however often it is made again.
class ToastList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int errorCount READ error_count NOTIFY countChanged)

public:
    enum Role { Id = Qt::UserRole, Kind, Text, Detail, ShownDetail, ActionLabel, Cause, EndsAt, Came };

    /// The milliseconds of a clock that only goes forward.
    using Clock = std::function<qint64()>;

    /// `on_show`: its toasts count down; the bell's stay.
    explicit ToastList(bool on_show = false);

    /// Counts down by `clock` from now on, which a test moves and then calls `expire`.
    void count_by(Clock clock) { clock_ = std::move(clock); }
    /// Takes the toasts whose time is up, and waits for the next.
    void expire();

    /// At the end; gives the toast's id.
    uint push(Toast toast);
    /// In its place among the kept ones, under the id that it has on show. One that is the same as a kept one
    /// takes its place and counts it.
    void keep(uint id, Toast toast);
    Q_INVOKABLE void remove(uint id);
    Q_INVOKABLE void act(uint id);
    /// What the toast's button does, if it has one and is here.
    std::function<void()> action_of(uint id) const;
    int error_count() const;
    /// Says again in this language the toasts that can be.
    void retell(bool persian);

Q_SIGNALS:
    void countChanged();

public:
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Entry {
        uint id;
        Toast toast;
        /// By the clock; none for the bell's.
        std::optional<qint64> deadline{};
        /// The same, as the milliseconds since the epoch by which the card draws what is left.
        qint64 ends_at = 0;
        /// How many of the same the bell has had, and when the last of them came.
        int count = 1;
        QDateTime came{};
    };

    Clock clock_;
    std::vector<Entry> entries_;
    uint next_id_ = 0;
    bool on_show_;
    QTimer expiry_;
};

} // namespace zorv::gui
