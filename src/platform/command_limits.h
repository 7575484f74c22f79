#pragma once

#include "platform/process.h"
#include "platform/system.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorv::platform {

/// A part of a command that the system would not carry.
struct Overlong {
    /// The index of the argument, or the name of the variable.
    std::variant<std::size_t, std::string> part;
    /// By how many of the system's characters it is too long.
    std::size_t excess = 0;
    /// What the system carries of it, or of the whole command line that it is in.
    std::size_t limit = 0;
};

/// Checks `command` before it starts. Where the whole command line is too long, the longest argument is
/// blamed, since shortening it helps most. Our own environment, which the command adds to, is not counted.
std::optional<Overlong> find_overlong(const Command& command, const System& system = host_system());

/// The length of `text` in the system's own characters.
std::size_t length_on(std::string_view text, const System& system);

/// Whether Windows runs `program` through cmd.exe.
bool is_batch_file_name(std::string_view program);

/// The command line that makes `program` on Windows see `arguments` unchanged, through cmd.exe for a batch
/// file. A batch file cannot be given a line break, which fails.
std::string windows_command_line(std::string_view program, const std::vector<std::string>& arguments);

/// The arguments after the program's name in a Windows command line, read as the C runtime reads them.
/// Unlike `CommandLineToArgvW`, a doubled quote inside quotes stays inside them, which is how a batch file
/// passes a quote on.
std::vector<std::string> windows_arguments(std::string_view command_line);

} // namespace zorv::platform
