#include "net/github.h"

#include "net/download.h"
#include "support/base/failure_of.h"
#include "support/common/throwaway_profile.h"
#include "support/net/stand_in_web.h"

#include <fmt/chrono.h>

#include <gmock/gmock.h>

#include <map>

namespace zorv::net {
namespace {

struct Services : testing::Test {
    test::ThrowawayProfile profile;
    test::StandInWeb web;
    HttpClient client;
};

TEST_F(Services, AGithubReleaseWithoutANameDoesNotFailTheList) {
    web.serve("https://api.github.com/repos/o/r/releases", R"([{"id": 1, "tag_name": "v1", "name": null,
        "assets": [{"name": "a.zip", "content_type": "application/zip", "browser_download_url": "u"}]}])");
    EXPECT_EQ(get_github_releases("o", "r", client, {}).at(0).assets.at(0).browser_download_url, "u");
}

// What is read of a release since, such as an asset's digest, is read by key alone, so that an array holds
// the same values as before.
TEST(GithubRecords, InArrayFormHoldTheirFirstFieldsOnly) {
    const auto release = [](std::string_view asset) {
        return fmt::format(R"([1, "v1", null, null, null, [{}]])", asset);
    };
    const auto read = json::read_text<GithubRelease>(release(R"(["a.zip", "application/zip", "u"])"));
    EXPECT_EQ(read.assets.at(0).browser_download_url, "u");
    EXPECT_EQ(read.assets.at(0).state, "uploaded");
    EXPECT_FALSE(read.prerelease);

    const std::pair<std::string, std::string> refused[] = {
        {R"([1, "v1", null, null, null, [], true])",
         "invalid length 7, expected struct GithubRelease with 6 elements"},
        {R"([1, "v1", null, null, null])", "invalid length 5, expected struct GithubRelease with 6 elements"},
        {release(R"(["a.zip", "application/zip", "u", "sha256:ab"])"),
         "invalid length 4, expected struct GithubAsset with 3 elements"},
        {release(R"(["a.zip", "application/zip"])"),
         "invalid length 2, expected struct GithubAsset with 3 elements"},
    };
    for (const auto& [text, failure] : refused)
        EXPECT_THAT(test::failure_of([&, &text = text] { json::read_text<GithubRelease>(text); }),
                    testing::HasSubstr(failure))
            << text;
}

// Behind a network's sign-in page, the list of releases says so rather than that it cannot be read.
TEST_F(Services, AGithubPageInPlaceOfTheReleasesIsNamed) {
    web.serve_answer("https://api.github.com/repos/o/r/releases",
                     {.body = "<!DOCTYPE html><html>Sign in</html>", .content_type = "text/html"});
    const auto failure = attempt([&] { get_github_releases("o", "r", client, {}); }).value_or(Error{"none"});
    EXPECT_THAT(failure.player_sentence(), testing::StartsWith("api.github.com answered with a web page"));
    EXPECT_THAT(failure.chain().back(), testing::HasSubstr("invalid syntax"));
}

std::string release_page(std::uint64_t id) {
    return fmt::format(R"([{{"id": {}, "tag_name": "v{}", "assets": []}}])", id, id);
}

TEST_F(Services, GithubsReleasePagesAreFollowedAsGithubLinksThem) {
    const std::string url = "https://api.github.com/repos/o/r/releases";
    const auto next = [](std::string target) {
        return std::map<std::string, std::string>{{"link", fmt::format(R"(<{}>; rel="next")", target)}};
    };
    std::string left_unread;

    // An id past 32 bits, and a next page given relative to its own.
    web.serve_answer(url,
                     {.body = release_page(5000000000), .headers = next("/repositories/7/releases?page=2")});
    web.serve("https://api.github.com/repositories/7/releases", release_page(2));
    auto releases = get_github_releases("o", "r", client, {}, {}, 5, &left_unread);
    ASSERT_EQ(releases.size(), 2U);
    EXPECT_EQ(releases[0].id, 5000000000U);
    EXPECT_EQ(releases[1].id, 2U);
    EXPECT_EQ(web.requests().back().target, "/repositories/7/releases?page=2");
    EXPECT_EQ(left_unread, "");

    // A next page elsewhere is not asked for; what was read is kept and why the rest was not, told.
    web.forget_requests();
    web.serve_answer(url,
                     {.body = release_page(1), .headers = next("https://elsewhere.example/releases?page=2")});
    releases = get_github_releases(
        "o", "r", client, {}, [](auto) { return false; }, 5, &left_unread);
    EXPECT_EQ(releases.size(), 1U);
    EXPECT_EQ(web.requests().size(), 1U);
    EXPECT_EQ(
        left_unread,
        "GitHub's page 1 of the releases at " + url +
            "?per_page=100 names its next page at https://elsewhere.example/releases?page=2, which is not "
            "GitHub's API and is not followed; the 1 releases before it were read");

    // More pages than are read.
    std::vector<test::WebAnswer> pages;
    for (std::uint64_t id = 1; id <= 6; ++id)
        pages.push_back({.body = release_page(id), .headers = next(url + "?page=" + std::to_string(id + 1))});
    web.serve_in_turn(url, pages);
    releases = get_github_releases(
        "o", "r", client, {}, [](auto) { return false; }, 5, &left_unread);
    EXPECT_EQ(releases.size(), 5U);
    EXPECT_THAT(left_unread,
                testing::StartsWith("GitHub lists more releases at " + url +
                                    "?per_page=100 than the 5 pages read (5 releases)"));

    web.serve_answer(url, {.status = 304, .content_type = ""});
    EXPECT_THAT(test::failure_of([&] { get_github_releases("o", "r", client, {}); }),
                testing::EndsWith("GitHub answered " + url +
                                  "?per_page=100 with 304 Not Modified and no releases; try again later"));
}

// Its reset is a time, not a wait, and a spent limit comes as a 403 as often as a 429.
TEST_F(Services, GithubsSpentLimitSaysFromWhenItCanBeAskedAgain) {
    using namespace std::chrono;
    const std::string url = "https://api.github.com/repos/o/r/releases";
    // Within a minute, which is named by the minute after it.
    const auto reset = floor<minutes>(system_clock::now()) + hours{1} + seconds{20};
    for (const int status : {403, 429}) {
        // Each its own, since a client holds a host whose limit is spent.
        const HttpClient client;
        web.serve_answer(
            url,
            {.status = status,
             .body = R"({"message": "API rate limit exceeded"})",
             .headers = {{"x-ratelimit-limit", "60"},
                         {"x-ratelimit-remaining", "0"},
                         {"x-ratelimit-reset", std::to_string(reset.time_since_epoch().count())}}});
        web.forget_requests();
        EXPECT_THAT(test::failure_of([&] { get_github_releases("o", "r", client, {}); }),
                    testing::EndsWith(
                        fmt::format("HTTP status {} for {}: GitHub's limit of requests without a "
                                    "sign-in is spent; it can be asked again from {:%Y-%m-%d %H:%M} UTC",
                                    status,
                                    url + "?per_page=100",
                                    reset + seconds{40})));
        // The player reads whose limit it is and from when, and so again when it is asked again, when it is
        // sent nothing and the same words come back at once.
        const auto told = fmt::format(
            "GitHub's limit of requests without a sign-in is spent. Try again from {:%Y-%m-%d %H:%M} UTC",
            reset + seconds{40});
        EXPECT_EQ(test::player_sentence_of([&] { get_github_releases("o", "r", client, {}); }), told);
        const auto again = test::failure_of([&] { get_github_releases("o", "r", client, {}); });
        EXPECT_THAT(again, testing::HasSubstr(fmt::format("HTTP status {} for {}", status, url)));
        EXPECT_THAT(again, testing::HasSubstr("can be asked again from"));
        EXPECT_EQ(test::player_sentence_of([&] { get_github_releases("o", "r", client, {}); }), told);
        EXPECT_EQ(web.requests().size(), 1U);
    }

    // A refusal that is no limit names GitHub, with what to do, above what GitHub said.
    web.serve_answer(url, {.status = 401, .body = R"({"message": "Bad credentials"})"});
    const auto refused = attempt([&] { get_github_releases("o", "r", client, {}); }).value_or(Error{""});
    EXPECT_EQ(refused.player_sentence(),
              "GitHub refused the request (HTTP status 401). Try again later, and if it lasts, look for an "
              "update of the launcher");
    EXPECT_THAT(refused.chain().back(), testing::EndsWith(": Bad credentials"));

    // A secondary limit asks for a short wait, which is waited out.
    web.serve_in_turn(url,
                      {{.status = 403, .headers = {{"retry-after", "1"}, {"x-ratelimit-remaining", "50"}}},
                       {.body = "[]"}});
    web.forget_requests();
    EXPECT_TRUE(get_github_releases("o", "r", client, {}).empty());
    EXPECT_EQ(web.requests().size(), 2U);
}

// Its release downloads answer from other hosts, with the same headers, and whichever client fetches them
// reads them by its rules: one that names no service, and one that names another that claims every answer.
TEST_F(Services, GithubsResetIsATimeOnEveryOneOfItsHosts) {
    using namespace std::chrono;
    const auto reset = floor<minutes>(system_clock::now()) + hours{1} + seconds{20};
    const auto told = fmt::format(
        "GitHub's limit of requests without a sign-in is spent. Try again from {:%Y-%m-%d %H:%M} UTC",
        reset + seconds{40});
    for (const std::string url : {"https://api.github.com/repos/o/r/releases",
                                  "https://github.com/o/r/releases/download/v1/a.zip",
                                  "https://objects.githubusercontent.com/a",
                                  "https://release-assets.githubusercontent.com/a",
                                  "https://codeload.github.com/o/r/zip/refs/tags/v1",
                                  "https://raw.githubusercontent.com/o/r/main/a"}) {
        for (const bool names_another : {false, true}) {
            const HttpClient fresh;
            const auto client =
                names_another ? fresh.for_service({.name = "Adoptium", .refusal_advice = "Try again later"})
                              : fresh;
            web.serve_answer(
                url,
                {.status = 403,
                 .headers = {{"x-ratelimit-remaining", "0"},
                             {"x-ratelimit-reset", std::to_string(reset.time_since_epoch().count())}}});
            const auto failure = attempt([&] { download_bytes(url, client, {}); });
            ASSERT_TRUE(failure) << url;
            EXPECT_EQ(failure->player_sentence(), told) << url << ' ' << names_another;
            EXPECT_THAT(
                failure->chain().back(),
                testing::EndsWith(fmt::format("GitHub's limit of requests without a sign-in is spent; "
                                              "it can be asked again from {:%Y-%m-%d %H:%M} UTC",
                                              reset + seconds{40})));
        }
    }
}

} // namespace
} // namespace zorv::net
