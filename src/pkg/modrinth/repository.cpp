#include "pkg/modrinth/repository.h"

#include "base/error.h"
#include "pkg/modrinth/client.h"
#include "pkg/modrinth/generate.h"

#include <fmt/format.h>

namespace zorv::pkg {
namespace {

namespace api = pkg::modrinth;

/// With the project's names: its dependencies are named by id, players name it by its slug.
std::pair<DeclarativePackage, std::vector<std::string>>
gen_from_modrinth_id(std::string_view id, const net::HttpClient& client, const std::stop_token& stop) {
    const auto project =
        with_context("Failed to get Modrinth project", [&] { return api::get_project(id, client, stop); });
    auto versions = with_context("Failed to get Modrinth project versions",
                                 [&] { return api::get_versions(project.versions, client, stop); });
    auto members = with_context("Failed to get project team members from Modrinth",
                                [&] { return api::get_members(id, client, stop); });
    return {gen_from_modrinth(project, std::move(versions), std::move(members)), {project.id, project.slug}};
}

} // namespace

ModrinthRepository::ModrinthRepository(net::HttpClient client)
    : PackageRepository{std::string{modrinth_repository_id}}, client_{std::move(client)} {}

std::optional<RepoQueryResult> ModrinthRepository::query(const std::string& package, const Job& job) {
    auto [generated, names] = with_context(fmt::format("Failed to generate Modrinth package '{}'", package),
                                           [&] { return gen_from_modrinth_id(package, client_, job.stop); });
    // Going through the text matters: it drops the empty list of loaders that resource packs and shaders
    // have, which would otherwise match no instance.
    return RepoQueryResult{.location = InlinePackage{generated.serialize()},
                           .content_type = PackageContentType::Declarative,
                           .aliases = std::move(names)};
}

std::optional<PackageSearchResults> ModrinthRepository::search(const PackageSearchParameters& parameters,
                                                               const Job& job) {
    const auto answer = api::search(parameters, client_, job.stop);
    PackageSearchResults found{.total_results = answer.total_hits};
    for (const auto& hit : answer.hits) {
        auto package = gen_from_search_hit(hit);
        found.results.push_back(
            PkgRequest{.id = hit.id, .repository = get_id(), .slug = package.meta.slug}.text());
        found.previews[found.results.back()] = {
            std::make_shared<PackageMetadata>(std::move(package.meta)),
            std::make_shared<PackageProperties>(std::move(package.properties))};
    }
    return found;
}

} // namespace zorv::pkg
