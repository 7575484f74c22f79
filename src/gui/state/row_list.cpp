#include "gui/state/row_list.h"

namespace zorv::gui {

void RowList::assign(QList<QVariantMap> rows) {
    const int before = rowCount();
    const int after = static_cast<int>(rows.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        rows_.resize(after);
        endRemoveRows();
    }
    for (int row = 0; row < rowCount(); ++row)
        if (std::exchange(rows_[row], rows.at(row)) != rows.at(row))
            Q_EMIT dataChanged(index(row), index(row));
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        rows_ = std::move(rows);
        endInsertRows();
    }
    if (after != before)
        Q_EMIT countChanged();
}

int RowList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowList::data(const QModelIndex& index, int role) const {
    return role == Qt::UserRole ? rows_.value(index.row()) : QVariant{};
}

QHash<int, QByteArray> RowList::roleNames() const {
    return {{Qt::UserRole, "row"}};
}

} // namespace zorv::gui

#include "moc_row_list.cpp"
