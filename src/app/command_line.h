#pragma once

#include "game/quick_play.h"

#include <string>
#include <variant>
#include <vector>

namespace zorv::app {

struct Cli {
    /// The instance to launch without a window.
    std::optional<std::string> launch;
    std::optional<std::string> account;
    game::QuickPlay quick_play;
};

/// The program has nothing more to do: help or a complaint has been printed.
struct ExitStatus {
    int code;
};

std::variant<Cli, ExitStatus> parse_command_line(std::vector<std::string> arguments);

} // namespace zorv::app
