#include "pkg/modrinth/client.h"

#include "common/runtime_config.h"
#include "net/download.h"

#include <algorithm>
#include <iterator>

namespace zorv::pkg::modrinth {
namespace {

/// Keeps an address well below the 8 KiB that servers commonly accept.
constexpr std::size_t versions_per_request = 200;
constexpr int most_search_hits = 100;

using Ids = std::vector<std::string_view>;

std::string api_url(std::string_view path) {
    std::string_view base = runtime_config().apis.modrinth_api;
    while (base.ends_with('/'))
        base.remove_suffix(1);
    return fmt::format("{}/{}", base, path);
}

std::string project_url(std::string_view project) {
    return api_url("project/" + net::percent_encode(project));
}

Ids ids_of(PackageType type) {
    switch (type) {
    case PackageType::ResourcePack: return {"resourcepack"};
    case PackageType::Bundle: return {"modpack"};
    default: return {to_string(type)};
    }
}

Ids ids_of(const std::string& minecraft_version) {
    return {minecraft_version};
}

Ids ids_of(const Loader& loader) {
    switch (loader.kind()) {
    case Loader::Forge: return {"forge"};
    case Loader::NeoForged: return {"neoforge"};
    case Loader::Fabric: return {"fabric"};
    case Loader::Quilt: return {"quilt"};
    case Loader::LiteLoader: return {"liteloader"};
    case Loader::Risugamis: return {"modloader"};
    case Loader::Rift: return {"rift"};
    case Loader::Paper: return {"paper"};
    case Loader::Sponge: return {"sponge"};
    case Loader::CraftBukkit: return {"bukkit"};
    case Loader::Spigot: return {"spigot"};
    case Loader::Purpur: return {"purpur"};
    case Loader::Folia: return {"folia"};
    default: return {};
    }
}

/// Most categories go by the same name on Modrinth.
Ids ids_of(PackageCategory category) {
    using enum PackageCategory;
    switch (category) {
    case Building: return {"blocks", "decoration"};
    case Challenge: return {"challenging"};
    case Exploration:
    case Worldgen: return {"worldgen", "adventure"};
    case Extensive: return {"kitchen-sink"};
    case GameMechanics: return {"game-mechanics"};
    case Language: return {"locale"};
    case VanillaPlus: return {"vanilla-like"};
    case Compatability:
    case Space:
    case Structures: return {};
    default: return {to_string(category)};
    }
}

/// A hit must satisfy one facet of every group.
std::vector<std::vector<std::string>> facet_groups(const PackageSearchParameters& parameters) {
    std::vector<std::vector<std::string>> groups;
    const auto add_group = [&](std::string_view facet, const auto& wanted) {
        std::vector<std::string> group;
        for (const auto& item : wanted)
            for (const auto id : ids_of(item))
                group.push_back(fmt::format("{}={}", facet, id));
        if (!group.empty())
            groups.push_back(std::move(group));
    };
    add_group("project_types", parameters.types);
    add_group("versions", parameters.minecraft_versions);
    add_group("categories", parameters.loaders);
    add_group("categories", parameters.categories);
    return groups;
}

} // namespace

Project get_project(std::string_view project, const net::HttpClient& client, const std::stop_token& stop) {
    const net::Request request{.url = project_url(project), .headers = {{"User-Agent", net::user_agent()}}};
    auto response = with_context("Failed to download Modrinth project", [&] {
        return with_context("Failed to download JSON data", [&] {
            return with_context("Failed to send request", [&] { return client.send(request, stop); });
        });
    });
    // The one failure that the player can mend: the name is wrong.
    if (response.status() == 404)
        fail("Modrinth has no project '{}': check its id or slug", project);
    return with_context("Failed to download Modrinth project", [&] {
        with_context("Failed to download JSON data",
                     [&] { with_context("Server reported an error", [&] { response.require_success(); }); });
        return with_context("Failed to parse JSON",
                            [&] { return json::read_text<Project>(response.read_body()); });
    });
}

std::vector<Member> get_members(std::string_view project, const net::HttpClient& client,
                                const std::stop_token& stop) {
    return net::download_json<std::vector<Member>>(project_url(project) + "/members", client, stop);
}

std::vector<Version> get_versions(std::span<const std::string> ids, const net::HttpClient& client,
                                  const std::stop_token& stop) {
    std::vector<Version> versions;
    while (!ids.empty()) {
        const auto batch = ids.first(std::min(ids.size(), versions_per_request));
        const auto list = json::to_text(std::vector(batch.begin(), batch.end()));
        auto answer = net::download_json<std::vector<Version>>(
            api_url("versions?ids=" + net::percent_encode(list)), client, stop);
        std::ranges::move(answer, std::back_inserter(versions));
        ids = ids.subspan(batch.size());
    }
    return versions;
}

SearchResults search(const PackageSearchParameters& parameters, const net::HttpClient& client,
                     const std::stop_token& stop) {
    auto url = api_url(fmt::format("search?limit={}", std::min<int>(parameters.count, most_search_hits)));
    if (parameters.search)
        url += "&query=" + net::percent_encode(*parameters.search);
    if (const auto groups = facet_groups(parameters); !groups.empty())
        url += "&facets=" + net::percent_encode(json::to_text(groups));
    url += fmt::format("&offset={}", parameters.skip);
    return net::download_json<SearchResults>(url, client, stop);
}

} // namespace zorv::pkg::modrinth
