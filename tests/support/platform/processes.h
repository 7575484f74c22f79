#pragma once

#include "platform/process_table.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zorv::test {

/// Whether the process is still there: running, or on Linux ended but not yet reaped by its parent.
bool process_is_present(platform::ProcessId id);

/// The processes that this one has started, and that are present as `process_is_present` means it, whose
/// program has this file name. On Linux, those that have ended unreaped count whatever they ran.
std::vector<platform::ProcessId> child_processes(std::string_view program);

/// How many files, pipes and other handles this process holds open.
std::ptrdiff_t open_handle_count();

} // namespace zorv::test
