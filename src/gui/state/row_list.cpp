/*
 * Serves rows to QML and turns a whole new list into removals at the end, changes in place and
 * insertions at the end, in that order. Rows are matched by position, so a row added at the top
 * can count as a change to those below it.
 */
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
    // One signal for each run of changed rows: when pictures and names arrive for a long list, a signal for
    // each row would keep the window busy for a frame or more.
    for (int row = 0, changed_from = -1; row <= rowCount(); ++row) {
        // The extra turn past the last row counts as unchanged and closes a run that reaches the
        // end: with rows 1 and 2 of three changed, row 3 emits 1 to 2.
        const bool changed = row < rowCount() && std::exchange(rows_[row], rows.at(row)) != rows.at(row);
        if (changed && changed_from < 0)
            changed_from = row;
        if (!changed && changed_from >= 0)
            Q_EMIT dataChanged(index(std::exchange(changed_from, -1)), index(row - 1));
    }
    // The shared rows are equal by now, so taking over the whole list only adds the new ones.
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
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& row = rows_.at(index.row());
    if (role == Qt::UserRole)
        return row;
    // Undoes the numbering of `roleNames`: `Qt::UserRole` + 2 is field 1, and Qt's built-in roles
    // come out negative.
    const auto field = role - Qt::UserRole - 1;
    if (field < 0 || field >= fields_.size())
        return {};
    return row.value(QString::fromUtf8(fields_.at(field).name), fields_.at(field).fallback);
}

QHash<int, QByteArray> RowList::roleNames() const {
    QHash<int, QByteArray> names{{Qt::UserRole, "row"}};
    for (int field = 0; field < fields_.size(); ++field)
        names.insert(Qt::UserRole + 1 + field, fields_.at(field).name);
    return names;
}

} // namespace zorv::gui

#include "moc_row_list.cpp"
