#include "e2e/program_user.h"

#include "base/error.h"
#include "base/lists.h"
#include "launcher/config_file.h"

#include <array>

namespace zorv::test {

using platform::Stream;

Started::Started(const platform::Command& command)
    : child_{platform::Child::spawn(command, {Stream::Null, Stream::Pipe, Stream::Pipe})} {}

Ended Started::wait() {
    Ended ended{.output = child_.output().read_to_end()};
    ended.status = child_.wait();
    // This stream has no end while a game runs, which inherits it.
    std::array<char, 4096> buffer{};
    while (const auto count = child_.error().read_for(buffer, {}).value_or(0))
        ended.error.append(buffer.data(), count);
    return ended;
}

ProgramUser::ProgramUser() : program_{to_path(ZORV_PROGRAM)} {}

ProgramUser::ProgramUser(fs::path program) : program_{std::move(program)}, directory_{profile.root()} {}

platform::Command ProgramUser::program(std::vector<std::string> arguments) const {
    return {.program = to_utf8(program_), .arguments = std::move(arguments), .directory = directory_};
}

platform::Command ProgramUser::launch_command(const std::vector<std::string>& options) const {
    auto command = program({"--launch", "main"});
    append(command.arguments, options);
    return command;
}

launcher::RunningInstances ProgramUser::running() {
    return launcher::open_running_instances(paths(), output);
}

GameReport ProgramUser::report_of(const launcher::RunningInstanceEntry& game, std::string_view line) const {
    return GameReport::await(paths().stdio / to_path(game.stdout_file.value()), line);
}

GameReport ProgramUser::launch_game(const std::vector<std::string>& options) {
    const auto before = running().size();
    const auto ended = launch(options);
    const auto games = running();
    if (ended.status != 0 || games.size() != before + 1)
        fail("The launch ended with status {} and {} games: {}", ended.status, games.size(), ended.error);
    return report_of(games.back());
}

void ProgramUser::use_repository(const std::string& url) const {
    launcher::edit_config_file(paths(), [&](config::ConfigDeser& config) {
        config.preferences.repositories.preferred = {{.id = "shop", .url = url}};
    });
}

} // namespace zorv::test
