#pragma once

#include "net/http.h"
#include "pkg/repo/repository.h"

namespace zorv::pkg {

/// Modrinth's projects, made into declarative packages as they are asked for.
class ModrinthRepository final : public PackageRepository {
public:
    explicit ModrinthRepository(net::HttpClient client);

    /// Takes a project's id or its slug. One that does not exist is a failure like any other.
    std::optional<RepoQueryResult> query(const std::string& package, const Job& job) override;
    std::optional<PackageSearchResults> search(const PackageSearchParameters& parameters,
                                               const Job& job) override;

private:
    net::HttpClient client_;
};

} // namespace zorv::pkg
