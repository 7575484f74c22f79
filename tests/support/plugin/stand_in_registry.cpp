/*
 * Plays the list of verified plugins and the parts of GitHub that lead from it to an archive.
 * Publishing puts the archive behind a redirect, adds the release to a state shared with the web's
 * handlers, and serves the list again. Requests for releases are answered from that state when
 * they come in, so they see later releases and use up one common hourly limit, while the list and
 * the archives are served as fixed contents.
 */
#include "support/plugin/stand_in_registry.h"

#include "support/base/archive_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace zorv::test {
namespace {

constexpr std::string_view owner = "stand-in";
/// GitHub's limit for an address without a sign-in.
constexpr int hourly_limit = 60;

// One year for each release, so that a later one has a later date: a plugin's first is from 2000,
// its third, with `nth` 2, from 2002.
std::string published_at(std::size_t nth) {
    return fmt::format("{}-01-01T12:00:00Z", 2000 + nth);
}

} // namespace

StandInRegistry::StandInRegistry(StandInWeb& web, std::string url)
    : web_{web}, url_{std::move(url)}, state_{std::make_shared<Releases>()} {
    web_.serve(url_, json::to_text(list_));
}

// The keys set here win over the same keys in `manifest`. The archive then holds `plugin.json`
// alone.
void StandInRegistry::publish(const std::string& id, const std::string& version, std::string_view manifest) {
    auto entry = json::parse(manifest);
    entry.set("id", id);
    entry.set("version", version);
    entry.set("protocol_version", 3);
    entry.set("raw_transfer", true);
    publish(id, version, {{"plugin.json", json::to_text(entry)}});
}

void StandInRegistry::publish(const std::string& id, const std::string& version,
                              const std::vector<Member>& files) {
    const auto manifest = std::ranges::find(files, "plugin.json", &Member::name);
    // An archive without `plugin.json` is allowed, and its entry in the list then holds only the
    // owner and repository set below.
    auto entry = manifest == files.end() ? json::Value{json::Object{}} : json::parse(manifest->contents);
    const auto archive = make_zip(files);
    // GitHub sends a release's download on to its own download host.
    web_.serve_answer(asset_url(id, version), WebAnswer::redirect(download_url(id, version) + "?sp=r&sig=x"));
    web_.serve(download_url(id, version), archive);

    // A release takes `next_id_` and its asset the id after it, so steps of three keep them apart.
    // The first pair is 4294967290 and 4294967291; the third release gets 4294967296, the first id
    // too large for 32 bits.
    const json::Object asset{{"id", next_id_ + 1},
                             {"name", id + "-universal.zip"},
                             {"content_type", "application/zip"},
                             {"state", "uploaded"},
                             {"size", archive.size()},
                             {"browser_download_url", asset_url(id, version)}};
    {
        // A handler from an earlier release may be reading this state on another thread.
        const std::lock_guard lock{state_->mutex};
        auto& releases = state_->by_plugin[id];
        // Newest first, as GitHub lists them.
        releases.insert(releases.begin(),
                        json::Object{{"id", next_id_},
                                     {"tag_name", fmt::format("plugin-{}-{}", id, version)},
                                     {"name", version},
                                     {"draft", false},
                                     {"prerelease", false},
                                     {"published_at", published_at(releases.size())},
                                     {"assets", json::Array{json::Value{asset}}}});
    }
    // Past 2^32, as GitHub's ids are now.
    next_id_ += 3;
    // The handler holds its own share of the state and its own copy of the id, so it does not
    // depend on this object's lifetime.
    web_.handle(releases_url(id), [state = state_, id](const WebRequest&) { return state->answer(id); });

    entry.set("github_owner", owner);
    entry.set("github_repo", id);
    list_.set(id, std::move(entry));
    // Served last, so that whoever reads the new entry finds its release and archive already
    // there.
    web_.serve(url_, json::to_text(list_));
}

WebAnswer StandInRegistry::Releases::answer(const std::string& id) {
    using namespace std::chrono;
    const std::lock_guard lock{mutex};
    // The hour runs from the first request of it, and then the count starts again.
    const auto now = floor<seconds>(system_clock::now());
    if (used == 0 || now >= window_start + hours{1}) {
        window_start = now;
        used = 0;
    }
    const auto reset = (window_start + hours{1}).time_since_epoch().count();
    // Counts one past the limit and no further, which is enough to tell a refusal. The 60th
    // request of an hour is still answered, with 0 remaining; the 61st makes `used` 61 and gets
    // the 403, while its headers still say 60 used. Requests for all plugins count together.
    used = std::min(used + 1, hourly_limit + 1);
    WebAnswer answer{.headers = {{"x-ratelimit-limit", std::to_string(hourly_limit)},
                                 {"x-ratelimit-remaining", std::to_string(std::max(hourly_limit - used, 0))},
                                 {"x-ratelimit-used", std::to_string(std::min(used, hourly_limit))},
                                 {"x-ratelimit-resource", "core"},
                                 {"x-ratelimit-reset", std::to_string(reset)}}};
    if (used > hourly_limit) {
        answer.status = 403;
        answer.body = R"({"message": "API rate limit exceeded", "status": "403"})";
        return answer;
    }
    answer.body = json::to_text(json::Value{by_plugin[id]});
    return answer;
}

std::string StandInRegistry::releases_url(std::string_view id) {
    return fmt::format("https://api.github.com/repos/{}/{}/releases", owner, id);
}

std::string StandInRegistry::asset_url(std::string_view id, std::string_view version) {
    return fmt::format(
        "https://github.com/{}/{}/releases/download/{}/{}-universal.zip", owner, id, version, id);
}

std::string StandInRegistry::download_url(std::string_view id, std::string_view version) {
    return fmt::format(
        "https://objects.githubusercontent.com/github-production-release-asset/{}/{}/{}", owner, id, version);
}

} // namespace zorv::test
