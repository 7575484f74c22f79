#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// A list model of ready-made rows, which a delegate takes whole as `required property var row`, or field by
/// field as typed roles where the list names its fields.
class RowList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    /// A role of its own, with the value that a row without it shows, whose type is the role's.
    struct Field {
        QByteArray name;
        QVariant fallback;
    };

    explicit RowList(QList<Field> fields = {}) : fields_{std::move(fields)} {}

    /// Changes the rows in place, so that a view keeps its delegates, its position and the focus.
    void assign(QList<QVariantMap> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Field> fields_;
    QList<QVariantMap> rows_;
};

} // namespace zorv::gui
