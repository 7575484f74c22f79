#include "updater/update_check.h"

#include "support/base/failure_of.h"
#include "support/net/stand_in_web.h"
#include "updater/update_server.h"

#include <fmt/chrono.h>
#include <gmock/gmock.h>

namespace zorv::updater {
namespace {

using test::failure_of;
using test::WebAnswer;
using testing::StartsWith;

TEST(UpdateAddress, MustBeHttpsOrReallyLeadToThisMachine) {
    for (const auto* good :
         {"https://example.org/a", "http://localhost", "http://localhost:8/a", "http://127.0.0.1/"})
        EXPECT_NO_THROW(validate_update_url(good, "manifest")) << good;
    for (const auto* bad : {"http://example.org/",
                            "http://localhost.evil.example/",
                            "http://localhost:80@evil.example/",
                            "http://127.0.0.1:@evil.example",
                            "http://127.0.0.10/",
                            "HTTPS://example.org/",
                            " https://example.org/",
                            "https://",
                            "file:///etc/passwd",
                            ""})
        EXPECT_EQ(failure_of([&] { validate_update_url(bad, "manifest"); }),
                  "The Zorv Launcher manifest URL must use HTTPS")
            << bad;
}

TEST(UpdateVersion, IsComparedByItsNumbersAlone) {
    using Pair = std::pair<const char*, const char*>;
    // Parts compare as numbers, so 1.10 is newer than 1.9 because 10 exceeds 9, though as text it
    // would sort first. A version without any number, such as "none", is older than 0.1.
    for (const auto& [newer, older] :
         {Pair{"1.10", "1.9"}, {"2", "1.99.99"}, {"1.2.0.1", "1.2"}, {"v0.1", "none"}}) {
        EXPECT_TRUE(is_newer_version(newer, older)) << newer;
        EXPECT_FALSE(is_newer_version(older, newer)) << older;
    }
    // Neither of a pair may be newer than the other. Missing parts count as zero, a suffix after
    // the numbers is ignored, and so are leading letters and empty parts. A part of twenty nines
    // does not fit into 64 bits and must not make its version newer than plain 1.
    for (const auto& [one, same] : {Pair{"1.2", "1.2.0"},
                                    {"0.0.1", "0.0.1-beta.7"},
                                    {"beta-1..2.", "1.2"},
                                    {"1.99999999999999999999", "1"}})
        EXPECT_FALSE(is_newer_version(one, same) || is_newer_version(same, one)) << one;
}

struct UpdateCheck : testing::Test {
    static constexpr auto address = "https://updates.example.org/manifest.json";

    static std::string manifest(std::string_view version, std::string_view download,
                                std::string_view sha256) {
        // The values are pasted in without JSON escaping, so a backslash and an n in an argument
        // reach the reader as an escaped line break.
        return fmt::format(R"({{"version": "{}", "download_url": "{}", "sha256": "{}", "notes": 1}})",
                           version,
                           download,
                           sha256);
    }
    // Reads the configuration anew at each call, so a test can change it between two checks.
    std::optional<UpdateManifest> check() const { return check_for_update_on_startup(config, client, {}); }

    test::StandInWeb web;
    net::HttpClient client;
    ZorvRuntimeConfig config{.launcher = {.version = "1.2"},
                             .updates = {.enabled = true, .manifest_url = address}};
};

TEST_F(UpdateCheck, OffersANewerVersionAndDoesNotExamineAnyOther) {
    // The digest arrives in capitals with a line break after it, and the offer must hold it in
    // lower case without the break.
    web.serve(address, manifest("1.3-rc", "https://example.org/new", std::string(64, 'A') + "\\n"));
    const auto offer = check().value();
    EXPECT_EQ(offer.version, "1.3-rc");
    EXPECT_EQ(offer.sha256, std::string(64, 'a'));
    EXPECT_FALSE(offer.installer);
    EXPECT_EQ(web.requests().at(0).headers.at("user-agent"), "ZorvLauncher/1.2");

    // 1.2.0 equals the running 1.2, so there is nothing to offer. The plain HTTP download and the
    // malformed digest would each be an error in a newer version; that the check returns quietly
    // shows they were not looked at.
    web.serve(address, manifest("1.2.0", "http://example.org/new", "nonsense"));
    EXPECT_FALSE(check());
}

TEST_F(UpdateCheck, AsksNobodyWhenTurnedOff) {
    // Either flag turned off or a blank address is enough. The start-up check then returns
    // nothing, while check_for_update throws for the same settings.
    for (const auto& off :
         {UpdateSettings{false, true, address}, {true, false, address}, {true, true, "  "}}) {
        config.updates = off;
        EXPECT_FALSE(check());
        EXPECT_EQ(failure_of([&] { check_for_update(config, client, {}); }), "Update checks are disabled");
    }
    EXPECT_TRUE(web.requests().empty());
}

TEST_F(UpdateCheck, SaysWhatIsWrongWithAnAnswer) {
    const std::string digest(64, 'a');
    // The two bad digests fail for different reasons: one has 66 characters, the other has the
    // right 64 but ends in g, which is no hexadecimal digit. Failures are compared by their
    // beginning, since details may follow.
    const std::pair<WebAnswer, const char*> cases[]{
        {{.status = 404}, "Update server returned an error"},
        {{.body = R"({"version": "2"})"},
         "Update manifest has an invalid format: updates.example.org sent an answer that the launcher cannot "
         "read. Try again later: "},
        {{.body = "<html>Sign in</html>", .content_type = "text/html"},
         "Update manifest has an invalid format: updates.example.org answered with a web page instead of the "
         "data that the launcher asked for"},
        {{.body = manifest("2", "http://example.org/", digest)},
         "The Zorv Launcher download URL must use HTTPS"},
        {{.body = manifest("2", "https://example.org/", digest + "aa")},
         "Update manifest contains an invalid SHA-256"},
        {{.body = manifest("2", "https://example.org/", digest.substr(1) + 'g')},
         "Update manifest contains an invalid SHA-256"},
        {WebAnswer::redirect("http://localhost:80@evil.example/"),
         "Failed to check for Zorv Launcher updates: updates.example.org sent the launcher on to an address "
         "that it does not follow. Try again later: Refused the redirect from "},
    };
    for (const auto& [answer, failure] : cases) {
        web.serve_answer(address, answer);
        EXPECT_THAT(failure_of([&] { check(); }), StartsWith(failure));
    }
    // The refused redirect must not cause a request to its target, nor may a check fetch the
    // download.
    EXPECT_THAT(web.requested_urls(), testing::Each(address));
}

// The check at start-up has its own time limit, which a busy server's waits do not stretch.
TEST_F(UpdateCheck, KeepsItsTimeLimitWhenTheServerAsksToWait) {
    for (const char* wait : {"300", "13"}) {
        // Each its own client, since one holds a host whose wait it did not wait for.
        client = net::HttpClient{};
        web.serve_answer(address, {.status = 429, .headers = {{"retry-after", wait}}});
        // The count below is per wait, so the request of the previous round has to go.
        web.forget_requests();
        // A wait of minutes also says from when the server can be asked again.
        EXPECT_THAT(
            failure_of([&] { check(); }),
            testing::AllOf(StartsWith("Update server returned an error: updates.example.org takes no more "
                                      "requests for now. Try again later, from "),
                           testing::HasSubstr(fmt::format(
                               ": HTTP status 429 for {}: the server takes no more requests for {} seconds, "
                               "longer than the launcher waits for it here",
                               address,
                               wait))));
        // A second request would mean that the check had waited and tried again.
        EXPECT_EQ(web.requests().size(), 1U);
    }
}

// GitHub's reset is the time at which its limit is given again, on the pages that releases are served from
// too.
TEST_F(UpdateCheck, ReadsGithubsResetAsTheTimeItIsAskedAgainFrom) {
    using namespace std::chrono;
    // The 20 seconds put the reset between two full minutes, and the messages must round it up: at
    // 10:15:42 the reset is 11:15:20 and the text says 11:16, which is the reset plus 40 seconds.
    // Rounded down, it would name a time at which the limit still holds.
    const auto reset = floor<minutes>(system_clock::now()) + hours{1} + seconds{20};
    config.updates.manifest_url = "https://github.com/o/r/releases/latest/download/manifest.json";
    web.serve_answer(config.updates.manifest_url,
                     {.status = 403,
                      .headers = {{"x-ratelimit-remaining", "0"},
                                  {"x-ratelimit-reset", std::to_string(reset.time_since_epoch().count())}}});
    const auto said = fmt::format("GitHub's limit of requests without a sign-in is spent; it can be asked "
                                  "again from {:%Y-%m-%d %H:%M} UTC",
                                  reset + seconds{40});
    EXPECT_THAT(
        failure_of([&] { check(); }),
        StartsWith(fmt::format("Update server returned an error: GitHub's limit of requests without a "
                               "sign-in is spent. Try again from {:%Y-%m-%d %H:%M} UTC: HTTP status 403",
                               reset + seconds{40})));
    // The same client is used again on purpose, since it is the one that remembers the reset.
    EXPECT_THAT(failure_of([&] { check(); }), testing::HasSubstr(said));
    // Held until then: the second check is told so without being sent.
    EXPECT_EQ(web.requests().size(), 1U);
}

} // namespace
} // namespace zorv::updater
