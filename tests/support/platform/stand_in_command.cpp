/*
 * Builds commands that start the program at ZORV_STAND_IN_COMMAND, with the name of the command to
 * imitate put before that command's own arguments.
 */
#include "support/platform/stand_in_command.h"

namespace zorv::test {

std::filesystem::path stand_in_command() {
    return platform::to_path(ZORV_STAND_IN_COMMAND);
}

platform::Command stand_in_command(std::string name, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), std::move(name));
    return {.program = platform::to_utf8(stand_in_command()), .arguments = std::move(arguments)};
}

} // namespace zorv::test
