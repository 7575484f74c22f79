#pragma once

#include "platform/process.h"
#include "support/launcher/playing_user.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace zorv::test {

struct Ended {
    int status = 0;
    std::string output;
    std::string error;
};

/// A program under way, with its output captured as it comes, so that it never waits for a full pipe.
class Started {
public:
    explicit Started(const platform::Command& command);
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    Ended wait();
    bool has_ended() { return child_.try_wait().has_value(); }
    /// Whether every program that holds its standard output, such as one that it started, has ended or let
    /// go.
    bool has_let_go() const { return output_ended_; }
    void kill() { child_.kill(); }

private:
    void read(platform::Pipe& pipe, std::string& into, const std::stop_token& stop);

    platform::Child child_;
    std::mutex mutex_;
    Ended ended_;
    std::atomic<bool> output_ended_ = false;
    std::jthread output_reader_;
    std::jthread error_reader_;
};

/// A `PlayingUser` who starts the real program, on a machine without a display.
class ProgramUser : public PlayingUser {
public:
    /// Of the program in the build folder.
    ProgramUser();
    /// Of another copy of it, which is started in a folder of the profile's, so that it finds nothing of the
    /// build by its working folder either.
    explicit ProgramUser(fs::path program);
    /// Ends the games that still run, which would hold their folders and programs after the test.
    ~ProgramUser();
    ProgramUser(const ProgramUser&) = delete;
    ProgramUser& operator=(const ProgramUser&) = delete;

    platform::Command program(std::vector<std::string> arguments) const;
    static Ended run(const platform::Command& command) { return Started{command}.wait(); }

    /// `--launch main` and the further `options`.
    platform::Command launch_command(const std::vector<std::string>& options = {}) const;
    Ended launch(const std::vector<std::string>& options = {}) const { return run(launch_command(options)); }

    launcher::RunningInstances running();
    GameReport report_of(const launcher::RunningInstanceEntry& game, std::string_view line = "ready") const;
    /// Launches, and fails with the program's error unless a game has come of it. The program goes on
    /// following the game, until `quit_game` or the end of the test.
    GameReport launch_game(const std::vector<std::string>& options = {});
    /// Kills every game of the profile that still runs, and waits until each has ended.
    void end_games();
    /// Types `line` into the last launched game's console and waits for its program to end.
    Ended quit_game(std::string_view line = "exit");
    /// Launches a game that ends by itself, and fails unless that went well. The report is of the game's
    /// output, which the program passes on.
    GameReport launch_to_end(const std::vector<std::string>& options = {}) const;

    /// Makes `url` the repository "shop", until the next `configure`.
    void use_repository(const std::string& url) const;

private:
    fs::path program_;
    fs::path directory_;
    /// Of `launch_game`, in order, each with its game.
    std::vector<std::pair<std::unique_ptr<Started>, launcher::RunningInstanceEntry>> followers_;
    ScopedVariable no_x11_{"DISPLAY", std::nullopt};
    ScopedVariable no_wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedVariable no_offscreen_{"QT_QPA_PLATFORM", std::nullopt};
};

} // namespace zorv::test
