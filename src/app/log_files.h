#pragma once

#include "base/safe_paths.h"

#include <vector>

namespace zorv::app {

/// The launcher's own log files, which lie in `gui` below the logs folder; newest first.
std::vector<fs::path> list_gui_logs(const fs::path& logs);

} // namespace zorv::app
