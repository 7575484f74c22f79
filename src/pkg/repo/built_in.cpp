/*
 * Puts together the list of repositories in the order in which they are asked. The core
 * repository, defined here, answers straight from the table of core packages and has no index to
 * load; the configured ones become basic repositories that share the given paths and client.
 */
#include "pkg/repo/built_in.h"

#include "base/text.h"
#include "common/launcher_version.h"
#include "pkg/core_packages.h"
#include "pkg/modrinth/modrinth_repository.h"
#include "pkg/repo/basic.h"

namespace zorv::pkg {
namespace {

class CoreRepository final : public PackageRepository {
public:
    CoreRepository() : PackageRepository{"core"} {}

    std::optional<RepoQueryResult> query(const std::string& package, const Job& /*job*/) override {
        // The location is only a marker that the package is built in. Flags and aliases keep their
        // empty defaults.
        if (const CorePackage* found = find_core_package(package))
            return RepoQueryResult{BuiltInPackage{}, found->content_type};
        return std::nullopt;
    }

    std::vector<std::string> list(const Job& /*job*/) override {
        std::vector<std::string> ids;
        for (const CorePackage& package : list_core_packages())
            ids.emplace_back(package.id);
        return ids;
    }

    RepoMetadata metadata(const Job& job) override {
        return {.name = job.output.text(msg::CoreRepoName),
                .description = job.output.text(msg::CoreRepoDescription),
                .zorv_version = std::string{launcher_version}};
    }
};

} // namespace

RepositoryList default_package_repositories(const Paths& paths, const net::HttpClient& client,
                                            const ZorvRuntimeConfig& settings) {
    RepositoryList repositories{std::make_shared<CoreRepository>(),
                                std::make_shared<ModrinthRepository>(client)};
    // An entry whose id or url is blank, such as "  ", is left out like a disabled one. Trimming
    // serves only this test: the values are handed on as written.
    for (const auto& [id, url, enabled] : settings.repositories)
        if (enabled && !trim(id).empty() && !trim(url).empty())
            repositories.push_back(
                std::make_shared<BasicPackageRepository>(id, RemoteRepo{url}, paths, client));
    return repositories;
}

} // namespace zorv::pkg
