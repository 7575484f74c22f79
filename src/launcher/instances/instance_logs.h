#pragma once

#include "common/job.h"

#include <string>
#include <vector>

// An instance's past logs come from its logging plugin if it names one, and else from the game's `logs`
// folder.

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

struct Instance;

/// The ids of the logs. Those of the game are "latest.log", if it is there, and then the names of its
/// archived files, oldest first.
std::vector<std::string> list_instance_logs(const Instance& instance, const plugin::PluginManager& plugins,
                                            const Job& job);

/// The whole text of one, with U+FFFD for whatever is not UTF-8.
std::string read_instance_log(const Instance& instance, const std::string& log_id,
                              const plugin::PluginManager& plugins, const Job& job);

} // namespace zorv::launcher
