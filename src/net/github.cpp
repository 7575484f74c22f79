#include "net/github.h"

#include "base/json/record.h"
#include "net/download.h"

namespace zorv::net {

std::vector<GithubRelease> get_github_releases(std::string_view owner, std::string_view repository,
                                               const HttpClient& client, const std::stop_token& stop) {
    const auto url = fmt::format(
        "https://api.github.com/repos/{}/{}/releases", percent_encode(owner), percent_encode(repository));
    return download_json<std::vector<GithubRelease>>(url, client, stop);
}

json::Form<GithubAsset> describe(json::Tag<GithubAsset>) {
    return json::record("GithubAsset",
                        json::required("name", &GithubAsset::name),
                        json::required("content_type", &GithubAsset::content_type),
                        json::required("browser_download_url", &GithubAsset::browser_download_url),
                        json::defaulted("digest", &GithubAsset::digest));
}

json::Form<GithubRelease> describe(json::Tag<GithubRelease>) {
    return json::record("GithubRelease",
                        json::required("id", &GithubRelease::id),
                        json::required("tag_name", &GithubRelease::tag_name),
                        json::optional("name", &GithubRelease::name),
                        json::optional("body", &GithubRelease::body),
                        json::optional("published_at", &GithubRelease::published_at),
                        json::required("assets", &GithubRelease::assets));
}

} // namespace zorv::net
