#pragma once

#include "base/safe_paths.h"
#include "common/paths.h"
#include "config/written_config.h"

#include <functional>
#include <optional>
#include <utility>

namespace zorv::launcher {

/// `zorv.json` in the configuration folder.
fs::path get_config_path(const Paths& paths);

/// What a look at a file's time and size finds; empty for a file that cannot be looked at.
struct FileStamp {
    std::optional<fs::file_time_type> written;
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stamp_of(const fs::path& path);

/// Looks at `zorv.json`, never in the midst of one of this program's saves, and says whether it is as this
/// program last wrote it, so that a watch on the file can tell the program's own saves from changes made
/// outside.
std::pair<FileStamp, bool> look_at_config_file(const Paths& paths);

/// The configuration as it is written. A missing file is first created, with one example instance; a damaged
/// one is an error and is left alone.
config::ConfigDeser open_config_file(const Paths& paths);

/// Reads the file, applies `change`, keeps the old file as `zorv_write_backup.json` and writes the new one,
/// even where `change` alters nothing, all under a lock that other launcher processes respect. So `change`
/// neither downloads, asks nor calls a plugin. If it throws, both files stay as they were. A missing file is
/// taken to be the default, so that the change is not lost.
void edit_config_file(const Paths& paths, const std::function<void(config::ConfigDeser&)>& change);

} // namespace zorv::launcher
