/*
 * Converts between paths and UTF-8 text where a path is already a string of bytes. Both directions
 * copy those bytes unchanged, so a name that is not UTF-8 survives the round trip;
 * `to_unicode_text` alone checks them first and gives nothing for a malformed name.
 */
#include "platform/utf8.h"

namespace zorv::platform {
namespace {

/// Strictly: no overlong form, no surrogate, nothing beyond U+10FFFF.
bool is_valid_utf8(std::string_view bytes) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = byte(at);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The range of the second byte narrows for the leads whose shortest form it would otherwise allow.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            // ED A0 80 would be U+D800, the first surrogate.
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            return false;
        }
        // The length is tested first, so that a sequence cut off by the end of the text is never
        // read past it.
        if (bytes.size() - at < length || byte(at + 1) < low || byte(at + 1) > high)
            return false;
        for (std::size_t next = at + 2; next < at + length; ++next)
            if (byte(next) < 0x80 || byte(next) > 0xBF)
                return false;
        at += length;
    }
    return true;
}

} // namespace

fs::path to_path(std::string_view text) {
    return text;
}

std::string to_utf8(const fs::path& path) {
    return path.native();
}

std::optional<std::string> to_unicode_text(const fs::path& path) {
    if (!is_valid_utf8(path.native()))
        return std::nullopt;
    return path.native();
}

} // namespace zorv::platform
