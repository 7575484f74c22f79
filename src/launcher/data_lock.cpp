/*
 * Keeps the set of created instance ids in `lock.json` in the internal folder. Nothing is held in
 * memory between calls: a question reads the file anew, and a change reads, edits and writes it
 * within one file lock.
 */
#include "launcher/data_lock.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/record.h"

#include <set>

namespace zorv::launcher {
namespace {

struct DataLock {
    std::set<std::string> created_instances;
};

json::Form<DataLock> describe(json::Tag<DataLock>) {
    return json::record("DataLock", json::defaulted("created_instances", &DataLock::created_instances));
}

fs::path file_path(const Paths& paths) {
    return paths.internal / "lock.json";
}

// A file that does not exist gives an empty set without a failure, so a first run causes no
// warning.
DataLock read_data_lock(const Paths& paths) {
    const auto text = read_file_if_present(file_path(paths));
    return text ? json::read_text<DataLock>(*text) : DataLock{};
}

void edit_data_lock(const Paths& paths, const std::invocable<DataLock&> auto& change) {
    with_context("Failed to write to lockfile", [&] {
        // Taken before the read, not just before the write: otherwise two processes could start
        // from the same set, and the later write would drop the id that the earlier one added.
        const FileLock lock{file_path(paths)};
        DataLock data;
        // If reading fails, `data` stays empty, and the write below replaces the file with what
        // `change` makes of an empty set.
        ignore_failure([&] { data = read_data_lock(paths); });
        change(data);
        write_file(file_path(paths), json::to_pretty_text(data), player_data);
    });
}

} // namespace

bool is_instance_created(const std::string& id, const Paths& paths, LauncherOutput& output) {
    DataLock data;
    // After a failed read the set is empty, so the answer is false for any id.
    if (const auto failure = attempt([&] { data = read_data_lock(paths); }))
        output.show(TextKind::Warning, failure->under("Failed to open lockfile").one_line());
    return data.created_instances.contains(id);
}

void record_instance_created(const std::string& id, const Paths& paths) {
    edit_data_lock(paths, [&](DataLock& data) { data.created_instances.insert(id); });
}

void record_instance_deleted(const std::string& id, const Paths& paths) {
    edit_data_lock(paths, [&](DataLock& data) { data.created_instances.erase(id); });
}

} // namespace zorv::launcher
