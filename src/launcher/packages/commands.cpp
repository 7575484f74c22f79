/*
 * Runs a package's commands in order and waits for each; the first that cannot be started, or that
 * returns anything but 0, throws and keeps the rest from running.
 */
#include "launcher/packages/commands.h"

#include "base/error.h"
#include "platform/process.h"

namespace zorv::launcher {
namespace {

void run_command(const std::vector<std::string>& words, const std::stop_token& stop) {
    // Without this check, `front` and `begin() + 1` would be undefined on an empty list. The words
    // `git`, `pull` run `git` with the one argument `pull`.
    if (words.empty())
        throw Error{"Command should contain at least the program"};
    const platform::Command command{.program = words.front(), .arguments = {words.begin() + 1, words.end()}};
    auto child = with_context("Failed to spawn command " + command.program,
                              [&] { return platform::Child::spawn(command); });
    if (child.wait(stop) != 0)
        fail("Command {} returned a non-zero exit code", command.program);
}

} // namespace

void run_package_commands(std::span<const std::vector<std::string>> commands, const Job& job) {
    if (commands.empty())
        return;
    job.output.show(TextKind::StartProcess, msg::StartRunningCommands);
    for (const auto& command : commands)
        with_context("Failed to run package commands", [&] { run_command(command, job.stop); });
    job.output.show(TextKind::Success, msg::FinishRunningCommands);
}

} // namespace zorv::launcher
