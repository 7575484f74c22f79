#pragma once

#include "auth/sign_in_prompts.h"
#include "common/paths.h"
#include "config/language.h"
#include "game/game_files.h"
#include "launcher/packages/prompts.h"
#include "net/http.h"

namespace zorv::pkg {
class PkgRegistry;
}

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// What an update or a launch borrows from its caller.
struct UpdateServices {
    pkg::PkgRegistry& packages;
    const plugin::PluginManager& plugins;
    /// The one that packages are evaluated for.
    config::Language language;
    const Paths& paths;
    const net::HttpClient& client;
    game::GameFiles& game_files;
    auth::SignInPrompts& sign_in;
    PackagePrompts& package_prompts;
};

} // namespace zorv::launcher
