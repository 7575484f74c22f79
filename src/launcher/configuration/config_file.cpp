#include "launcher/configuration/config_file.h"

#include "base/error.h"
#include "base/json/record_file.h"
#include "platform/mutex.h"

#include <map>

namespace zorv::launcher {
namespace {

constexpr std::string_view default_config = R"({
  "instances": {
    "example-client": {
      "from": "1.21",
      "type": "client"
    }
  },
  "templates": {
    "1.21": {
      "loader": "vanilla",
      "version": "1.21.11"
    }
  }
})";

fs::path backup_path(const fs::path& path) {
    return path.parent_path() / "zorv_write_backup.json";
}

/// The copy is made at the first save, so a file edited only by hand has none.
std::string_view way_out(const fs::path& path) {
    return path_exists(backup_path(path))
               ? "fix it, or replace it with its copy zorv_write_backup.json beside it"
               : "fix it; a deleted one is made anew with only the example instance";
}

std::optional<config::ConfigDeser> read_if_present(const fs::path& path) {
    return with_context("Failed to open config", [&]() -> std::optional<config::ConfigDeser> {
        return json::read_file_if_present<config::ConfigDeser>(
            path, {.open_context = "Failed to open file", .way_out = way_out(path)});
    });
}

Mutex own_stamps_mutex;
std::map<fs::path, FileStamp> own_stamps ZORV_GUARDED_BY(own_stamps_mutex);

/// Under the file's lock, so no other program writes between the commit and the look. A copy that cannot be
/// made is a failure of its own, and the file is not written.
void commit_keeping_a_copy(const platform::OpenFolder& folder, const fs::path& name,
                           const std::function<void()>& put_in_place) {
    with_context("Failed to backup config", [&] {
        if (const auto old = read_file_if_present(folder, name)) {
            StagedFile copy{folder, backup_path(name), player_data};
            copy.write(*old);
            copy.commit();
        }
    });
    const auto path = folder.path() / name;
    // A watch that looked between the two would take the save for a change made outside.
    const MutexLock lock{own_stamps_mutex};
    put_in_place();
    own_stamps[path] = stamp_of(path);
}

/// Reads the file, or makes it from the default where there is none, applies `change` and writes the
/// result when it differs or, for a save, always: a save keeps a copy and writes the file in the launcher's
/// form even when it changes nothing.
config::ConfigDeser update(const fs::path& path, std::string_view write_context, bool always_write,
                           const std::function<void(config::ConfigDeser&)>& change) {
    const auto reasons = way_out(path);
    return json::update_file<config::ConfigDeser>(path,
                                                  {.layout = json::Layout::Pretty,
                                                   .reading = {.context = "Failed to open config",
                                                               .open_context = "Failed to open file",
                                                               .way_out = reasons},
                                                   .write_context = write_context,
                                                   .fresh_text = default_config,
                                                   .fresh_context = "Failed to parse default configuration",
                                                   .always_write = always_write,
                                                   .commit = commit_keeping_a_copy},
                                                  json::IfDamaged::refuse(),
                                                  change)
        .record;
}

} // namespace

FileStamp stamp_of(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return {};
    const auto size = fs::file_size(path, error);
    return {written, error ? 0 : size};
}

std::pair<FileStamp, bool> look_at_config_file(const Paths& paths) {
    const auto path = get_config_path(paths);
    const MutexLock lock{own_stamps_mutex};
    const auto now = stamp_of(path);
    const auto found = own_stamps.find(path);
    return {now, found != own_stamps.end() && found->second == now};
}

fs::path get_config_path(const Paths& paths) {
    return paths.config / "zorv.json";
}

config::ConfigDeser open_config_file(const Paths& paths) {
    // The file only ever appears whole, so reading needs no lock. Creating does, or the default could
    // replace what another process has just saved.
    const auto path = get_config_path(paths);
    if (auto document = read_if_present(path))
        return *std::move(document);
    return update(path, "Failed to write default configuration", false, [](config::ConfigDeser&) {});
}

void edit_config_file(const Paths& paths, const std::function<void(config::ConfigDeser&)>& change) {
    update(get_config_path(paths), "Failed to write modified configuration", true, change);
}

} // namespace zorv::launcher
