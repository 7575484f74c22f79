#include "pkg/modrinth/repository.h"

#include "base/error.h"
#include "pkg/modrinth/client.h"
#include "pkg/modrinth/generate.h"
#include "platform/mutex.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace zorv::pkg {

struct ModrinthRepository::KnownVersions {
    Mutex mutex;
    std::map<std::string, std::string> projects ZORV_GUARDED_BY(mutex);
    /// Looked up for a dependency, so that their project's own request need not ask for them again.
    std::map<std::string, modrinth::Version> looked_up ZORV_GUARDED_BY(mutex);
    /// Looked up and not had, which asking again would not change.
    std::set<std::string> missing ZORV_GUARDED_BY(mutex);

    void learn(const std::vector<modrinth::Version>& versions) {
        const MutexLock lock{mutex};
        for (const auto& version : versions)
            projects.emplace(version.id, version.project_id);
    }

    void learn_looked_up(const std::set<std::string>& asked, const std::vector<modrinth::Version>& found) {
        learn(found);
        const MutexLock lock{mutex};
        missing.insert(asked.begin(), asked.end());
        for (const auto& version : found) {
            missing.erase(version.id);
            looked_up.emplace(version.id, version);
        }
    }

    bool is_missing(const std::string& version) {
        const MutexLock lock{mutex};
        return missing.contains(version);
    }

    /// Adds to `versions` those of `ids` that are known, and gives the others, which are still to be asked.
    std::vector<std::string> add_looked_up(const std::vector<std::string>& ids,
                                           std::vector<modrinth::Version>& versions) {
        const MutexLock lock{mutex};
        std::vector<std::string> to_ask;
        for (const auto& id : ids)
            if (const auto found = looked_up.find(id); found != looked_up.end())
                versions.push_back(found->second);
            else
                to_ask.push_back(id);
        return to_ask;
    }

    std::optional<std::string> project_of(const std::string& version) {
        const MutexLock lock{mutex};
        const auto found = projects.find(version);
        return found == projects.end() ? std::nullopt : std::optional{found->second};
    }
};

namespace {

using KnownVersions = ModrinthRepository::KnownVersions;

namespace api = pkg::modrinth;

bool binds(api::DependencyType kind) {
    return kind == api::DependencyType::Required || kind == api::DependencyType::Embedded;
}

/// Modrinth may name a dependency by its version alone; its project is then that version's. A version whose
/// binding dependency cannot be found is left out, so that an old one does not cost the project its newer
/// versions; when none is left, that is the failure.
void find_projects_of_dependencies(std::string_view project, std::vector<api::Version>& versions,
                                   KnownVersions& known, const net::HttpClient& client,
                                   const std::stop_token& stop) {
    std::set<std::string> unknown;
    for (const api::Version& version : versions)
        for (const api::Dependency& dependency : version.dependencies)
            if (!dependency.project_id && dependency.version_id &&
                !known.project_of(*dependency.version_id) && !known.is_missing(*dependency.version_id))
                unknown.insert(*dependency.version_id);

    std::optional<Error> failure;
    if (!unknown.empty())
        failure = attempt([&] {
            known.learn_looked_up(
                unknown,
                api::get_versions(std::vector<std::string>(unknown.begin(), unknown.end()), client, stop));
        });
    std::optional<Error> first_missing;
    const auto lacks_dependency = [&](api::Version& version) {
        for (api::Dependency& dependency : version.dependencies) {
            if (dependency.project_id || !dependency.version_id)
                continue;
            if (auto found = known.project_of(*dependency.version_id)) {
                dependency.project_id = std::move(found);
                continue;
            }
            // What only recommends or rules out may go unknown; what must be installed may not.
            if (!binds(dependency.dependency_type))
                continue;
            const auto text = fmt::format("Modrinth project {}, version {}, requires the Modrinth version {}",
                                          project,
                                          version.version_number,
                                          *dependency.version_id);
            if (!first_missing)
                first_missing = failure ? failure->under(text + ", which could not be looked up")
                                        : Error{text + ", which Modrinth does not have"};
            return true;
        }
        return false;
    };
    std::erase_if(versions, lacks_dependency);
    if (versions.empty() && first_missing)
        throw *std::move(first_missing);
}

/// The text of the package. Going through it matters: it drops the empty list of loaders that resource
/// packs and shaders have, which would otherwise match no instance. But it also drops a file's digest when
/// that is only a SHA-1, which Modrinth gives alone for some files, so those are put back.
std::string package_text(const DeclarativePackage& package) {
    auto document = json::write(package);
    const auto addon = package.addons.find("addon");
    auto* addons = document.find("addons");
    auto* written = addons != nullptr ? addons->find("addon") : nullptr;
    auto* versions = written != nullptr ? written->find("versions") : nullptr;
    auto* list = versions != nullptr ? versions->as<json::Array>() : nullptr;
    if (addon == package.addons.end() || list == nullptr)
        return package.serialize();
    for (std::size_t i = 0; i < list->size() && i < addon->second.versions.size(); ++i)
        if (const auto& hashes = addon->second.versions[i].hashes;
            hashes.lacks_strong_digest() && hashes.sha1)
            (*list)[i].set("hashes", json::Object{{"sha1", *hashes.sha1}});
    return json::to_pretty_text(document);
}

/// With the project's names: its dependencies are named by id, players name it by its slug.
std::pair<DeclarativePackage, std::vector<std::string>> gen_from_modrinth_id(std::string_view id,
                                                                             KnownVersions& known,
                                                                             const net::HttpClient& client,
                                                                             const std::stop_token& stop) {
    const auto project =
        with_context("Failed to get Modrinth project", [&] { return api::get_project(id, client, stop); });
    std::vector<api::Version> versions;
    const auto to_ask = known.add_looked_up(project.versions, versions);
    auto asked = with_context("Failed to get Modrinth project versions",
                              [&] { return api::get_versions(to_ask, client, stop); });
    known.learn(asked);
    std::ranges::move(asked, std::back_inserter(versions));
    find_projects_of_dependencies(
        project.slug.empty() ? id : std::string_view{project.slug}, versions, known, client, stop);
    auto members = with_context("Failed to get project team members from Modrinth",
                                [&] { return api::get_members(id, client, stop); });
    return {gen_from_modrinth(project, std::move(versions), std::move(members)), {project.id, project.slug}};
}

/// Says in the job's output, and so in the log, why the work stands still.
net::HttpClient reporting_to(const net::HttpClient& client, const Job& job) {
    return client.reporting_waits([&output = job.output](const net::RateLimitWait& wait) {
        output.show(TextKind::Warning,
                    msg::WaitingForRateLimit,
                    ph::host = wait.host,
                    ph::seconds = wait.wait.count());
    });
}

} // namespace

ModrinthRepository::ModrinthRepository(net::HttpClient client)
    : PackageRepository{std::string{modrinth_repository_id}},
      client_{std::move(client)},
      known_versions_{std::make_shared<KnownVersions>()} {}

std::optional<RepoQueryResult> ModrinthRepository::query(const std::string& package, const Job& job) {
    auto [generated, names] =
        with_context(fmt::format("Failed to generate Modrinth package '{}'", package), [&] {
            return gen_from_modrinth_id(package, *known_versions_, reporting_to(client_, job), job.stop);
        });
    return RepoQueryResult{.location = InlinePackage{package_text(generated)},
                           .content_type = PackageContentType::Declarative,
                           .aliases = std::move(names)};
}

std::optional<PackageSearchResults> ModrinthRepository::search(const PackageSearchParameters& parameters,
                                                               const Job& job) {
    const auto answer = api::search(parameters, reporting_to(client_, job), job.stop);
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

RepoMetadata ModrinthRepository::metadata(const Job& /*job*/) {
    using enum PackageType;
    return {.name = "Modrinth",
            .description = "Mods, plugins, resource packs and datapacks from Modrinth",
            .package_types = {Mod, Plugin, ResourcePack, Datapack, Shader, Modpack}};
}

} // namespace zorv::pkg
