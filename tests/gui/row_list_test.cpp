/*
 * Checks that the list model behind the window's rows reports the smallest set of changes when it
 * is given new rows, and that it offers their fields as typed roles. The helpers turn a string of
 * names into rows and record the signals that one assign sends out, so that a test can compare
 * them as plain text.
 */
#include "gui/state/row_list.h"
#include "support/gui/event_loop.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

// Splitting keeps empty parts, so an empty string would give one row with an empty name, not an
// empty list.
QList<QVariantMap> rows_of(const QString& names) {
    QList<QVariantMap> rows;
    for (const auto& name : names.split(' '))
        rows.append({{"name", name}});
    return rows;
}

/// Each change as "changed 1-2", "inserted 5-5" or "removed 1-4".
QStringList changes_in(RowList& list, const QString& names) {
    QStringList changes;
    const auto note = [&](const char* what) {
        return [&changes, what](const QModelIndex& first, const QModelIndex& last) {
            changes.append(QString{"%1 %2-%3"}.arg(what).arg(first.row()).arg(last.row()));
        };
    };
    const auto span = [&](const char* what) {
        return [&changes, what](const QModelIndex&, int first, int last) {
            changes.append(QString{"%1 %2-%3"}.arg(what).arg(first).arg(last));
        };
    };
    // Ends the connections when this call returns. It is declared after changes, so it goes first,
    // and no lambda can write to a list that is gone.
    const QObject receiver;
    QObject::connect(&list, &RowList::dataChanged, &receiver, note("changed"));
    QObject::connect(&list, &RowList::rowsInserted, &receiver, span("inserted"));
    QObject::connect(&list, &RowList::rowsRemoved, &receiver, span("removed"));
    list.assign(rows_of(names));
    return changes;
}

TEST(RowList, AnnouncesEachRunOfChangedRowsOnce) {
    RowList list;
    const QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Warning};
    EXPECT_EQ(changes_in(list, "a b c d e"), QStringList{"inserted 0-4"});
    EXPECT_EQ(changes_in(list, "a B C d E f"), (QStringList{"changed 1-2", "changed 4-4", "inserted 5-5"}));
    // From "a B C d E f" to "A B": rows 2 to 5 go first, then row 0 changes from a to A, and row 1
    // is B in both and stays silent.
    EXPECT_EQ(changes_in(list, "A B"), (QStringList{"removed 2-5", "changed 0-0"}));
    EXPECT_EQ(changes_in(list, "A B"), QStringList{});
    EXPECT_EQ(list.index(0).data(Qt::UserRole).toMap()["name"], "A");
}

TEST(RowList, GivesEachNamedFieldARoleOfItsTypeAndTheWholeRowStill) {
    // This first row fixes the names, types and fallbacks of the roles. Its three fields and "row"
    // make the four counted below; "extra" is not among them and is reached through the whole row.
    RowList list{{{"name", QString{}}, {"count", 0}, {"shown", false}}};
    list.assign({{{"name", "a"}, {"count", 3}, {"shown", true}, {"extra", "x"}}, {{"name", "b"}}});

    const auto roles = list.roleNames();
    const auto role = [&](const QByteArray& name) { return roles.key(name, -1); };
    ASSERT_EQ(roles.size(), 4);
    ASSERT_NE(role("row"), -1);
    EXPECT_EQ(list.index(0).data(role("count")), QVariant{3});
    EXPECT_EQ(list.index(0).data(role("row")).toMap()["extra"], "x");
    // A row without a field shows the fallback, of the field's type, so that a typed delegate takes it.
    EXPECT_EQ(list.index(1).data(role("count")).metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(list.index(1).data(role("shown")), QVariant{false});
    EXPECT_EQ(list.index(1).data(role("name")), QVariant{"b"});
    EXPECT_FALSE(list.index(1).data(Qt::UserRole + 9).isValid());
}

} // namespace
} // namespace zorv::gui
