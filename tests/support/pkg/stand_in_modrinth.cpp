#include "support/pkg/stand_in_modrinth.h"

#include "base/digest.h"
#include "base/json/form.h"
#include "base/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace zorv::test {
namespace {

using json::Array;
using json::Object;
using json::Value;
using Texts = std::vector<std::string>;

// Ids follow from the project and the place in its list, counted from one: the first version of
// "AAAA" is "AAAAv1". Reordering a project's versions therefore changes what an id means.
std::string version_id(const ModrinthProject& project, std::size_t index) {
    return fmt::format("{}v{}", project.id, index + 1);
}

// Version "1.0" of a mod with the slug "extra" is "extra-1.0.jar". Types other than mods, plugins
// and modpacks get a zip.
std::string file_name(const ModrinthProject& project, const ModrinthVersion& version) {
    const bool is_jar = project.type == "mod" || project.type == "plugin";
    return fmt::format("{}-{}.{}",
                       project.slug,
                       version.number,
                       is_jar                      ? "jar"
                       : project.type == "modpack" ? "mrpack"
                                                   : "zip");
}

// The file's name doubles as its contents where a test gives none. `add` serves these bytes and
// `version_document` hashes and measures them, so both must take them from here.
std::string file_contents(const ModrinthProject& project, const ModrinthVersion& version) {
    return version.contents.value_or(file_name(project, version));
}

// `list` picks which of a version's lists to gather, such as its loaders or game versions. The set
// drops duplicates and sorts, so the order in the versions is lost.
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

// `index` must be within the project's versions; it is not checked. It also sets the id, the
// file's address and the date of publication.
Value version_document(const ModrinthProject& project, std::size_t index) {
    const ModrinthVersion& version = project.versions[index];
    Array dependencies;
    for (const auto& [project_id, type, pinned] : version.dependencies)
        dependencies.emplace_back(Object{{"project_id", json::write(project_id)},
                                         {"version_id", json::write(pinned)},
                                         {"file_name", nullptr},
                                         {"dependency_type", type}});
    Object hashes;
    // Any kind other than "sha1" is hashed with SHA-512 under the name given. A version without
    // digests gets an empty object.
    for (const std::string& kind : version.digests)
        hashes.push_back({kind,
                          hex_digest(kind == "sha1" ? DigestKind::Sha1 : DigestKind::Sha512,
                                     file_contents(project, version))});
    const auto contents = file_contents(project, version);
    const Value file = Object{{"hashes", hashes},
                              {"url", StandInModrinth::file_url(project, index)},
                              {"filename", file_name(project, version)},
                              {"primary", true},
                              {"size", contents.size()},
                              {"file_type", nullptr}};
    // Beside the file, one that is no addon, of a type that the API's description does not list.
    const Value sources = Object{{"hashes", Object{{"sha1", hex_digest(DigestKind::Sha1, "sources")}}},
                                 {"url", StandInModrinth::file_url(project, index) + "-sources"},
                                 {"filename", "sources.jar"},
                                 {"primary", false},
                                 {"size", 7},
                                 {"file_type", "sources-jar"}};
    // The index becomes the microseconds of the date, so a later version in the list is also the
    // newer one: index 2 ends in ".000002Z". The download count is too large for 32 bits.
    Value document = Object{{"id", version_id(project, index)},
                            {"project_id", project.id},
                            {"author_id", "EEFFGGHH"},
                            {"name", version.number},
                            {"version_number", version.number},
                            {"changelog_url", nullptr},
                            {"version_type", version.type},
                            {"status", "listed"},
                            {"requested_status", nullptr},
                            {"loaders", json::write(version.loaders)},
                            {"files", Array{file, sources}},
                            {"game_versions", json::write(version.game_versions)},
                            {"featured", false},
                            {"downloads", 12345678901LL},
                            {"date_published", fmt::format("2024-01-01T00:00:00.{:06}Z", index)}};
    // Null takes the place of the empty list only when the test asks for it.
    if (version.game_versions.empty() && version.nulls_no_game_versions)
        document.set("game_versions", nullptr);
    // Without the flag the field is absent altogether, which a reader may treat differently from
    // an empty list.
    if (version.lists_dependencies)
        document.set("dependencies", dependencies);
    return document;
}

/// Outside the search, Modrinth calls its datapacks and plugins mods, and a project with no versions a
/// project.
std::string served_type(const ModrinthProject& project) {
    // Checked first, so a datapack without versions is a "project" and not a "mod".
    if (project.versions.empty())
        return "project";
    return project.type == "datapack" || project.type == "plugin" ? "mod" : project.type;
}

/// The sides of these types are fixed by the type, whatever the project would say.
std::pair<std::string, std::string> sides(const ModrinthProject& project) {
    if (project.type == "plugin")
        return {"unsupported", "required"};
    if (project.type == "datapack")
        return {"optional", "required"};
    if (project.type == "shader" || project.type == "resourcepack")
        return {"required", "unsupported"};
    // The client's side comes first in the pair, here as in the fixed cases above.
    return {project.client_side, project.server_side};
}

// The part that a project and a search hit have in common. `hit_document` later overrides the type
// and the icon, which the search gives in another form.
Value shared_fields(const ModrinthProject& project) {
    const auto [client_side, server_side] = sides(project);
    return Object{{"slug", project.slug},
                  {"project_type", served_type(project)},
                  {"title", project.title},
                  {"description", project.description},
                  {"client_side", client_side},
                  {"server_side", server_side},
                  {"icon_url", json::write(project.icon_url)},
                  {"raw_icon_url", json::write(project.icon_url)},
                  {"color", nullptr},
                  {"monetization_status", "monetized"},
                  {"downloads", project.downloads}};
}

/// As the API gives a gallery: objects without a full-size address, which may also be null.
Value gallery_document(const ModrinthProject& project) {
    Array gallery;
    // The gallery's size is read before the entry is added, so the first image is the featured
    // one, with ordering 0.
    for (const std::string& url : project.gallery)
        gallery.emplace_back(Object{{"url", url},
                                    {"featured", gallery.empty()},
                                    {"title", nullptr},
                                    {"description", nullptr},
                                    {"created", "2024-01-01T00:00:00Z"},
                                    {"ordering", gallery.size()}});
    // A null entry follows the real ones, so one image gives two entries, while an empty gallery
    // stays empty.
    if (!gallery.empty())
        gallery.emplace_back(nullptr);
    return gallery;
}

Value project_document(const ModrinthProject& project) {
    Array versions;
    for (std::size_t i = 0; i < project.versions.size(); ++i)
        versions.emplace_back(version_id(project, i));
    Value document = shared_fields(project);
    document.set("id", project.id);
    // A team has its project's id, which is why the "teams" endpoint can look teams up among the
    // projects.
    document.set("team", project.id);
    document.set("body", project.body);
    document.set("body_url", nullptr);
    document.set("organization", nullptr);
    document.set("environment", "client_and_server");
    document.set("status", "approved");
    document.set("published", "2024-01-01T00:00:00Z");
    document.set("updated", "2024-01-01T00:00:00Z");
    document.set("approved", nullptr);
    document.set("queued", nullptr);
    document.set("followers", 3);
    document.set("license", Object{{"id", project.license}, {"name", ""}, {"url", nullptr}});
    document.set("issues_url", nullptr);
    document.set("gallery", gallery_document(project));
    document.set("donation_urls", Array{Object{{"id", "other"}, {"platform", "Other"}}});
    document.set("versions", versions);
    // Only the project's own categories: the loaders have a field of their own here, whereas a
    // search hit mixes the two.
    document.set("categories", json::write(project.categories));
    document.set("game_versions", json::write(of_all_versions(project, &ModrinthVersion::game_versions)));
    document.set("loaders", json::write(of_all_versions(project, &ModrinthVersion::loaders)));
    return document;
}

// One entry for each author, in order. The first is the owner and has no "ordering" field at all;
// those after it are members with ordering 1, 2 and so on.
Value members_document(const ModrinthProject& project) {
    Array members;
    for (const std::string& author : project.authors) {
        Value member = Object{{"team_id", project.id},
                              {"user", Object{{"id", "U"}, {"username", author}, {"bio", nullptr}}},
                              {"role", members.empty() ? "Owner" : "Member"},
                              {"permissions", nullptr},
                              {"accepted", true},
                              {"payouts_split", nullptr}};
        if (!members.empty())
            member.set("ordering", members.size());
        members.push_back(std::move(member));
    }
    return members;
}

Value hit_document(const ModrinthProject& project) {
    Value document = shared_fields(project);
    document.set("project_id", project.id);
    document.set("author", project.authors.empty() ? "" : project.authors.front());
    document.set("categories", json::write(search_categories(project)));
    document.set("display_categories", json::write(search_categories(project)));
    // In a hit, "versions" means game versions; in a project's document it means the ids of its
    // versions.
    document.set("versions", json::write(of_all_versions(project, &ModrinthVersion::game_versions)));
    document.set("follows", 3);
    document.set("date_created", "2024-01-01T00:00:00Z");
    document.set("date_modified", "2024-01-01T00:00:00Z");
    // The number, not the id, of the version listed last, or an empty text if there is none.
    document.set("latest_version", project.versions.empty() ? "" : project.versions.back().number);
    // Only here are the real types, and an empty text is no icon.
    document.set("project_type",
                 project.type == "datapack" || project.type == "plugin" ? "mod" : project.type);
    document.set("all_project_types", Array{project.type});
    document.set("icon_url", project.icon_url.value_or(""));
    document.set("license", project.license);
    document.set("gallery", json::write(project.gallery));
    document.set("featured_gallery",
                 project.gallery.empty() ? Value{nullptr} : Value{project.gallery.front()});
    return document;
}

/// What the bulk endpoints are asked for: `["A","B"]`.
std::set<std::string> ids_field(const WebRequest& request) {
    // Without the field the set is empty and nothing is found. An id asked for twice counts once.
    const auto found = request.fields.find("ids");
    return found == request.fields.end() ? std::set<std::string>{}
                                         : json::read_text<std::set<std::string>>(found->second);
}

// A facet must have the form "name=value". "project_types=mod" is compared with the project's real
// type and "versions=1.20" with its game versions; any other name, such as "categories=fabric", is
// looked up among categories and loaders together. Values must match in case.
bool has_facet(const ModrinthProject& project, std::string_view facet) {
    const auto [name, value] = split_once(facet, "=").value();
    if (name == "project_types")
        return project.type == value;
    const auto held = name == "versions" ? of_all_versions(project, &ModrinthVersion::game_versions)
                                         : search_categories(project);
    return held.contains(std::string{value});
}

// Every group must hold, and a group holds if one of its facets does: [["versions=1.20",
// "versions=1.21"], ["categories=fabric"]] means either game version, and Fabric. No groups at all
// let every project through, but an empty group lets none.
bool matches(const ModrinthProject& project, std::string_view query, const std::vector<Texts>& facet_groups) {
    const auto has_one_of = [&](const Texts& group) {
        return std::ranges::any_of(group,
                                   [&](const std::string& facet) { return has_facet(project, facet); });
    };
    return contains(to_lower(project.slug + ' ' + project.title + ' ' + project.description),
                    to_lower(query)) &&
           std::ranges::all_of(facet_groups, has_one_of);
}

// The fallback is for a field that was not sent; one that was sent empty stays empty.
std::string field(const WebRequest& request, const std::string& name, const std::string& fallback) {
    const auto found = request.fields.find(name);
    return found == request.fields.end() ? fallback : found->second;
}

WebAnswer answer_with(const Value& document) {
    return {.body = json::to_text(document)};
}

} // namespace

// What the projects, settings and counters are, as seen by every handler thread. The mutex must be
// held to touch any of it; `answer` takes it, and the functions it calls rely on that.
struct StandInModrinth::Catalogue {

    std::mutex mutex;
    std::vector<ModrinthProject> projects;
    std::optional<ModrinthLimiter> limiter;
    // Counts every request to the API, including those that the gate or the limiter refuses and
    // those that end in a 404.
    std::size_t requests = 0;
    bool nulls_empty_hits = false;

    StandInModrinth::Gate gate;

    WebAnswer answer(const WebRequest& request) {
        std::map<std::string, std::string> headers;
        StandInModrinth::Gate gate_now;
        {
            const std::lock_guard lock{mutex};
            gate_now = gate;
        }
        if (gate_now) {
            // A refusal by the gate ends here: it counts as a request but takes nothing from the
            // limiter's bucket.
            if (auto refused = gate_now(headers)) {
                const std::lock_guard lock{mutex};
                ++requests;
                return *std::move(refused);
            }
        }
        // Held to the end, so the answers are made one at a time and each sees the catalogue in
        // one state.
        const std::lock_guard lock{mutex};
        ++requests;
        // `admit` replaces the whole map, so with a limiter its headers win over those the gate
        // wrote.
        if (auto refused = limiter ? limiter->admit(headers) : std::nullopt)
            return *std::move(refused);
        // Every answer says how full the bucket is; without a limiter of the test's own, it is all but empty.
        headers.try_emplace("X-Ratelimit-Limit", "300");
        // `try_emplace` fills in only what neither gate nor limiter has set.
        headers.try_emplace("X-Ratelimit-Remaining", "299");
        headers.try_emplace("X-Ratelimit-Reset", "0");
        auto answered = answer_unlimited(request);
        // `merge` leaves alone a header that the answer already has.
        answered.headers.merge(headers);
        return answered;
    }

    WebAnswer answer_unlimited(const WebRequest& request) {
        // The address has no query, so what is left after the prefix is just the route, such as
        // "search" or "project/AAAA/members".
        const auto path = without_prefix(request.url, api_url(""));
        if (path == "search")
            return search(request);
        if (path == "versions")
            return versions(ids_field(request));
        if (path == "projects" || path == "teams") {
            // Each team is its project's, by the project's id.
            const auto ids = ids_field(request);
            // Slugs are compared without regard to case, ids exactly, and teams by id alone. Ids
            // that match nothing are left out rather than refused, and the answer follows the
            // catalogue's order, not the request's.
            std::set<std::string> slugs;
            for (const auto& id : ids)
                slugs.insert(to_lower(id));
            Array found;
            for (const ModrinthProject& project : projects)
                if (ids.contains(project.id) ||
                    (path == "projects" && slugs.contains(to_lower(project.slug))))
                    found.push_back(path == "teams" ? members_document(project) : project_document(project));
            return answer_with(found);
        }

        if (path.starts_with("project/")) {
            // Both routes share this lookup: "project/AAAA" and "project/AAAA/members" each leave
            // "AAAA".
            const auto name = without_suffix(without_prefix(path, "project/"), "/members");
            // An id before a slug, as Modrinth does.
            auto project = std::ranges::find(projects, name, &ModrinthProject::id);
            // Slugs are tried only when no id fits, so a project whose id equals another's slug
            // wins.
            if (project == projects.end())
                project = std::ranges::find_if(
                    projects, [&](const auto& each) { return to_lower(name) == to_lower(each.slug); });
            if (project == projects.end())
                return {.status = 404};
            return answer_with(path.ends_with("/members") ? members_document(*project)
                                                          : project_document(*project));
        }
        return {.status = 404,
                .body = R"({"error": "not_found", "description": "the requested route does not exist"})"};
    }

    /// Oldest first, which is not the order that the launcher needs.
    WebAnswer versions(const std::set<std::string>& ids) const {
        // Walks the whole catalogue, so the order in which the ids were asked for has no
        // influence.
        Array found;
        for (const ModrinthProject& project : projects)
            for (std::size_t i = 0; i < project.versions.size(); ++i)
                if (ids.contains(version_id(project, i)))
                    found.push_back(version_document(project, i));
        return answer_with(found);
    }

    WebAnswer search(const WebRequest& request) const {
        const auto facets = json::read_text<std::vector<Texts>>(field(request, "facets", "[]"));
        // The offset and the limit must be numbers: `stoull` throws on other text.
        const auto offset = std::stoull(field(request, "offset", "0"));
        const auto limit = std::stoull(field(request, "limit", "10"));
        Array hits;
        std::size_t total = 0;
        // The order of the conditions matters: `total` grows for each match, whether or not it is
        // on the page. With 5 matches, offset 2 and limit 2, the first two are skipped, the next
        // two taken, and the fifth only counted, which gives a total of 5.
        for (const ModrinthProject& project : projects)
            if (matches(project, field(request, "query", ""), facets) && total++ >= offset &&
                hits.size() < limit)
                hits.push_back(hit_document(project));
        // The null also stands for a page past the last match, where the total is not zero.
        return answer_with(Object{{"hits", hits.empty() && nulls_empty_hits ? Value{nullptr} : Value{hits}},
                                  {"offset", offset},
                                  {"limit", limit},
                                  {"total_hits", total}});
    }
};

// The handler shares ownership of the catalogue, so a request that comes after this object is gone
// still finds it. `web` is only referred to and must outlive this object. The limiter is in place
// before the handler is, so no request slips by it.
StandInModrinth::StandInModrinth(StandInWeb& web, std::optional<ModrinthRateLimit> limit)
    : web_{web}, catalogue_{std::make_shared<Catalogue>()} {
    if (limit)
        catalogue_->limiter.emplace(*limit);
    web_.handle_under(api_url(""), [catalogue = catalogue_](const WebRequest& request) {
        return catalogue->answer(request);
    });
}

// Applies to requests that arrive from now on; one that has already copied the former gate still
// uses it.
void StandInModrinth::set_gate(Gate gate) {
    const std::lock_guard lock{catalogue_->mutex};
    catalogue_->gate = std::move(gate);
}

StandInModrinth& StandInModrinth::null_empty_hits() {
    const std::lock_guard lock{catalogue_->mutex};
    catalogue_->nulls_empty_hits = true;
    return *this;
}

// Adds a project, or replaces the one with the same id, which then moves to the end of the
// catalogue and so of the search. Slugs are not compared: of two projects with one slug, the
// earlier is found.
StandInModrinth& StandInModrinth::add(ModrinthProject project) {
    // The files are served before the project is listed, so a client that sees a version can
    // already download it.
    for (std::size_t i = 0; i < project.versions.size(); ++i)
        web_.serve(StandInModrinth::file_url(project, i), file_contents(project, project.versions[i]));

    const std::lock_guard lock{catalogue_->mutex};
    std::erase_if(catalogue_->projects, [&](const ModrinthProject& other) { return other.id == project.id; });
    catalogue_->projects.push_back(std::move(project));
    return *this;
}

// An empty path gives the prefix that the handler is registered under and that `answer_unlimited`
// strips.
std::string StandInModrinth::api_url(std::string_view path) {
    return fmt::format("https://api.modrinth.com/v2/{}", path);
}

// Built from the id and the index alone, so it also works for a project that was not added: "AAAA"
// and 0 give "data/AAAA/versions/AAAAv1" on the file host.
std::string StandInModrinth::file_url(const ModrinthProject& project, std::size_t version) {
    return fmt::format(
        "https://cdn.modrinth.com/data/{}/versions/{}", project.id, version_id(project, version));
}

std::size_t StandInModrinth::request_count() const {
    const std::lock_guard lock{catalogue_->mutex};
    return catalogue_->requests;
}

// Counts the limiter's refusals only; those of a gate show up in `request_count` alone.
std::size_t StandInModrinth::refusal_count() const {
    const std::lock_guard lock{catalogue_->mutex};
    return catalogue_->limiter ? catalogue_->limiter->refusal_count() : 0;
}

} // namespace zorv::test
