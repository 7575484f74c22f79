#pragma once

#include "platform/system.h"
#include "platform/utf8.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorv {

namespace fs = std::filesystem;

using platform::to_path;
using platform::to_utf8;

/// A path as text to show or to send, with U+FFFD for whatever is not UTF-8.
std::string path_text(const fs::path& path);

/// Whether either system would take `text` to start somewhere other than the folder it is joined to.
bool has_root_or_drive(std::string_view text);

/// Outside text as a path that stays within any folder it is joined to; empty for the folder itself.
/// Both slashes separate. Nothing for a root, a drive, a NUL, a `..` that leaves the folder, and on
/// Windows for a device or a stream.
std::optional<fs::path> safe_relative_path(std::string_view text,
                                           const platform::System& system = platform::host_system());

/// The one way in which text from the network or an archive becomes a path. The result lies strictly
/// below `folder`; anything else is an error.
fs::path safe_join(const fs::path& folder, std::string_view relative);

/// Whether `text` names exactly one entry of a folder: safe, without separators, not "." or "..".
bool is_plain_name(std::string_view text, const platform::System& system = platform::host_system());

/// The longest name of either system's file systems, in bytes or in UTF-16 units.
inline constexpr std::size_t longest_name = 255;

/// Whether `system` can hold `name` as the name of an entry of its own in a folder, where the name comes from
/// the player and not from outside: unlike `is_plain_name`, "d:e" is a name on Linux.
bool can_hold_as_name(std::string_view name, const platform::System& system = platform::host_system());

/// Any text as a plain name on both systems, by percent signs where needed. Ordinary names stay as they are.
std::string escape_file_name(std::string_view text);

/// A text that is equal for two spellings of one path, for sets and maps: absolute, normalised, and
/// on Windows without case. Links are not followed, here or below.
std::string path_key(const fs::path& path, const platform::System& system = platform::host_system());

bool is_same_path(const fs::path& first, const fs::path& second,
                  const platform::System& system = platform::host_system());

/// Whether `path` lies strictly below `folder`.
bool is_inside(const fs::path& path, const fs::path& folder,
               const platform::System& system = platform::host_system());

/// `is_inside` once the links along both paths are followed, as far as they exist. False when they cannot
/// be followed, so that a folder that cannot be read, or a link that leads nowhere yet, is never taken for a
/// safe place to write.
bool leads_inside(const fs::path& path, const fs::path& folder);

} // namespace zorv
