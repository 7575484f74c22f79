#pragma once

#include "base/error.h"
#include "common/job.h"
#include "common/pkg_request.h"
#include "pkg/package.h"
#include "pkg/repo/package_repository.h"
#include "platform/mutex.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zorv::pkg {

/// The one place where packages are obtained. Any number of threads may use it at once.
class PkgRegistry {
public:
    /// Of several repositories with one id, the first stays.
    explicit PkgRegistry(RepositoryList repositories);

    const RepositoryList& repositories() const { return repositories_; }
    /// Null when no repository has this id.
    PackageRepository* find_repository(std::string_view id) const;

    /// The package from the first repository that has it; later requests for it get the same object. A
    /// repository that fails is reported and passed over.
    std::shared_ptr<const Package> get(const PkgRequest& request, const Job& job);

    /// Every request that gets the same package as `request`, the one that names it for good first: the
    /// repository's own names for it, and `request`. Only `request` while the registry does not hold the
    /// package, since asking again for one that no repository has would cost a query of each.
    std::vector<PkgRequest> names_of(const PkgRequest& request);

    /// Makes later calls of `get` for these requests cheap. Fails only when a plugin does.
    void preload_packages(std::span<const PkgRequest> requests, const Job& job);

    /// The request with the slug and the content versions that a declarative package gives itself. For any
    /// other package, or one that cannot be had, the request as it is.
    PkgRequest get_declarative_request(const PkgRequest& request, const Job& job);

private:
    enum class Ask { Everyone, AllButPlugins };

    std::shared_ptr<const Package> find_package(const PkgRequest& request, Ask ask, const Job& job);
    void start_and_wait_for_preloads(const std::set<PkgRequest>& missing, bool of_plugins, const Job& job);
    struct Answer {
        RepoQueryResult result;
        const PackageRepository* repository;
    };
    std::optional<Answer> query_repositories(const PkgRequest& request, Ask ask, const Job& job);

    RepositoryList repositories_;

    Mutex mutex_;
    std::unordered_map<PkgRequest, std::shared_ptr<const Package>> packages_ ZORV_GUARDED_BY(mutex_);
    /// Of each held package, by each of its names.
    std::unordered_map<PkgRequest, std::shared_ptr<const std::vector<PkgRequest>>>
        names_ ZORV_GUARDED_BY(mutex_);
    /// The first failure of a repository that may have had the package, which says more than that it does not
    /// exist.
    std::optional<Error> failure_for(const PkgRequest& request);

    /// By repository, the ids that it failed or had nothing for, with the failure: they are not asked for
    /// again.
    std::map<std::pair<std::string, std::string>, std::optional<Error>> unanswered_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::pkg
