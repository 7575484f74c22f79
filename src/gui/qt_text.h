/*
 * Converts between the UTF-8 strings of the back end and Qt's text, one at a time or as whole
 * lists in the same order.
 */
#pragma once

#include <QStringList>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::gui {

/// UTF-8 as Qt's text; `QString::toStdString` is the way back.
inline QString to_qt(std::string_view text) {
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList to_qt_list(std::span<const std::string> texts) {
    QStringList list;
    for (const auto& text : texts)
        list.append(to_qt(text));
    return list;
}

inline std::vector<std::string> from_qt_list(const QStringList& texts) {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(texts.size()));
    for (const auto& text : texts)
        list.push_back(text.toStdString());
    return list;
}

} // namespace zorv::gui
