#pragma once

#include "base/safe_paths.h"

#include <optional>
#include <string>
#include <string_view>

// A stored file that another program, a crash or a hand edit has left unreadable. Its reader names it
// and the way out; whoever must write it anew first keeps it aside, so that nothing of it is lost.
namespace zorv {

/// What the player can do about a file that cannot be read, unless its reader knows better.
inline constexpr std::string_view fix_or_delete = "fix or delete it";

/// The file as the player would type it: absolute, in the system's own form.
std::string shown_path(const fs::path& file);

/// The link that a file which cannot be read adds to the chain, above what is wrong with it.
std::string damaged_file_message(const fs::path& file, std::string_view way_out = fix_or_delete);

/// Moves the file to `<name>.damaged` beside it, replacing an older one, before the file is written anew.
/// Returns where it went, or nothing when there was no file.
std::optional<fs::path> keep_damaged_file(const fs::path& file);

/// What to tell the player once the damaged file is kept at `kept`.
std::string kept_damaged_message(const fs::path& file, const fs::path& kept);

} // namespace zorv
