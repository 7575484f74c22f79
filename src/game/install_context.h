#pragma once

#include "common/paths.h"
#include "game/update_manager.h"
#include "net/http.h"

namespace zorv::game {

/// What every step that puts game or Java files on disk works with.
struct InstallContext {
    const Paths& paths;
    const net::HttpClient& client;
    const platform::System& system;
    UpdateManager updates;
};

} // namespace zorv::game
