#include "platform/utf8.h"

#include "platform/utf8_locale.h"
#include "platform/windows/win32.h"

namespace zorv::platform {

fs::path to_path(std::string_view text) {
    return widen(text);
}

std::string to_utf8(const fs::path& path) {
    return narrow(path.native());
}

Utf8Locale::Utf8Locale() = default;
Utf8Locale::~Utf8Locale() = default;

} // namespace zorv::platform
