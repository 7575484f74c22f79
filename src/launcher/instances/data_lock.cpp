/*
 * Remembers in `lock.json` which instance ids have been created. Each call goes back to the file:
 * questions read it whole, and changes are handed as a callback to the JSON file helper, which
 * applies them to the stored record. The output is passed along so that trouble with the file can
 * be shown to the player.
 */
#include "launcher/instances/data_lock.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/json/record_file.h"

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

// A missing file is an ordinary empty record, not a failure, so `is_instance_created` stays quiet
// about it.
DataLock read_data_lock(const Paths& paths) {
    return json::read_file_if_present<DataLock>(file_path(paths)).value_or(DataLock{});
}

// A damaged file is started anew, with the warnings sent to `output`, so the ids it held are gone
// and `change` works on an empty set.
void edit_data_lock(const Paths& paths, LauncherOutput& output,
                    const std::invocable<DataLock&> auto& change) {
    with_context("Failed to write to lockfile", [&] {
        json::update_file<DataLock>(file_path(paths),
                                    {.layout = json::Layout::Pretty},
                                    json::IfDamaged::start_anew(warnings_to(output)),
                                    change);
    });
}

} // namespace

bool is_instance_created(const std::string& id, const Paths& paths, LauncherOutput& output) {
    // Declared outside the attempt so that it is still an empty set when reading fails: the
    // warning is shown and the answer is false.
    DataLock data;
    if (const auto failure = attempt([&] { data = read_data_lock(paths); }))
        output.display_important(
            MessageContents::failure(TextKind::Warning, failure->under("Failed to open lockfile")));
    return data.created_instances.contains(id);
}

void record_instance_created(const std::string& id, const Paths& paths, LauncherOutput& output) {
    // The ids form a set, so recording one twice leaves a single entry.
    edit_data_lock(paths, output, [&](DataLock& data) { data.created_instances.insert(id); });
}

void record_instance_deleted(const std::string& id, const Paths& paths, LauncherOutput& output) {
    // Erasing an id that was never recorded changes nothing and is no failure.
    edit_data_lock(paths, output, [&](DataLock& data) { data.created_instances.erase(id); });
}

} // namespace zorv::launcher
