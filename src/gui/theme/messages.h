#pragma once

#include "common/window_text.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace zorv::gui {

/// The window's messages for QML, which names them by key: `Messages.text(Messages.Home, persian, {})`.
class Messages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
#define ZORV_QML_KEY(name, ...) name = static_cast<int>(WindowText::name),
    enum Key { ZORV_WINDOW_MESSAGES(ZORV_QML_KEY) };
#undef ZORV_QML_KEY
    Q_ENUM(Key)

    static Messages& instance();
    static Messages* create(QQmlEngine* engine, QJSEngine* script);

    /// The text in Persian where it has one and `persian` asks for it, with `values` in its placeholders.
    Q_INVOKABLE QString text(zorv::gui::Messages::Key key, bool persian,
                             const QVariantMap& values = {}) const;

private:
    Messages() = default;
};

} // namespace zorv::gui
