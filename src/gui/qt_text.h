#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zorv::gui {

/// UTF-8 as Qt's text; `QString::toStdString` is the way back.
inline QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace zorv::gui
