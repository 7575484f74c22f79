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

std::optional<std::string> to_unicode_text(const fs::path& path) {
    const auto& wide = path.native();
    if (wide.empty())
        return std::string{};
    const int size = static_cast<int>(wide.size());
    // Three bytes at most for each unit: a pair of surrogates, two units, takes four.
    std::string bytes(3 * wide.size(), '\0');
    const int written = WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, bytes.data(), 3 * size, nullptr, nullptr);
    if (written == 0)
        return std::nullopt;
    bytes.resize(written);
    return bytes;
}

Utf8Locale::Utf8Locale() = default;
Utf8Locale::~Utf8Locale() = default;

} // namespace zorv::platform
