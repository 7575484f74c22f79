#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace zorv::gui {

/// What a folder dialog chose. Qt's own dialog, used where the system has none, highlights a row of the
/// folder shown by itself and hands that row back on Open, and offers no Open in a folder without rows;
/// here only a row that the player picked counts, and otherwise the folder shown does, empty or not. A
/// native dialog answers for itself.
class FolderPicking : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* dialog MEMBER dialog_)

public:
    /// Once the dialog is open, when its rows exist.
    Q_INVOKABLE void watch();
    Q_INVOKABLE QUrl chosen() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void forget_pick();
    void unhighlight();

private:
    QPointer<QObject> dialog_;
    QPointer<QObject> own_dialog_;
    QPointer<QQuickItem> rows_;
    bool picked_ = false;
};

} // namespace zorv::gui
