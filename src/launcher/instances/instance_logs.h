#pragma once

#include "base/text_tail.h"
#include "common/job.h"

#include <chrono>
#include <cstdint>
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

/// How much of a log is shown whole. Far above any real log: the game starts a new one each day and at each
/// start, and a long modded session writes a few MiB. A log past it has run away, and its end tells why, so
/// that is what is shown; the whole of one of 2 GB would take the machine's memory.
inline constexpr std::uint64_t whole_log_bound = std::uint64_t{64} << 20;

/// The text of one, with U+FFFD for whatever is not UTF-8: whole within `most` bytes, or else its end, read
/// and inflated as a stream within that bound.
BoundedText read_instance_log(const Instance& instance, const std::string& log_id,
                              const plugin::PluginManager& plugins, const Job& job,
                              std::uint64_t most = whole_log_bound);

/// What tells the game's current log from every other once the game has archived it on its next start: the
/// digest of what it holds. None when the game has not written it since `started`, or keeps its logs through
/// a plugin.
std::optional<std::string> current_log_digest(const Instance& instance,
                                              std::chrono::system_clock::time_point started);

/// The id of the log whose text has that digest, the current one or an archived one; none once it is gone.
std::optional<std::string> find_log_by_digest(const Instance& instance, const std::string& digest);

} // namespace zorv::launcher
