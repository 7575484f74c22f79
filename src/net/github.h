#pragma once

#include "base/json/form.h"
#include "net/http.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::net {

struct GithubAsset {
    std::string name{};
    std::string content_type{};
    std::string browser_download_url{};
    /// "sha256:" and hexadecimal digits. Older assets have none.
    std::optional<std::string> digest{};
    /// In bytes, as GitHub states it.
    std::optional<std::uint64_t> size{};
    /// "uploaded", or "open" while it is still being uploaded.
    std::string state = "uploaded";
};

struct GithubRelease {
    /// GitHub's ids have outgrown 32 bits.
    std::uint64_t id = 0;
    std::string tag_name{};
    std::optional<std::string> name{};
    std::optional<std::string> body{};
    std::optional<std::string> published_at{};
    std::vector<GithubAsset> assets{};
    bool prerelease = false;
};

/// GitHub's API, its pages, and the hosts to which its release downloads redirect.
bool is_github_host(std::string_view host);

/// How the answers of GitHub's hosts read, its API's and its downloads' alike: their reset is a Unix time,
/// and a 403 may refuse for the limit. Every client reads them so, whichever service it was told of.
Service github_service();

/// Whether the releases read so far hold what the caller looks for.
using EnoughReleases = std::function<bool(std::span<const GithubRelease>)>;

/// GitHub gives a repository's releases newest first, a page at a time. The pages are read in turn, following
/// each one's `Link` to the next, resolved against its page, until `has_enough` of those read, or there are
/// no more, or `most_pages` have been read, since each page is a request of the few that GitHub allows an
/// hour without a sign-in. A next page that lies off GitHub's API is not followed. Where pages are left
/// unread without enough, `left_unread` is given why, in words for the player.
std::vector<GithubRelease> get_github_releases(std::string_view owner, std::string_view repository,
                                               const HttpClient& client, const std::stop_token& stop,
                                               const EnoughReleases& has_enough = {},
                                               std::size_t most_pages = 5,
                                               std::string* left_unread = nullptr);

/// The address of the next page that a `Link` header names, as in `<https://...&page=2>; rel="next"`.
std::optional<std::string> next_page_link(std::string_view link);

json::Form<GithubAsset> describe(json::Tag<GithubAsset>);
json::Form<GithubRelease> describe(json::Tag<GithubRelease>);

} // namespace zorv::net
