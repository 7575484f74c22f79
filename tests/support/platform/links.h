#pragma once

#include "platform/utf8.h"

#include <string_view>

namespace zorv::test {

/// Why a test skips what needs such a link.
inline constexpr std::string_view no_folder_link =
    "Wine makes no junction, the link to a folder that Windows lets a standard user make";
inline constexpr std::string_view no_file_link = "Windows lets only an administrator or Developer Mode make "
                                                 "a symbolic link to a file, and Wine makes none";

/// Makes `link` lead to the folder `target` as a standard user can: a junction on Windows, a symbolic link
/// elsewhere. False where the system makes neither, as Wine does not.
bool try_link_folder(const std::filesystem::path& target, const std::filesystem::path& link);

/// Makes `link` a symbolic link to the file `target`, which may be relative to the link's folder. False where
/// the user may not, as on Windows outside Developer Mode, or the system cannot.
bool try_link_file(const std::filesystem::path& target, const std::filesystem::path& link);

} // namespace zorv::test
