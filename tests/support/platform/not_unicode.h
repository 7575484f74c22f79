#pragma once

#include "support/platform/on_windows.h"

#include <filesystem>
#include <string>

namespace zorv::test {

/// A name that is no Unicode text on this system: with a byte that UTF-8 never uses on Linux, with an
/// unpaired surrogate on Windows.
inline std::filesystem::path not_unicode_name() {
    return on_windows() ? std::filesystem::path{std::wstring{L"a\xD800"}}
                        : std::filesystem::path{std::string{"a\xFF"}};
}

} // namespace zorv::test
