#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace zorv::gui {

enum class ToastKind { Info, Success, Warning, Error };

struct Toast {
    ToastKind kind = ToastKind::Info;
    QString text{};
    /// Shown when the card is expanded.
    QString detail{};
    /// A button's label, and what it does; the toast goes once it is pressed.
    QString action_label{};
    std::function<void()> action{};

    static Toast success(QString text) { return {ToastKind::Success, std::move(text)}; }
    static Toast error(QString text, QString detail = {}) {
        return {ToastKind::Error, std::move(text), std::move(detail)};
    }
    static Toast unsaved_changes(QString detail = {}) {
        return {ToastKind::Warning, "You have unsaved changes", std::move(detail)};
    }
};

/// The toasts on show, oldest first.
class ToastList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { Id = Qt::UserRole, Kind, Text, Detail, ActionLabel };

    void push(Toast toast);
    Q_INVOKABLE void remove(uint id);
    Q_INVOKABLE void act(uint id);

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
