#pragma once

#include "base/error.h"
#include "base/files.h"
#include "config/instance_config.h"

#include <optional>
#include <utility>

namespace zorv::app {

/// Runs `work`, which fills the folder of the new instance `id` and adds it to the configuration. A failure
/// or cancellation takes the folder away again, unless it was there before, so that nothing half-imported
/// stays for the next attempt to find. The id must have been checked for being free.
template <class Work>
decltype(auto) filling_new_instance_folder(const fs::path& data_folder, const std::string& id, Work&& work) {
    const auto folder = config::instance_dir(data_folder, id);
    // Opened before the work, so that the instances folder swapped for a link meanwhile leads the removal
    // nowhere else.
    std::optional<platform::OpenFolder> instances;
    if (!path_exists(folder))
        instances = open_folder_creating(folder.parent_path());
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        if (instances)
            ignore_failure("the failure of the import itself is what the player needs to see",
                           [&] { instances->remove_tree(folder.filename()); });
        throw;
    }
}

} // namespace zorv::app
