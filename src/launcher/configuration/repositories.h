#pragma once

#include "common/job.h"
#include "common/paths.h"
#include "config/written_config.h"
#include "net/http.h"
#include "pkg/repo/package_repository.h"

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// All package repositories in the order in which they are asked: the player's preferred ones, the plugins'
/// preferred ones, the built-in ones, the plugins' others, the player's backups. A bad entry is reported and
/// left out.
pkg::RepositoryList list_repositories(const config::RepositoriesDeser& configured, const Paths& paths,
                                      const plugin::PluginManager& plugins, const net::HttpClient& client,
                                      const Job& job);

} // namespace zorv::launcher
