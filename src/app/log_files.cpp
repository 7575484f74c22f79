/*
 * Collects the plain files in `gui` whose names contain `log-`, sorted by creation time through a
 * map with descending keys. A folder that cannot be opened is an error, while an entry that cannot
 * be examined is left out.
 */
#include "app/log_files.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/file_system.h"

#include <map>

namespace zorv::app {

std::vector<fs::path> list_gui_logs(const fs::path& logs) {
    auto listing =
        with_context("Failed to read logs directory", [&] { return fs::directory_iterator{logs / "gui"}; });

    // Files of the same age keep the order of the listing.
    std::multimap<std::chrono::system_clock::time_point, fs::path, std::greater<>> by_age;
    // An increment that fails turns the iterator into the end one, so the loop stops and what was
    // found until then is returned.
    for (std::error_code error; listing != fs::directory_iterator{}; listing.increment(error)) {
        const fs::path& path = listing->path();
        if (!contains(to_utf8(path.filename()), "log-") || is_work_file(path))
            continue;
        // Another launcher may be clearing old logs away.
        ignore_failure("another launcher may be clearing old logs away", [&] {
            if (platform::entry_kind(path) == platform::EntryKind::File)
                by_age.emplace(platform::creation_time(path), path);
        });
    }

    std::vector<fs::path> paths;
    for (auto& [created, path] : by_age)
        paths.push_back(std::move(path));
    return paths;
}

} // namespace zorv::app
