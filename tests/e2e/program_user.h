#pragma once

#include "platform/process.h"
#include "support/launcher/playing_user.h"

namespace zorv::test {

struct Ended {
    int status = 0;
    std::string output;
    std::string error;
};

/// A program under way, with its output captured.
class Started {
public:
    explicit Started(const platform::Command& command);

    Ended wait();
    void kill() { child_.kill(); }

private:
    platform::Child child_;
};

/// A `PlayingUser` who starts the real program, on a machine without a display.
class ProgramUser : public PlayingUser {
public:
    /// Of the program in the build folder.
    ProgramUser();
    /// Of another copy of it, which is started in a folder of the profile's, so that it finds nothing of the
    /// build by its working folder either.
    explicit ProgramUser(fs::path program);

    platform::Command program(std::vector<std::string> arguments) const;
    static Ended run(const platform::Command& command) { return Started{command}.wait(); }

    /// `--launch main` and the further `options`.
    platform::Command launch_command(const std::vector<std::string>& options = {}) const;
    Ended launch(const std::vector<std::string>& options = {}) const { return run(launch_command(options)); }

    launcher::RunningInstances running();
    GameReport report_of(const launcher::RunningInstanceEntry& game, std::string_view line = "ready") const;
    /// Launches, and fails with the program's error unless a game has come of it.
    GameReport launch_game(const std::vector<std::string>& options = {});

    /// Makes `url` the repository "shop", until the next `configure`.
    void use_repository(const std::string& url) const;

private:
    fs::path program_;
    fs::path directory_;
    ScopedVariable no_x11_{"DISPLAY", std::nullopt};
    ScopedVariable no_wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedVariable no_offscreen_{"QT_QPA_PLATFORM", std::nullopt};
};

} // namespace zorv::test
