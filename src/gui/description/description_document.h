#pragma once

#include "gui/background_work.h"

#include <QAbstractListModel>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// Parses `text`, as Markdown unless `html` is set, off the window's thread. The blocks then appear a few at
/// a time, so that laying out a long description never holds the window.
class DescriptionDocument : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER text_ NOTIFY sourceChanged)
    Q_PROPERTY(bool html MEMBER html_ NOTIFY sourceChanged)

public:
    explicit DescriptionDocument(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : revealed_; }
    QVariant data(const QModelIndex& index, int) const override { return blocks_.value(index.row()); }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "block"}}; }

Q_SIGNALS:
    void sourceChanged();

private:
    void parse();
    void reveal_more();

    QString text_;
    bool html_ = false;
    QVariantList blocks_;
    int revealed_ = 0;
    QTimer revealing_;
    BackgroundWork parsing_;
};

} // namespace zorv::gui
