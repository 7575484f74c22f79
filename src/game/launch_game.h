#pragma once

#include "game/launchable_instance.h"
#include "game/stdio_files.h"
#include "platform/process.h"

namespace zorv::auth {
class AccountManager;
class SignInPrompts;
} // namespace zorv::auth

namespace zorv::game {

/// A game that we started. It runs on when this is dropped, and when the launcher ends.
struct GameProcess {
    platform::Child child;
    /// The game reads from the `platform::InputPipe` of the input file, not from that file.
    StdioFiles stdio;
};

/// Signs the chosen account in and starts the game. Nothing can fail once the game has started.
GameProcess launch_game(const GameFiles& game_files, const LaunchableInstance& instance,
                        auth::AccountManager& accounts, bool offline, auth::SignInPrompts& prompts,
                        const Job& job);

} // namespace zorv::game
