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

std::optional<config::ConfigDeser> read_if_present(const fs::path& path) {
    return with_context("Failed to open config", [&]() -> std::optional<config::ConfigDeser> {
        // The copy is made at the first save, so a file edited only by hand has none.
        const auto way_out = path_exists(backup_path(path))
                                 ? "fix it, or replace it with its copy zorv_write_backup.json beside it"
                                 : "fix it; a deleted one is made anew with only the example instance";
        return json::read_file_if_present<config::ConfigDeser>(
            path, {.open_context = "Failed to open file", .way_out = way_out});
    });
}

Mutex own_stamps_mutex;
std::map<fs::path, FileStamp> own_stamps ZORV_GUARDED_BY(own_stamps_mutex);

/// The caller holds the file's lock, so no other program writes between the commit and the look.
void write_text(const fs::path& path, std::string_view text) {
    auto file = with_context("Failed to open file", [&] { return StagedFile{path, player_data}; });
    with_context("Failed to serialize data to file", [&] {
        file.write(text);
        // A watch that looked between the two would take the save for a change made outside.
        const MutexLock lock{own_stamps_mutex};
        file.commit();
        own_stamps[path] = stamp_of(path);
    });
}

/// The caller holds the file's lock.
config::ConfigDeser read_or_create(const fs::path& path) {
    if (auto document = read_if_present(path))
        return *std::move(document);
    with_context("Failed to write default configuration", [&] { write_text(path, default_config); });
    return json::read_text<config::ConfigDeser>(default_config);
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
    const auto lock = with_context("Failed to write default configuration", [&] { return FileLock{path}; });
    return read_or_create(path);
}

void edit_config_file(const Paths& paths, const std::function<void(config::ConfigDeser&)>& change) {
    const auto path = get_config_path(paths);
    const auto lock = with_context("Failed to write modified configuration", [&] { return FileLock{path}; });
    auto document = read_or_create(path);
    change(document);
    with_context("Failed to backup config", [&] { copy_whole_file(path, backup_path(path), player_data); });
    with_context("Failed to write modified configuration",
                 [&] { write_text(path, json::to_pretty_text(document)); });
}

} // namespace zorv::launcher
