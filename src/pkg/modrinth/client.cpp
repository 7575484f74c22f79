#include "pkg/modrinth/client.h"

#include "base/parallel.h"
#include "common/runtime_config.h"
#include "net/download.h"
#include "net/refusal_words.h"

#include <algorithm>
#include <iterator>

namespace zorv::pkg::modrinth {
namespace {

/// Keep an address well below the 8 KiB that servers commonly accept.
constexpr std::size_t ids_per_request = 200;
constexpr std::size_t most_list_length = 6000;
constexpr int most_search_hits = 100;
/// Requests of one bulk look-up at once: few beside the limit of 300 a minute, and enough to hide each wait.
constexpr std::size_t requests_at_once = 4;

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

/// Modrinth's answers as its server words them: its reset is the time until its bucket is empty, the wait
/// that a refusal really needs is in its body, and its failures name it.
net::HttpClient for_modrinth(const net::HttpClient& client) {
    return client.for_service(
        {.name = "Modrinth",
         .limit_words = {.reset_kind = net::ResetKind::BucketSeconds, .words_wait_in_body = true},
         .refusal_advice = net::refusal_advice_to_update});
}

/// Reads Modrinth's answer to `url`, saying for what request it came where it cannot be read, since that is
/// Modrinth's to mend and not the player's.
template <class T>
T read_answer(net::Response& response, std::string_view url) {
    return with_context("Failed to parse JSON", [&] {
        // A web page in its place is most often the network's, which the player can mend.
        return net::read_json_answer<T>(
            response,
            {},
            fmt::format(
                "Modrinth's answer to {} cannot be read. Try again later, and tell Modrinth if it lasts",
                url));
    });
}

/// As `download_json`, in Modrinth's words where the answer cannot be read.
template <class T>
T download_answer(const std::string& url, const net::HttpClient& client, const std::stop_token& stop) {
    auto response = with_context("Failed to download JSON data",
                                 [&] { return net::download_request(url, for_modrinth(client), stop); });
    return read_answer<T>(response, url);
}

/// The ids as the lists of the bulk endpoints' `ids` parameter, each short enough for one address.
std::vector<std::string> id_lists(std::span<const std::string> ids) {
    std::vector<std::string> lists;
    std::vector<std::string> batch;
    std::size_t length = 0;
    const auto close = [&] {
        if (!batch.empty())
            lists.push_back(net::percent_encode(json::to_text(batch)));
        batch.clear();
        length = 0;
    };
    for (const std::string& id : ids) {
        const auto id_length = net::percent_encode(json::to_text(id)).size() + 3;
        if (batch.size() == ids_per_request || length + id_length > most_list_length)
            close();
        batch.push_back(id);
        length += id_length;
    }
    close();
    return lists;
}

/// What the bulk endpoint `path` answers for all of `ids`, a few requests at once, in no promised order.
template <class T>
std::vector<T> get_in_bulk(std::string_view path, std::span<const std::string> ids,
                           const net::HttpClient& client, const std::stop_token& stop) {
    const auto lists = id_lists(ids);
    std::vector<std::vector<T>> answers(lists.size());
    parallel_for({.count = lists.size(),
                  .limit = requests_at_once,
                  .work =
                      [&](std::size_t index, const std::stop_token& item_stop) {
                          answers[index] = download_answer<std::vector<T>>(
                              api_url(fmt::format("{}?ids={}", path, lists[index])), client, item_stop);
                      }},
                 stop);
    std::vector<T> all;
    for (auto& answer : answers)
        std::ranges::move(answer, std::back_inserter(all));
    return all;
}

} // namespace

std::string no_such_project(std::string_view project) {
    return fmt::format("Modrinth has no project '{}': check its id or slug", project);
}

Project get_project(std::string_view project, const net::HttpClient& client, const std::stop_token& stop) {
    const net::Request request{.url = project_url(project), .headers = {{"User-Agent", net::user_agent()}}};
    auto response = with_context("Failed to download Modrinth project", [&] {
        return with_context("Failed to download JSON data", [&] {
            return with_context("Failed to send request",
                                [&] { return for_modrinth(client).send(request, stop); });
        });
    });
    return with_context("Failed to download Modrinth project", [&] {
        with_context("Failed to download JSON data", [&] {
            with_context("Server reported an error", [&] {
                // The one refusal that the player can mend: the name is wrong. Its words take the place of
                // those for any refusal, above the status that they explain.
                if (response.status() != 404)
                    return response.require_success();
                try {
                    response.require_success();
                } catch (const Error& refusal) {
                    throw Error{refusal.chain().back()}.under_for_player(no_such_project(project));
                }
            });
        });
        return read_answer<Project>(response, request.url);
    });
}

std::vector<Member> get_members(std::string_view project, const net::HttpClient& client,
                                const std::stop_token& stop) {
    return download_answer<std::vector<Member>>(project_url(project) + "/members", client, stop);
}

std::vector<Version> get_versions(std::span<const std::string> ids, const net::HttpClient& client,
                                  const std::stop_token& stop) {
    return get_in_bulk<Version>("versions", ids, client, stop);
}

std::vector<Project> get_projects(std::span<const std::string> projects, const net::HttpClient& client,
                                  const std::stop_token& stop) {
    return with_context("Failed to download Modrinth projects",
                        [&] { return get_in_bulk<Project>("projects", projects, client, stop); });
}

std::vector<Member> get_teams(std::span<const std::string> teams, const net::HttpClient& client,
                              const std::stop_token& stop) {
    std::vector<Member> members;
    for (auto& team : get_in_bulk<std::vector<Member>>("teams", teams, client, stop))
        std::ranges::move(team, std::back_inserter(members));
    return members;
}

SearchResults search(const PackageSearchParameters& parameters, const net::HttpClient& client,
                     const std::stop_token& stop) {
    auto url = api_url(fmt::format("search?limit={}", std::min<int>(parameters.count, most_search_hits)));
    if (parameters.search)
        url += "&query=" + net::percent_encode(*parameters.search);
    if (const auto groups = facet_groups(parameters); !groups.empty())
        url += "&facets=" + net::percent_encode(json::to_text(groups));
    url += fmt::format("&offset={}", parameters.skip);
    return download_answer<SearchResults>(url, client, stop);
}

} // namespace zorv::pkg::modrinth
