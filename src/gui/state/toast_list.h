#pragma once

#include "common/window_text.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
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
    static Toast unsaved_changes(QString detail = {}) {
        return {ToastKind::Warning, "You have unsaved changes", std::move(detail)};
    }
};

/// Toasts: those on show, oldest first, or those the bell keeps, errors first and then the newest first.
class ToastList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int errorCount READ error_count NOTIFY countChanged)

public:
    enum Role { Id = Qt::UserRole, Kind, Text, Detail, ActionLabel, Cause };

    /// At the end; gives the toast's id.
    uint push(Toast toast);
    /// In its place among the kept ones, under the id that it has on show, in place of the same success.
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
    };

    std::vector<Entry> entries_;
    uint next_id_ = 0;
};

} // namespace zorv::gui
