/*
 * Switches the calling thread's character locale to UTF-8, then back to the previous one on
 * destruction.
 */
#include "platform/utf8_locale.h"

#include <clocale>

namespace zorv::platform {

Utf8Locale::Utf8Locale() {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    previous_ = ::uselocale(utf8);
}

Utf8Locale::~Utf8Locale() {
    ::uselocale(static_cast<locale_t>(previous_));
}

} // namespace zorv::platform
