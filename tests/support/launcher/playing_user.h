#pragma once

#include "launcher/lifecycle/launch_instance.h"
#include "launcher/lifecycle/update.h"
#include "plugin/manager.h"
#include "support/auth/stand_in_microsoft.h"
#include "support/game/game_services.h"
#include "support/game/stand_in_game.h"

#include <string_view>

namespace zorv::test {

/// A user with the signed-in account "me" and the instance "main". Each operation loads the plugins and the
/// configuration anew, as a new run of the launcher would.
struct PlayingUser : GameServices {
    PlayingUser();
    PlayingUser(const PlayingUser&) = delete;
    PlayingUser& operator=(const PlayingUser&) = delete;
    /// Ends the games that its tests left running.
    ~PlayingUser();

    /// Makes "main" a client of the new version on Adoptium's Java, with the keys of this JSON object on top,
    /// and gives the configuration file the keys of `file` too, such as its templates.
    void configure(std::string_view settings = "{}", std::string_view file = "{}") const;

    void update(UpdateDepth depth, launcher::UpdateStages stages = {});
    launcher::InstanceHandle play(const launcher::LaunchSettings& settings = {});

    /// What the game has printed by the time it prints `line`.
    static GameReport report_of(const launcher::InstanceHandle& game, std::string_view line = "ready");
    /// Types a line into the game's console.
    void type(const launcher::RunningInstanceEntry& game, std::string_view line) const;
    launcher::GameEnd follow(launcher::InstanceHandle game, const std::stop_token& stop = {});

    fs::path game_dir() const { return paths().data / "instances" / "main" / ".minecraft"; }

    StandInMicrosoft microsoft{web};
    plugin::PluginManager plugins{paths()};
};

} // namespace zorv::test
