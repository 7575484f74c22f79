#pragma once

#include "base/json/form.h"
#include "net/http.h"

#include <cstdint>
#include <optional>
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
};

struct GithubRelease {
    std::uint32_t id = 0;
    std::string tag_name{};
    std::optional<std::string> name{};
    std::optional<std::string> body{};
    std::optional<std::string> published_at{};
    std::vector<GithubAsset> assets{};
};

/// The first page of a repository's releases, in the order that GitHub gives.
std::vector<GithubRelease> get_github_releases(std::string_view owner, std::string_view repository,
                                               const HttpClient& client, const std::stop_token& stop);

json::Form<GithubAsset> describe(json::Tag<GithubAsset>);
json::Form<GithubRelease> describe(json::Tag<GithubRelease>);

} // namespace zorv::net
