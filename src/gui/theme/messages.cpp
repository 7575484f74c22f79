#include "gui/theme/messages.h"

#include "common/placeholders.h"

#include <QJSEngine>

#include <vector>

namespace zorv::gui {

Messages& Messages::instance() {
    static Messages messages;
    return messages;
}

Messages* Messages::create(QQmlEngine* /*engine*/, QJSEngine* /*script*/) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QString Messages::text(Key key, bool persian, const QVariantMap& values) const {
    if (!is_window_text(key))
        return {};
    const auto text = window_text(static_cast<WindowText>(key), persian);
    const bool right_to_left = persian && text != window_text(static_cast<WindowText>(key), false);
    if (values.isEmpty())
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::vector<std::string> names;
    std::vector<PlaceholderText> given;
    names.reserve(values.size());
    for (auto value = values.begin(); value != values.end(); ++value)
        names.push_back(value.key().toStdString());
    auto name = names.begin();
    for (auto value = values.begin(); value != values.end(); ++value, ++name)
        given.emplace_back(*name,
                           right_to_left ? isolated(value.value().toString().toStdString())
                                         : value.value().toString().toStdString());
    return QString::fromStdString(fill_placeholders(text, given));
}

} // namespace zorv::gui

#include "moc_messages.cpp"
