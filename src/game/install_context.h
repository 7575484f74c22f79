#pragma once

#include "common/paths.h"
#include "game/update_manager.h"
#include "net/download.h"
#include "net/http.h"

#include <memory>

namespace zorv::game {

/// What every step that puts game or Java files on disk works with.
struct InstallContext {
    const Paths& paths;
    /// Shows each wait that its requests take to the operation's output, and bounds what its downloads write
    /// before their files are checked.
    net::HttpClient client;
    const platform::System& system;
    UpdateManager updates;
};

} // namespace zorv::game
