#include "support/pkg/stand_in_modrinth.h"

#include "base/digest.h"
#include "base/json/form.h"
#include "base/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace zorv::test {
namespace {

using json::Array;
using json::Object;
using json::Value;
using Texts = std::vector<std::string>;

std::string version_id(const ModrinthProject& project, std::size_t index) {
    return fmt::format("{}v{}", project.id, index + 1);
}

std::string file_name(const ModrinthProject& project, const ModrinthVersion& version) {
    const bool is_jar = project.type == "mod" || project.type == "plugin";
    return fmt::format("{}-{}.{}",
                       project.slug,
                       version.number,
                       is_jar                      ? "jar"
                       : project.type == "modpack" ? "mrpack"
                                                   : "zip");
}

std::string file_url(const ModrinthProject& project, std::size_t index) {
    return fmt::format(
        "https://cdn.modrinth.com/data/{}/versions/{}", project.id, version_id(project, index));
}

std::string file_contents(const ModrinthProject& project, const ModrinthVersion& version) {
    return version.contents.value_or(file_name(project, version));
}

std::set<std::string> of_all_versions(const ModrinthProject& project, Texts ModrinthVersion::*list) {
    std::set<std::string> all;
    for (const ModrinthVersion& version : project.versions)
        all.insert((version.*list).begin(), (version.*list).end());
    return all;
}

/// Modrinth counts loaders among a hit's categories.
std::set<std::string> search_categories(const ModrinthProject& project) {
    auto categories = of_all_versions(project, &ModrinthVersion::loaders);
    categories.insert(project.categories.begin(), project.categories.end());
    return categories;
}

Value version_document(const ModrinthProject& project, std::size_t index) {
    const ModrinthVersion& version = project.versions[index];
    Array dependencies;
    for (const auto& [project_id, type, pinned] : version.dependencies)
        dependencies.emplace_back(Object{
            {"project_id", project_id}, {"version_id", json::write(pinned)}, {"dependency_type", type}});
    const Value file = Object{
        {"url", file_url(project, index)},
        {"filename", file_name(project, version)},
        {"primary", true},
        {"hashes", Object{{"sha512", hex_digest(DigestKind::Sha512, file_contents(project, version))}}}};
    return Object{{"id", version_id(project, index)},
                  {"project_id", project.id},
                  {"name", version.number},
                  {"version_number", version.number},
                  {"version_type", version.type},
                  {"loaders", json::write(version.loaders)},
                  {"files", Array{file}},
                  {"game_versions", json::write(version.game_versions)},
                  {"dependencies", dependencies},
                  {"featured", false},
                  {"date_published", fmt::format("2024-01-01T00:00:00.{:06}Z", index)}};
}

Value shared_fields(const ModrinthProject& project) {
    return Object{{"slug", project.slug},
                  {"project_type", project.type},
                  {"title", project.title},
                  {"description", project.description},
                  {"icon_url", json::write(project.icon_url)},
                  {"gallery", json::write(project.gallery)},
                  {"downloads", project.downloads}};
}

Value project_document(const ModrinthProject& project) {
    Array versions;
    for (std::size_t i = 0; i < project.versions.size(); ++i)
        versions.emplace_back(version_id(project, i));
    Value document = shared_fields(project);
    document.set("id", project.id);
    document.set("body", project.body);
    document.set("versions", versions);
    document.set("categories", json::write(project.categories));
    document.set("game_versions", json::write(of_all_versions(project, &ModrinthVersion::game_versions)));
    document.set("loaders", json::write(of_all_versions(project, &ModrinthVersion::loaders)));
    document.set("client_side", "required");
    document.set("server_side", "optional");
    return document;
}

Value members_document(const ModrinthProject& project) {
    Array members;
    for (const std::string& author : project.authors)
        members.emplace_back(Object{
            {"user", Object{{"username", author}}}, {"team_id", project.id}, {"ordering", members.size()}});
    return members;
}

Value hit_document(const ModrinthProject& project) {
    Value document = shared_fields(project);
    document.set("project_id", project.id);
    document.set("display_categories", json::write(search_categories(project)));
    document.set("versions", json::write(of_all_versions(project, &ModrinthVersion::game_versions)));
    return document;
}

bool has_facet(const ModrinthProject& project, std::string_view facet) {
    const auto [name, value] = split_once(facet, "=").value();
    if (name == "project_types")
        return project.type == value;
    const auto held = name == "versions" ? of_all_versions(project, &ModrinthVersion::game_versions)
                                         : search_categories(project);
    return held.contains(std::string{value});
}

bool matches(const ModrinthProject& project, std::string_view query, const std::vector<Texts>& facet_groups) {
    const auto has_one_of = [&](const Texts& group) {
        return std::ranges::any_of(group,
                                   [&](const std::string& facet) { return has_facet(project, facet); });
    };
    return contains(to_lower(project.slug + ' ' + project.title + ' ' + project.description),
                    to_lower(query)) &&
           std::ranges::all_of(facet_groups, has_one_of);
}

std::string field(const WebRequest& request, const std::string& name, const std::string& fallback) {
    const auto found = request.fields.find(name);
    return found == request.fields.end() ? fallback : found->second;
}

WebAnswer answer_with(const Value& document) {
    return {.body = json::to_text(document)};
}

} // namespace

struct StandInModrinth::Catalogue {
    std::mutex mutex;
    std::vector<ModrinthProject> projects;

    WebAnswer answer(const WebRequest& request) {
        const std::lock_guard lock{mutex};
        const auto path = without_prefix(request.url, api_url(""));
        if (path == "search")
            return search(request);
        if (path == "versions")
            return versions(json::read_text<std::set<std::string>>(field(request, "ids", "[]")));

        const auto name = without_suffix(without_prefix(path, "project/"), "/members");
        for (const ModrinthProject& project : projects)
            if (name == project.id || name == project.slug)
                return answer_with(path.ends_with("/members") ? members_document(project)
                                                              : project_document(project));
        return {.status = 404};
    }

    /// Oldest first, which is not the order that the launcher needs.
    WebAnswer versions(const std::set<std::string>& ids) const {
        Array found;
        for (const ModrinthProject& project : projects)
            for (std::size_t i = 0; i < project.versions.size(); ++i)
                if (ids.contains(version_id(project, i)))
                    found.push_back(version_document(project, i));
        return answer_with(found);
    }

    WebAnswer search(const WebRequest& request) const {
        const auto facets = json::read_text<std::vector<Texts>>(field(request, "facets", "[]"));
        const auto offset = std::stoull(field(request, "offset", "0"));
        const auto limit = std::stoull(field(request, "limit", "10"));
        Array hits;
        std::size_t total = 0;
        for (const ModrinthProject& project : projects)
            if (matches(project, field(request, "query", ""), facets) && total++ >= offset &&
                hits.size() < limit)
                hits.push_back(hit_document(project));
        return answer_with(Object{{"hits", hits}, {"total_hits", total}});
    }
};

StandInModrinth::StandInModrinth(StandInWeb& web) : web_{web}, catalogue_{std::make_shared<Catalogue>()} {
    web_.handle_under(api_url(""), [catalogue = catalogue_](const WebRequest& request) {
        return catalogue->answer(request);
    });
}

StandInModrinth& StandInModrinth::add(ModrinthProject project) {
    for (std::size_t i = 0; i < project.versions.size(); ++i)
        web_.serve(file_url(project, i), file_contents(project, project.versions[i]));

    const std::lock_guard lock{catalogue_->mutex};
    std::erase_if(catalogue_->projects, [&](const ModrinthProject& other) { return other.id == project.id; });
    catalogue_->projects.push_back(std::move(project));
    return *this;
}

std::string StandInModrinth::api_url(std::string_view path) {
    return fmt::format("https://api.modrinth.com/v2/{}", path);
}

} // namespace zorv::test
