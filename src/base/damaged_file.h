#pragma once

#include "base/safe_paths.h"
#include "platform/open_folder.h"

#include <functional>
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

/// What the player is told of a damaged file that was set aside: a warning, since the work goes on.
using TellPlayer = std::function<void(std::string warning)>;

/// Moves the file to `<name>.damaged` beside it, replacing an older one, just before the file is written
/// anew, and tells the player where it went. Nothing happens where there is no file.
void set_damaged_file_aside(const fs::path& file, const TellPlayer& tell);
/// As above, for `name` in a folder held open.
void set_damaged_file_aside(const platform::OpenFolder& folder, const fs::path& name, const TellPlayer& tell);

/// What the player is told once the damaged file is kept at `kept`.
std::string kept_damaged_message(const fs::path& file, const fs::path& kept);

} // namespace zorv
