#pragma once

#include <QStringList>

#include <span>
#include <string>
#include <string_view>

namespace zorv::gui {

/// UTF-8 as Qt's text; `QString::toStdString` is the way back.
inline QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList to_qt_list(std::span<const std::string> texts) {
    QStringList list;
    for (const auto& text : texts)
        list.append(to_qt(text));
    return list;
}

} // namespace zorv::gui
