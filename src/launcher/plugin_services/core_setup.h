#pragma once

#include "common/job.h"
#include "common/paths.h"
#include "common/update_depth.h"
#include "game/core.h"
#include "net/http.h"

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// A core for one operation, with the game versions and the kinds of Java that the `plugins` add. They must
/// outlive it.
game::Core setup_core(const Paths& paths, const plugin::PluginManager& plugins, const net::HttpClient& client,
                      UpdateDepth depth, const Job& job);

} // namespace zorv::launcher
