#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv::platform {

/// 0 stands for no process: it is never found and never killed.
using ProcessId = std::uint32_t;

struct ProcessInfo {
    std::string name;
    /// The program and its arguments in one text; empty when we may not read it.
    std::string command_line;
};

ProcessId current_process_id();

/// Nothing when no such process is running.
std::optional<ProcessInfo> find_process(ProcessId id);

/// Ends a process by force. That it is gone already is no error.
void kill_process(ProcessId id);

} // namespace zorv::platform
