#pragma once

#include "platform/process.h"

#include <sys/types.h>

namespace zorv::platform {

/// Starts a process in a session of its own. Its descriptor `i` is our `descriptors[i]`; where that is
/// -1 it keeps our standard stream, if there is one of that number. All others are closed.
pid_t spawn_process(const Command& command, std::span<const int> descriptors);

} // namespace zorv::platform
