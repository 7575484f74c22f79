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
    /// When it started, in the system's own units: another process that takes the id later has another.
    /// Nothing when we may not read it.
    std::optional<std::uint64_t> start_time;
};

ProcessId current_process_id();

/// Nothing when no such process is running.
std::optional<ProcessInfo> find_process(ProcessId id);

/// Ends a process by force, and with it what it started and still waits for, as a wrapper its game. That it
/// is gone already is no error.
void kill_process(ProcessId id);

} // namespace zorv::platform
