#pragma once

#include "plugin/documents/controls.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// Plugin controls together with the settings object that they edit, for a `ControlList`. A control's value
/// lies at the dotted path of its id. Showing a control writes nothing.
class ControlsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { Definition = Qt::UserRole, Value, WrongShape };

    using QAbstractListModel::QAbstractListModel;

    /// Leaves out the controls that are for another side than this one.
    void set_controls(std::vector<plugin::Control> controls, std::optional<Side> side);
    void set_settings(json::Value settings);
    const json::Value& settings() const { return settings_; }

    Q_INVOKABLE void toggle(int row);
    /// The empty text is stored as null.
    Q_INVOKABLE void type(int row, const QString& text);
    Q_INVOKABLE void choose(int row, const QString& name);
    Q_INVOKABLE void chooseMany(int row, const QStringList& names);
    /// Stores the nearest multiple of the step, kept within the bounds.
    Q_INVOKABLE void slide(int row, double number);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    /// The user has changed `settings`.
    void edited();

private:
    const plugin::Control& control(int row) const { return controls_.at(static_cast<std::size_t>(row)); }
    json::Value value(int row) const;
    void store(int row, json::Value value);
    void announce_values();

    std::vector<plugin::Control> controls_;
    json::Value settings_ = json::Object{};
};

} // namespace zorv::gui
