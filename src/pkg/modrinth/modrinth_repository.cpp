#include "pkg/modrinth/modrinth_repository.h"

#include "base/error.h"
#include "base/lists.h"
#include "base/parallel.h"
#include "base/text.h"
#include "pkg/modrinth/client.h"
#include "pkg/modrinth/generate.h"
#include "platform/mutex.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>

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

    /// Packages made ahead by a preload, by the name that they were asked for, until they are queried.
    std::map<std::string, Prepared> prepared ZORV_GUARDED_BY(mutex);
    /// Names that a bulk answer lacked: their own query says why, and no later preload asks for them again.
    std::set<std::string> lacking ZORV_GUARDED_BY(mutex);

    std::vector<std::string> not_prepared(const std::vector<std::string>& names) {
        const MutexLock lock{mutex};
        std::vector<std::string> left;
        for (const auto& name : names)
            if (!prepared.contains(name) && !lacking.contains(name))
                left.push_back(name);
        return left;
    }

    void add_prepared(std::map<std::string, Prepared> made, const std::set<std::string>& lacked) {
        const MutexLock lock{mutex};
        prepared.merge(made);
        lacking.insert(lacked.begin(), lacked.end());
    }

    std::optional<Prepared> take_prepared(const std::string& name) {
        const MutexLock lock{mutex};
        auto found = prepared.extract(name);
        return found ? std::optional{std::move(found.mapped())} : std::nullopt;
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

/// Looks up at once the versions that dependencies of all these versions name alone, unless known; gives the
/// failure of the look-up.
std::optional<Error> look_up_versions_named_alone(std::span<const std::vector<api::Version>* const> lists,
                                                  KnownVersions& known, const net::HttpClient& client,
                                                  const std::stop_token& stop) {
    std::set<std::string> unknown;
    for (const auto* versions : lists)
        for (const api::Version& version : *versions)
            for (const api::Dependency& dependency : version.dependencies)
                if (!dependency.project_id && dependency.version_id &&
                    !known.project_of(*dependency.version_id) && !known.is_missing(*dependency.version_id))
                    unknown.insert(*dependency.version_id);
    if (unknown.empty())
        return std::nullopt;
    return attempt([&] {
        known.learn_looked_up(
            unknown,
            api::get_versions(std::vector<std::string>(unknown.begin(), unknown.end()), client, stop));
    });
}

/// Modrinth may name a dependency by its version alone; its project is then that version's. A version whose
/// binding dependency cannot be found is left out, so that an old one does not cost the project its newer
/// versions; when none is left, that is the failure.
void name_projects_of_dependencies(std::string_view project, std::vector<api::Version>& versions,
                                   KnownVersions& known, const std::optional<Error>& failure) {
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
    auto* addons = document.find("addons");
    for (const auto& [id, addon] : package.addons) {
        auto* written = addons != nullptr ? addons->find(id) : nullptr;
        auto* versions = written != nullptr ? written->find("versions") : nullptr;
        auto* list = versions != nullptr ? versions->as<json::Array>() : nullptr;
        if (list == nullptr)
            continue;
        for (std::size_t i = 0; i < list->size() && i < addon.versions.size(); ++i)
            if (const auto& hashes = addon.versions[i].hashes; hashes.lacks_strong_digest() && hashes.sha1)
                (*list)[i].set("hashes", json::Object{{"sha1", *hashes.sha1}});
    }
    return json::to_pretty_text(document);
}

/// A package made from a project, with its names (its dependencies are named by id, players name it by its
/// slug) and what the player should hear of it.
struct Generated {
    DeclarativePackage package;
    std::vector<std::string> names;
    std::vector<std::string> warnings;
};

Generated generate(std::string_view asked, const api::Project& project, std::vector<api::Version> versions,
                   std::vector<api::Member> members, KnownVersions& known,
                   const std::optional<Error>& failure) {
    name_projects_of_dependencies(
        project.slug.empty() ? asked : std::string_view{project.slug}, versions, known, failure);
    Generated generated{.names = {project.id, project.slug}};
    generated.package =
        gen_from_modrinth(project, std::move(versions), std::move(members), &generated.warnings);
    return generated;
}

Generated gen_from_modrinth_id(std::string_view id, KnownVersions& known, const net::HttpClient& client,
                               const std::stop_token& stop) {
    const auto project =
        with_context("Failed to get Modrinth project", [&] { return api::get_project(id, client, stop); });
    std::vector<api::Version> versions;
    const auto to_ask = known.add_looked_up(project.versions, versions);
    auto asked = with_context("Failed to get Modrinth project versions",
                              [&] { return api::get_versions(to_ask, client, stop); });
    known.learn(asked);
    std::ranges::move(asked, std::back_inserter(versions));
    const std::vector<api::Version>* lists[] = {&versions};
    const auto failure = look_up_versions_named_alone(lists, known, client, stop);
    auto members = with_context("Failed to get project team members from Modrinth",
                                [&] { return api::get_members(id, client, stop); });
    return generate(id, project, std::move(versions), std::move(members), known, failure);
}

RepoQueryResult query_result(Generated generated) {
    return RepoQueryResult{.location = InlinePackage{package_text(generated.package)},
                           .content_type = PackageContentType::Declarative,
                           .aliases = std::move(generated.names)};
}

/// Modrinth finds a project by its id, or by its slug in any case, and answers with the slug as its author
/// wrote it. An id comes first: one project's slug may be another's id in small letters, and a bulk answer
/// holds both.
std::vector<api::Project>::const_iterator find_named(const std::vector<api::Project>& projects,
                                                     std::string_view name) {
    if (const auto by_id = std::ranges::find(projects, name, &api::Project::id); by_id != projects.end())
        return by_id;
    const auto lower = to_lower(name);
    return std::ranges::find_if(projects, [&](const api::Project& project) {
        return !project.slug.empty() && to_lower(project.slug) == lower;
    });
}

/// Makes the packages of all these projects with a few requests for each kind of document, rather than three
/// for each project. What cannot be had so is left to the project's own query, which says why: a name that
/// the answer lacks goes into `lacking`.
std::map<std::string, ModrinthRepository::Prepared>
prepare(const std::vector<std::string>& asked, KnownVersions& known, const net::HttpClient& client,
        const std::stop_token& stop, std::set<std::string>& lacking) {
    const auto projects = api::get_projects(asked, client, stop);

    std::vector<std::string> version_ids;
    std::vector<api::Version> versions;
    std::vector<std::string> teams;
    for (const api::Project& project : projects) {
        append(version_ids, known.add_looked_up(project.versions, versions));
        if (!project.team.empty())
            teams.push_back(project.team);
    }
    std::vector<api::Member> members;
    parallel_for({.count = 2,
                  .limit = 2,
                  .work =
                      [&](std::size_t index, const std::stop_token& item_stop) {
                          if (index == 0) {
                              auto found = api::get_versions(version_ids, client, item_stop);
                              known.learn(found);
                              std::ranges::move(found, std::back_inserter(versions));
                          } else {
                              members = api::get_teams(teams, client, item_stop);
                          }
                      }},
                 stop);

    std::map<std::string, std::vector<api::Version>> versions_by_project;
    for (api::Version& version : versions)
        versions_by_project[version.project_id].push_back(std::move(version));
    std::map<std::string, std::vector<api::Member>> members_by_team;
    for (api::Member& member : members)
        members_by_team[member.team_id].push_back(std::move(member));
    std::vector<const std::vector<api::Version>*> lists;
    lists.reserve(versions_by_project.size());
    for (const auto& [project, its_versions] : versions_by_project)
        lists.push_back(&its_versions);
    const auto failure = look_up_versions_named_alone(lists, known, client, stop);

    std::map<std::string, ModrinthRepository::Prepared> prepared;
    for (const std::string& name : asked) {
        const auto project = find_named(projects, name);
        if (project == projects.end()) {
            lacking.insert(name);
            continue;
        }
        // Without a team, the project's own members are asked for when it is queried.
        if (project->team.empty())
            continue;
        auto& entry = prepared[name];
        entry.failure = attempt([&] {
            auto generated = generate(name,
                                      *project,
                                      versions_by_project[project->id],
                                      members_by_team[project->team],
                                      known,
                                      failure);
            entry.warnings = std::move(generated.warnings);
            entry.result = query_result(std::move(generated));
        });
    }
    return prepared;
}

/// What all requests of one operation may wait for Modrinth's limit, in all: far more than an install that
/// keeps within it ever needs.
constexpr std::chrono::minutes most_waiting{5};

/// Says in the job's output, and so in the log, why the work stands still.
net::HttpClient reporting_to(const net::HttpClient& client, const Job& job) {
    return client.reporting_waits_unless_told(net::showing_waits(job.output));
}

} // namespace

ModrinthRepository::ModrinthRepository(net::HttpClient client)
    : PackageRepository{std::string{modrinth_repository_id}},
      client_{std::move(client)},
      known_versions_{std::make_shared<KnownVersions>()} {
    // One repository serves one operation, whose waits for the limit are bounded together.
    client_ = client_.retrying_hiccups().bounding_waits(most_waiting);
}

std::optional<RepoQueryResult> ModrinthRepository::query(const std::string& package, const Job& job) {
    const auto context = fmt::format("Failed to generate Modrinth package '{}'", package);
    if (auto prepared = known_versions_->take_prepared(package)) {
        if (prepared->failure)
            throw prepared->failure->under(context);
        for (const auto& warning : prepared->warnings)
            job.output.show(TextKind::Warning, warning);
        return std::move(prepared->result);
    }
    auto generated = with_context(context, [&] {
        return gen_from_modrinth_id(package, *known_versions_, reporting_to(client_, job), job.stop);
    });
    for (const auto& warning : generated.warnings)
        job.output.show(TextKind::Warning, warning);
    return query_result(std::move(generated));
}

PackageRepository::Preload ModrinthRepository::start_preload(const std::vector<std::string>& packages,
                                                             const Job& job) {
    // Done when waited for, so that the plugins' preloads, started first, run meanwhile.
    return [this, packages, &job] {
        const auto to_prepare = known_versions_->not_prepared(packages);
        if (to_prepare.empty())
            return;
        // A preload that fails costs only time: each query asks again, and says what is wrong.
        std::map<std::string, Prepared> prepared;
        std::set<std::string> lacking;
        if (const auto failure = attempt([&] {
                prepared =
                    prepare(to_prepare, *known_versions_, reporting_to(client_, job), job.stop, lacking);
            })) {
            if (failure->is_cancellation())
                throw *failure;
            job.output.display_debug(MessageContents::failure(TextKind::Warning, *failure));
        }
        known_versions_->add_prepared(std::move(prepared), lacking);
    };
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
