#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// A list model of ready-made rows, which a delegate takes as `required property var row`.
class RowList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    /// Changes the rows in place, so that a view keeps its delegates, its position and the focus.
    void assign(QList<QVariantMap> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<QVariantMap> rows_;
};

} // namespace zorv::gui
