#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// The clipboard and the browser, for QML.
class Desktop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE void copy(const QString& text) const;
    /// Safe for outside text: whatever is no `http` or `https` address is ignored.
    Q_INVOKABLE void openLink(const QString& address) const;
    /// The same for many, in one new browser window where that can be done.
    Q_INVOKABLE void openLinks(const QStringList& addresses) const;
    Q_INVOKABLE QString localPath(const QUrl& url) const;
};

} // namespace zorv::gui
