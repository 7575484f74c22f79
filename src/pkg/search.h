#pragma once

#include "common/job.h"
#include "common/package_search.h"
#include "pkg/registry.h"
#include "pkg/repo/search_results.h"

#include <string_view>

namespace zorv::pkg {

/// Whether searching this id means searching the core packages and every basic repository together.
bool names_all_listed_packages(std::string_view repository);

/// One window of one repository's matches. An id that no repository has finds nothing.
PackageSearchResults search_packages(PkgRegistry& registry, std::string_view repository,
                                     const PackageSearchParameters& parameters, const Job& job);

} // namespace zorv::pkg
