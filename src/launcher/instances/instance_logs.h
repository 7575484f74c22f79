#pragma once

#include "common/job.h"

#include <chrono>
#include <optional>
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

/// What tells the game's current log from every other once the game has archived it on its next start: the
/// digest of what it holds. None when the game has not written it since `started`, or keeps its logs through
/// a plugin.
std::optional<std::string> current_log_digest(const Instance& instance,
                                              std::chrono::system_clock::time_point started);

/// The id of the log whose text has that digest, the current one or an archived one; none once it is gone.
std::optional<std::string> find_log_by_digest(const Instance& instance, const std::string& digest);

} // namespace zorv::launcher
