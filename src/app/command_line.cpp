/*
 * Turns the program's arguments into a Cli, or prints help or a complaint and gives the exit
 * status to end with. The target callback, the parser and the check for leftovers all report by
 * throwing a CLI::ParseError, so one handler does the printing.
 */
#include "app/command_line.h"

#include "base/error.h"
#include "platform/console.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace zorv::app {

std::variant<Cli, ExitStatus> parse_command_line(std::vector<std::string> arguments) {
    Cli cli;
    const auto read_target = [&](const std::string& text) {
        // Rethrown as the parser's own kind of error, since the handler below catches no other.
        if (const auto error = attempt([&] { cli.quick_play = game::parse_quick_play_target(text); }))
            throw CLI::ValidationError{"--quick-play", error->one_line()};
    };

    CLI::App parser{"A launcher for Minecraft: Java Edition", "zorv-launcher-gui"};
    parser.allow_windows_style_options(false);
    parser.add_option("--launch", cli.launch, "Launch this instance without a window")->type_name("LAUNCH");
    parser.add_option("--account", cli.account, "The account to launch with")->type_name("ACCOUNT");
    parser
        .add_option_function<std::string>(
            "--quick-play", read_target, "world:NAME, server:HOST[:PORT] or realm:ID")
        ->type_name("QUICK_PLAY");

    // The parser takes them from the back, and would name what it did not expect from the back too.
    parser.allow_extras();
    std::ranges::reverse(arguments);
    try {
        parser.parse(arguments);
        // With extras allowed, parse does not refuse them, so they must be checked before the Cli
        // is returned.
        if (auto extras = parser.remaining(); !extras.empty()) {
            std::ranges::reverse(extras);
            throw CLI::ExtrasError{parser.get_name(), std::move(extras)};
        }
        return cli;
    } catch (const CLI::ParseError& error) {
        std::ostringstream help;
        std::ostringstream complaint;
        // The parser's exit fills the streams and gives 0 for a help request, so --help ends with
        // 0 and an unexpected argument with 2.
        const bool failed = parser.exit(error, help, complaint) != 0;
        platform::write_standard_output(help.str());
        platform::write_standard_error(complaint.str());
        return ExitStatus{failed ? 2 : 0};
    }
}

} // namespace zorv::app
