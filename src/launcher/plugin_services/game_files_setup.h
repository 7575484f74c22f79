#pragma once

#include "common/job.h"
#include "common/paths.h"
#include "common/update_depth.h"
#include "game/game_files.h"
#include "net/http.h"

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// The game files for one operation, with the game versions and the kinds of Java that the `plugins` add.
/// They must outlive it.
game::GameFiles setup_game_files(const Paths& paths, const plugin::PluginManager& plugins,
                                 const net::HttpClient& client, UpdateDepth depth, const Job& job);

} // namespace zorv::launcher
