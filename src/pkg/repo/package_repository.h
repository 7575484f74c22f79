#pragma once

#include "common/job.h"
#include "pkg/package.h"
#include "pkg/repo/index.h"
#include "pkg/repo/search_results.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

/// What a repository answers about a package that it has.
struct RepoQueryResult {
    PackageLocation location{};
    PackageContentType content_type = PackageContentType::Script;
    PackageFlags flags{};
    /// The ids by which the repository also knows the package, such as a project's id beside its slug, the
    /// one that stays the same first. A request by any of them gets the same package.
    std::vector<std::string> aliases{};
};

/// A source of packages. Any number of threads may use one at once.
class PackageRepository {
public:
    /// Waits until a preload has finished, and throws if it failed. Dropping it abandons the preload.
    using Preload = std::function<void()>;

    explicit PackageRepository(std::string id) : id_{std::move(id)} {}
    PackageRepository(const PackageRepository&) = delete;
    PackageRepository& operator=(const PackageRepository&) = delete;
    virtual ~PackageRepository() = default;

    /// What a request names before its ':'.
    const std::string& get_id() const { return id_; }

    /// How the repository presents itself to the player: its name, description, colours and kinds of package.
    /// Empty for one that says nothing of itself.
    virtual RepoMetadata metadata(const Job& /*job*/) { return {}; }

    /// Nothing when the repository does not have the package.
    virtual std::optional<RepoQueryResult> query(const std::string& package, const Job& job) = 0;

    /// The ids of all its packages, if it is a repository that can tell.
    virtual std::vector<std::string> list(const Job& /*job*/) { return {}; }

    /// Nothing when the repository has no search of its own, so that its `list` is to be searched.
    virtual std::optional<PackageSearchResults> search(const PackageSearchParameters& /*parameters*/,
                                                       const Job& /*job*/) {
        return std::nullopt;
    }

    /// Whether a plugin serves it. Such a repository is told only of the packages of a batch that no other
    /// has.
    virtual bool is_custom() const { return false; }

    /// Starts getting ready for queries of `packages`, which an earlier repository may have too. Empty when
    /// there is nothing to wait for.
    virtual Preload start_preload(const std::vector<std::string>& /*packages*/, const Job& /*job*/) {
        return {};
    }

private:
    std::string id_;
};

/// Repositories in the order in which they are asked.
using RepositoryList = std::vector<std::shared_ptr<PackageRepository>>;

} // namespace zorv::pkg
