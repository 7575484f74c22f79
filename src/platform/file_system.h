#pragma once

#include "platform/handle.h"
#include "platform/utf8.h"

#include <chrono>
#include <optional>
#include <system_error>

/// What `std::filesystem` lacks, or gets wrong under MinGW, where it knows nothing of links.
namespace zorv::platform {

enum class EntryKind { Missing, File, Folder, Link, Other };

/// What is at `path` itself: a symbolic link or junction is not followed.
EntryKind entry_kind(const fs::path& path);

/// The path with every link on it followed. It must exist.
fs::path real_path(const fs::path& path);

/// The path of an existing entry by the short names that Windows keeps beside long ones, which any code page
/// can write; a name that has none stays long. Nothing where the system keeps no such names.
std::optional<fs::path> short_path(const fs::path& path);

/// The modification time stands in on file systems that do not keep it.
std::chrono::system_clock::time_point creation_time(const fs::path& path);

/// Renames in one step, replacing a file or link at `to`, beneath the folders that hold the two (see
/// `OpenFolder`).
void rename_over(const fs::path& from, const fs::path& to);

/// Makes the renames in `folder` survive a power cut, as far as the file system can.
void flush_folder(const fs::path& folder);

/// Removes whatever is at `path`, if anything, beneath the folder that holds it (see `OpenFolder`). A link is
/// removed, never what it leads to.
void remove_tree(const fs::path& path);

void create_hard_link(const fs::path& target, const fs::path& link);
void create_symbolic_link(const fs::path& target, const fs::path& link);

/// Whether making a link failed for want of the right to, so that a copy may still work.
bool is_link_refusal(const std::error_code& error);

} // namespace zorv::platform
