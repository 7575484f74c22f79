#pragma once

#include "base/safe_paths.h"
#include "platform/process_table.h"

#include <string>

namespace zorv::updater {

/// A running copy of the launcher, which an update replaces. Both paths are absolute.
struct Installation {
    fs::path executable{};
    /// Where the new version is recorded, if there is such a file.
    fs::path runtime_config_file{};
    std::string version{};
    platform::ProcessId process = 0;

    /// This very program.
    static Installation current();

    fs::path folder() const { return executable.parent_path(); }
};

} // namespace zorv::updater
