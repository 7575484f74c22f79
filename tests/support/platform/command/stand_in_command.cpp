// The small POSIX commands that tests start, built for the system under test;
// support/platform/stand_in_command.h says what each does.

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/process.h"

#include <cstdio>
#include <string>

namespace {

using namespace zorv::platform;

int env(std::vector<std::string> arguments) {
    Command command;
    auto argument = arguments.begin();
    // Leading `NAME=value` arguments become the environment, split at the first equals sign:
    // `A=b=c` sets `A` to `b=c`. The first argument without a name before an equals sign is the
    // program, and later ones are left to it even if they look like assignments.
    for (; argument != arguments.end(); ++argument) {
        const auto equals = argument->find('=');
        if (equals == std::string::npos || equals == 0)
            break;
        command.environment[argument->substr(0, equals)] = argument->substr(equals + 1);
    }
    if (argument == arguments.end()) {
        write_standard_error("env: no program to run\n");
        return 2;
    }
    command.program = *argument;
    command.arguments.assign(argument + 1, arguments.end());
    return Child::spawn(command).wait();
}

int cat() {
    char buffer[4096];
    // The size goes along with the buffer, so null bytes pass through and a short last block is
    // written without stale bytes.
    for (std::size_t size; (size = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        write_standard_output({buffer, size});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    prepare_console();
    auto arguments = program_arguments(argc, argv);
    // No arguments give an empty name, which matches no command and ends in status 2.
    const auto name = arguments.empty() ? std::string{} : arguments.front();
    if (name == "env")
        return env({arguments.begin() + 1, arguments.end()});
    if (name == "cat")
        return cat();
    write_standard_error("No such command: " + name + "\n");
    return 2;
}
