#pragma once

#include "base/error.h"
#include "base/files.h"
#include "config/instance_config.h"

#include <utility>

namespace zorv::app {

/// Runs `work`, which fills the folder of the new instance `id` and adds it to the configuration. A failure
/// or cancellation takes the folder away again, unless it was there before, so that nothing half-imported
/// stays for the next attempt to find. The id must have been checked for being free.
template <class Work>
decltype(auto) filling_new_instance_folder(const fs::path& data_folder, const std::string& id, Work&& work) {
    const auto folder = config::instance_dir(data_folder, id);
    const bool existed = path_exists(folder);
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        if (!existed)
            ignore_failure("the failure of the import itself is what the player needs to see",
                           [&] { remove_path(folder); });
        throw;
    }
}

} // namespace zorv::app
