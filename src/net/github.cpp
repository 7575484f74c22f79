/*
 * Reads a repository's releases from GitHub's API page by page, and supplies the rules by which
 * GitHub's hosts and refusals are recognised. Each page is fetched through `download_request`,
 * parsed into records by the `describe` forms at the end, and appended to one list; its Link
 * header then gives the address of the next. Paging ends when no next page is named, the caller
 * has enough, the page limit is reached or a link leads off the API. Failures throw and lose the
 * list, while an early end returns what was read and can leave a note for the caller.
 */
#include "net/github.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/text.h"
#include "net/download.h"
#include "net/refusal_words.h"

#include <algorithm>
#include <iterator>

namespace zorv::net {

std::optional<std::string> next_page_link(std::string_view link) {
    for (const auto entry : split(link, ",")) {
        const auto open = entry.find('<');
        const auto close = entry.find('>', open);
        if (open == std::string_view::npos || close == std::string_view::npos)
            continue;
        const auto parameters = entry.substr(close + 1);
        if (contains(parameters, R"(rel="next")") || contains(parameters, "rel=next"))
            return std::string{entry.substr(open + 1, close - open - 1)};
    }
    return std::nullopt;
}

// The leading dots keep out lookalikes: "api.github.com" passes, "notgithub.com" does not.
bool is_github_host(std::string_view host) {
    const auto name = to_ascii_lower(host);
    return name == "github.com" || name.ends_with(".github.com") || name.ends_with(".githubusercontent.com");
}

Service github_service() {
    return {.name = "GitHub",
            .limit_words = {.reset_kind = ResetKind::UnixTime, .forbids_for_limit = true},
            .limit_name = "GitHub's limit of requests without a sign-in",
            .answers_from = is_github_host,
            .refusal_advice = refusal_advice_to_update};
}

std::vector<GithubRelease> get_github_releases(std::string_view owner, std::string_view repository,
                                               const HttpClient& client, const std::stop_token& stop,
                                               const EnoughReleases& has_enough, std::size_t most_pages,
                                               std::string* left_unread) {
    // A page that links elsewhere than GitHub's API is not followed there.
    const auto on_github = [](const Url& url) {
        if (url.scheme != "https" || url.host != "api.github.com")
            fail("GitHub's next page of releases is not on https://api.github.com but at {}", url.text);
    };
    const auto first = fmt::format("https://api.github.com/repos/{}/{}/releases?per_page=100",
                                   percent_encode(owner),
                                   percent_encode(repository));
    std::optional<std::string> url = first;
    std::vector<GithubRelease> releases;
    std::string unread;
    std::size_t page = 0;
    // `has_enough` is asked before the first request too, with an empty list, so a true answer
    // there means nothing is fetched.
    for (; url && page < most_pages && !(has_enough && has_enough(releases)); ++page) {
        auto response = with_context("Failed to download JSON data",
                                     [&] { return download_request(*url, client, stop, on_github); });
        // A 304 carries no body, so without this it would surface as a JSON parse failure.
        if (response.status() == 304)
            fail("GitHub answered {} with 304 Not Modified and no releases; try again later", *url);
        auto read = with_context("Failed to parse JSON", [&] {
            return read_json_answer<std::vector<GithubRelease>>(response, most_document_size);
        });
        std::ranges::move(read, std::back_inserter(releases));
        const auto link = response.header("link");
        const auto target = link ? next_page_link(*link) : std::nullopt;
        const auto page_url = Url::parse(*url);
        auto next = target && page_url ? page_url->resolve(*target) : std::nullopt;
        // From here a set `url` means that a page is still unread, which the check after the loop
        // relies on.
        url.reset();
        if (!target)
            break;
        // Checked here as well as in `on_github`, which would throw and lose the releases already
        // read; here they are kept and `unread` says why paging ended.
        if (!next || next->scheme != "https" || next->host != "api.github.com") {
            unread =
                fmt::format("GitHub's page {} of the releases at {} names its next page at {}, which is not "
                            "GitHub's API and is not followed; the {} releases before it were read",
                            page + 1,
                            first,
                            next ? next->text : *target,
                            releases.size());
            break;
        }
        url = next->text;
    }
    // With `most_pages` 3, a third page that links to a fourth gets here with `page` 3 and `url`
    // set; one without a link broke out with `url` empty.
    if (url && page == most_pages)
        unread =
            fmt::format("GitHub lists more releases at {} than the {} pages read ({} releases), each page a "
                        "request of the few allowed an hour; name the version to install to find an older "
                        "one",
                        first,
                        most_pages,
                        releases.size());
    // A caller that has enough finds its string untouched; otherwise it is overwritten, with an
    // empty text when nothing was left out.
    if (left_unread && !(has_enough && has_enough(releases)))
        *left_unread = std::move(unread);
    return releases;
}

json::Form<GithubAsset> describe(json::Tag<GithubAsset>) {
    // The 3 counts from the top, so the order of the first three fields matters and a new field
    // belongs after them.
    return json::record("GithubAsset",
                        json::required("name", &GithubAsset::name),
                        json::required("content_type", &GithubAsset::content_type),
                        json::required("browser_download_url", &GithubAsset::browser_download_url),
                        json::defaulted("digest", &GithubAsset::digest),
                        json::defaulted("size", &GithubAsset::size),
                        json::defaulted("state", &GithubAsset::state))
        .array_form_of_first(3);
}

json::Form<GithubRelease> describe(json::Tag<GithubRelease>) {
    // Here the first six count, down to `assets`; `prerelease` stays outside them.
    return json::record("GithubRelease",
                        json::required("id", &GithubRelease::id),
                        json::required("tag_name", &GithubRelease::tag_name),
                        json::optional("name", &GithubRelease::name),
                        json::optional("body", &GithubRelease::body),
                        json::optional("published_at", &GithubRelease::published_at),
                        json::required("assets", &GithubRelease::assets),
                        json::defaulted("prerelease", &GithubRelease::prerelease))
        .array_form_of_first(6);
}

} // namespace zorv::net
