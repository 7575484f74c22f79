#include "support/plugin/stand_in_registry.h"

#include "support/base/archive_builder.h"

#include <fmt/format.h>

namespace zorv::test {
namespace {

constexpr std::string_view owner = "stand-in";

} // namespace

StandInRegistry::StandInRegistry(StandInWeb& web, std::string url) : web_{web}, url_{std::move(url)} {
    web_.serve(url_, json::to_text(list_));
}

void StandInRegistry::publish(const std::string& id, const std::string& version, std::string_view manifest) {
    auto entry = json::parse(manifest);
    entry.set("id", id);
    entry.set("version", version);
    entry.set("protocol_version", 3);
    entry.set("raw_transfer", true);
    web_.serve(download_url(id, version), make_zip({{"plugin.json", json::to_text(entry)}}));

    const json::Object asset{{"name", id + "-universal.zip"},
                             {"content_type", "application/zip"},
                             {"browser_download_url", download_url(id, version)}};
    auto& releases = releases_[id];
    releases.push_back(json::Object{{"id", 1},
                                    {"tag_name", fmt::format("plugin-{}-{}", id, version)},
                                    {"name", version},
                                    {"published_at", fmt::format("{}-01-01", 2000 + releases.size())},
                                    {"assets", json::Array{json::Value{asset}}}});
    web_.serve(releases_url(id), json::to_text(json::Value{releases}));

    entry.set("github_owner", owner);
    entry.set("github_repo", id);
    list_.set(id, std::move(entry));
    web_.serve(url_, json::to_text(list_));
}

std::string StandInRegistry::releases_url(std::string_view id) {
    return fmt::format("https://api.github.com/repos/{}/{}/releases", owner, id);
}

std::string StandInRegistry::download_url(std::string_view id, std::string_view version) {
    return fmt::format("https://github.com/{}/{}/releases/download/{}/plugin.zip", owner, id, version);
}

} // namespace zorv::test
