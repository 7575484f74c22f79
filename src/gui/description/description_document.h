#pragma once

#include "gui/background_work.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// Parses `text`, as Markdown unless `html` is set, off the window's thread.
class DescriptionDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER text_ NOTIFY sourceChanged)
    Q_PROPERTY(bool html MEMBER html_ NOTIFY sourceChanged)
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY blocksChanged)

public:
    explicit DescriptionDocument(QObject* parent = nullptr);

    QVariantList blocks() const { return blocks_; }

Q_SIGNALS:
    void sourceChanged();
    void blocksChanged();

private:
    void parse();

    QString text_;
    bool html_ = false;
    QVariantList blocks_;
    BackgroundWork parsing_;
};

} // namespace zorv::gui
