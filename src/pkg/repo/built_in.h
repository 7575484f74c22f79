#pragma once

#include "common/paths.h"
#include "common/runtime_config.h"
#include "net/http.h"
#include "pkg/repo/package_repository.h"

namespace zorv::pkg {

/// The core packages, Modrinth, and then the repositories that the distributor has enabled.
RepositoryList default_package_repositories(const Paths& paths, const net::HttpClient& client,
                                            const ZorvRuntimeConfig& settings = runtime_config());

} // namespace zorv::pkg
