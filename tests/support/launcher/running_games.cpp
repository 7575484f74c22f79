#include "support/launcher/running_games.h"

#include "launcher/instances/running.h"
#include "platform/process_table.h"

#include <gtest/gtest.h>

namespace zorv::test {

void end_games_left(const Paths& paths, LauncherOutput& output) {
    try {
        // A plugin may name the test program itself as its game.
        for (const auto& game : launcher::open_running_instances(paths, output))
            if (game.pid != platform::current_process_id())
                launcher::kill_running_instance(game, paths, output);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "A game of the test may still run: " << error.what();
    }
}

} // namespace zorv::test
