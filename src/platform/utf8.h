#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::platform {

namespace fs = std::filesystem;

/// The path that UTF-8 `text` names. `fs::path{std::string}` would use the ANSI code page on Windows.
fs::path to_path(std::string_view text);

/// The text of `path`, such that `to_path` gives it back. Windows replaces unpaired surrogates;
/// Linux hands over the name's bytes as they are, and those need not be valid UTF-8.
std::string to_utf8(const fs::path& path);

/// The text of `path` where it is Unicode: none where its Linux bytes are not valid UTF-8, or where its
/// Windows name holds an unpaired surrogate, which `to_utf8` would have passed on or replaced.
std::optional<std::string> to_unicode_text(const fs::path& path);

} // namespace zorv::platform
