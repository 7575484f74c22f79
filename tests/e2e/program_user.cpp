/*
 * Starts the real program as a child process, gathers its two output streams on two reader
 * threads, and drives launches and the games that come of them. A launch has led to a game once
 * the list of running instances has grown; that entry is then stored beside the child that follows
 * it. These pairs stay in launch order, so quitting takes the last one, types into its console and
 * waits for its child. The captured text is handed out only after both reader threads have been
 * joined.
 */
#include "e2e/program_user.h"

#include "base/error.h"
#include "base/lists.h"
#include "launcher/configuration/config_file.h"

#include "support/platform/eventually.h"
#include "support/platform/patience.h"

#include <gtest/gtest.h>

#include <array>

namespace zorv::test {

using platform::Stream;

// The reader threads run from the moment they are built and use the child, the mutex, the texts
// and the flag. Those members must therefore stay declared before the threads, which also has the
// threads joined before the rest is destroyed.
Started::Started(const platform::Command& command)
    : child_{platform::Child::spawn(command, {Stream::Null, Stream::Pipe, Stream::Pipe})},
      output_reader_{[this](const std::stop_token& stop) {
          read(child_.output(), ended_.output, stop);
          output_ended_ = true;
      }},
      error_reader_{[this](const std::stop_token& stop) { read(child_.error(), ended_.error, stop); }} {}

// Both threads are asked before either is joined, so that they wind down side by side. The
// members' own destructors do the joining.
Started::~Started() {
    output_reader_.request_stop();
    error_reader_.request_stop();
}

void Started::read(platform::Pipe& pipe, std::string& into, const std::stop_token& stop) {
    std::array<char, 4096> buffer{};
    try {
        // A count of zero ends the loop. The read itself is made without the lock, so a stream
        // that waits for bytes does not hold up the other.
        while (const auto count = pipe.read(buffer, stop)) {
            const std::scoped_lock lock{mutex_};
            into.append(buffer.data(), count);
        }
    } catch (const std::system_error&) {
        // Stopped, or the pipe has gone.
    }
}

Ended Started::wait() {
    const auto status = exit_code_of(child_, "the program to end");
    // The output can outlast the program, since whatever it started may hold the same stream. This
    // bounded wait comes before the join, which has no time limit of its own.
    if (!eventually([this] { return output_ended_.load(); }))
        give_up("the program's output to end");
    output_reader_.join();
    // This stream has no end while a game runs, which inherits it.
    error_reader_.request_stop();
    error_reader_.join();
    std::array<char, 4096> buffer{};
    // The stopped reader may have left bytes in the pipe. They are taken here without waiting for
    // more; no value and a count of zero both end the loop. No lock is needed, as both threads
    // have been joined.
    while (const auto count = child_.error().read_for(buffer, {}).value_or(0))
        ended_.error.append(buffer.data(), count);
    ended_.status = status;
    return ended_;
}

ProgramUser::ProgramUser() : program_{to_path(ZORV_PROGRAM)} {}

ProgramUser::ProgramUser(fs::path program) : program_{std::move(program)}, directory_{profile.root()} {}

ProgramUser::~ProgramUser() {
    // On Windows a game ends only with the test program, which runs all of its tests.
    try {
        end_games();
    } catch (const std::exception& error) {
        // An exception that left a destructor would end the whole test program, so it becomes a
        // failure of this test instead.
        ADD_FAILURE() << "A game of the test still runs: " << error.what();
    }
}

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
    // Games may be running already, so success is counted from here: with two before, there must
    // be exactly three after.
    const auto before = running().size();
    auto program = std::make_unique<Started>(launch_command(options));
    launcher::RunningInstances games;
    const bool settled = eventually([&] {
        // Looked at before the games, so that a program that ended after writing its game's entry is not
        // taken for one that wrote none.
        const bool ended = program->has_ended();
        games = running();
        return games.size() > before || ended;
    });
    if (!settled || games.size() != before + 1) {
        // Killed first, because the wait would otherwise be for a program that may still be
        // following a game.
        program->kill();
        const auto ended = program->wait();
        fail("The launch ended with status {} and {} games: {}", ended.status, games.size(), ended.error);
    }
    // Stored before the report is awaited, so the follower outlives this call. The reference holds
    // until the vector next changes.
    const auto& game = followers_.emplace_back(std::move(program), games.back()).second;
    try {
        return report_of(game);
    } catch (...) {
        // A failed test ends what it started before it tidies its folders.
        end_games();
        throw;
    }
}

void ProgramUser::end_games() {
    for (const auto& game : running()) {
        launcher::kill_running_instance(game, paths(), output);
        if (!eventually([&] { return !game.is_alive(); }))
            give_up("a killed game to end");
    }
}

Ended ProgramUser::quit_game(std::string_view line) {
    if (followers_.empty())
        fail("No game has been launched");
    // Moved out and removed before anything can fail, so a follower is never used for a second
    // quit.
    auto [program, game] = std::move(followers_.back());
    followers_.pop_back();
    type(game, line);
    return program->wait();
}

GameReport ProgramUser::launch_to_end(const std::vector<std::string>& options) const {
    const auto ended = launch(options);
    if (ended.status != 0)
        fail("The launch ended with status {}: {}", ended.status, ended.error);
    return {ended.output};
}

void ProgramUser::use_repository(const std::string& url) const {
    launcher::edit_config_file(paths(), [&](config::ConfigDeser& config) {
        // This assigns the whole list, so whatever was preferred before is gone.
        config.preferences.repositories.preferred = {{.id = "shop", .url = url}};
    });
}

} // namespace zorv::test
