#pragma once

#include "common/paths.h"
#include "launcher/packages/prompts.h"
#include "net/http.h"

namespace zorv::pkg {
class PkgRegistry;
}

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// What installing packages and modpacks borrows from its caller.
struct PackageServices {
    pkg::PkgRegistry& registry;
    const plugin::PluginManager& plugins;
    const Paths& paths;
    const net::HttpClient& client;
    PackagePrompts& prompts;
};

} // namespace zorv::launcher
