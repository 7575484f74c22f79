/*
 * Gives QML the window texts by key and language, from one object shared by all engines.
 */
#include "gui/theme/messages.h"

#include <QJSEngine>

namespace zorv::gui {

Messages& Messages::instance() {
    static Messages messages;
    return messages;
}

Messages* Messages::create(QQmlEngine* /*engine*/, QJSEngine* /*script*/) {
    // Without this the QML engine would take ownership and delete a static object.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QString Messages::text(Key key, bool persian, const QVariantMap& values) const {
    // Checked before the cast below, as QML can pass any number.
    if (!is_window_text(key))
        return {};
    WindowSaying said{static_cast<WindowText>(key)};
    for (auto value = values.begin(); value != values.end(); ++value)
        said.values.emplace_back(value.key().toStdString(), value.value().toString().toStdString());
    return QString::fromStdString(window_text(said, persian));
}

} // namespace zorv::gui

#include "moc_messages.cpp"
