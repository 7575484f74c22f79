#pragma once

#include "common/job.h"
#include "common/package_search.h"
#include "common/pkg_request.h"
#include "pkg/registry.h"
#include "pkg/repo/search_results.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

struct FoundPackage {
    /// Always names its repository.
    PkgRequest request{};
    std::optional<PackageMetaAndProps> preview{};
    /// Decides its place on a page that several repositories share.
    std::uint64_t sort_key = 0;
};

/// A repository that a search of them all could not ask, and why.
struct UnansweredRepository {
    std::string repository{};
    std::string reason{};
};

struct PackageSearchPage {
    std::vector<FoundPackage> results{};
    /// How many results there are on all pages together.
    std::uint64_t total = 0;
    /// Those whose results the page lacks, in the order of the repositories.
    std::vector<UnansweredRepository> unanswered{};
};

/// What has been learned of one search, so that no result is fetched twice and none changes its page. It
/// starts afresh when the text, a filter or the repository changes. A plain value: a search that may overlap
/// another takes a copy.
struct PackageSearchCache {
    struct Matches {
        /// As first reported.
        std::optional<std::uint64_t> total{};
        /// By position among the repository's own matches.
        std::map<std::uint64_t, FoundPackage> results{};
    };

    /// Without `skip` and `count`.
    PackageSearchParameters parameters{};
    /// Nothing for a search of all repositories.
    std::optional<std::string> repository{};
    std::map<std::string, Matches> by_repository{};
};

// A page is the `count` results from position `skip` on. Pages may be visited in any order.

PackageSearchPage search_repository(PackageSearchCache& cache, const std::string& repository,
                                    const PackageSearchParameters& parameters, PkgRegistry& registry,
                                    const Job& job);

/// Asks the repositories at the same time and shares each page evenly among those that still have results.
/// One that fails is reported, and listed beside the page that the others make.
PackageSearchPage search_all_repositories(PackageSearchCache& cache,
                                          const PackageSearchParameters& parameters, PkgRegistry& registry,
                                          const Job& job);

} // namespace zorv::pkg
