#pragma once

#include "game/launchable_instance.h"
#include "platform/process.h"

#include <optional>
#include <string>

namespace zorv::game {

/// What the game is told of the account. An argument that needs something unknown is left empty.
struct Player {
    std::string user_type;
    std::optional<std::string> name;
    std::optional<std::string> uuid;
    std::optional<std::string> access_token;
    std::optional<std::string> xuid;
};

/// The whole command that starts the game, wrappers included.
platform::Command build_launch_command(const LaunchableInstance& instance, const Player& player,
                                       const Paths& paths, const platform::System& system,
                                       LauncherOutput& output);

} // namespace zorv::game
