#pragma once

#include <string>

namespace zorv::test {

struct ShownInConsole {
    int status = 0;
    /// As a player at the console reads it: without the terminal's control sequences and carriage returns.
    std::string text;
};

/// Runs `command` through the system's shell in a console or terminal of its own, as a player would type it,
/// with no stream redirected, and gives what it showed there once it and whatever holds the console have
/// ended.
ShownInConsole run_in_console(const std::string& command);

/// The text without the control sequences and carriage returns of a terminal.
std::string without_control_sequences(std::string_view shown);

} // namespace zorv::test
