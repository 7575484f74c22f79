#pragma once

#include "base/error.h"
#include "net/http.h"
#include "pkg/repo/package_repository.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

/// Modrinth's projects, made into declarative packages as they are asked for.
class ModrinthRepository final : public PackageRepository {
public:
    explicit ModrinthRepository(net::HttpClient client);

    /// Takes a project's id or its slug. One that does not exist is a failure like any other.
    std::optional<RepoQueryResult> query(const std::string& package, const Job& job) override;
    std::optional<PackageSearchResults> search(const PackageSearchParameters& parameters,
                                               const Job& job) override;
    RepoMetadata metadata(const Job& job) override;
    /// Gets all the projects' documents in bulk, so that their queries need ask nothing more.
    Preload start_preload(const std::vector<std::string>& packages, const Job& job) override;

    /// A package that a preload made, or why it could not.
    struct Prepared {
        std::optional<RepoQueryResult> result;
        std::optional<Error> failure;
        std::vector<std::string> warnings;
    };

    /// The projects of the versions that have been seen, and the versions looked up for a dependency named by
    /// its version alone, so that no version is asked for twice.
    struct KnownVersions;

private:
    net::HttpClient client_;
    std::shared_ptr<KnownVersions> known_versions_;
};

} // namespace zorv::pkg
