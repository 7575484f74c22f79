#include "base/files.h"
#include "pkg/package.h"
#include "support/base/failure_of.h"
#include "support/common/throwaway_profile.h"
#include "support/net/stand_in_web.h"

#include <gmock/gmock.h>

namespace zorv::pkg {
namespace {

using testing::StartsWith;

constexpr auto url = "https://packages.example/sodium.json";
constexpr auto sodium = R"({"meta":{"name":"Sodium"}})";

struct RemotePackages : testing::Test {
    // The request has a "slug." prefix and a version, and neither gets into the name of the cached
    // file, which is built from the repository and the id alone.
    std::optional<std::string> name_in_a_new_run() const {
        const Package package{PkgRequest::parse("main:slug.sodium@5"),
                              RemotePackage{url, profile.paths().pkg},
                              PackageContentType::Declarative};
        return package.get_metadata({})->name;
    }

    test::ThrowawayProfile profile;
    test::StandInWeb web;
    // Must stay below profile, since members are initialised in the order of their declaration and
    // this path is read from it.
    fs::path cache = profile.paths().pkg / "main_sodium.json";
};

TEST_F(RemotePackages, AreTriedThreeTimesAndThenNeverFetchedAgain) {
    web.serve(url, sodium);
    // Five cuts cover all three tries of the first run and two of the second, whose third try
    // succeeds. That makes the six requests counted at the end, so the last run adds none and
    // reads the cache.
    web.spoil(url, test::Fault::CutShort, 5);
    EXPECT_THAT(test::failure_of([&] { name_in_a_new_run(); }), StartsWith("Failed to parse: Failed to"));
    EXPECT_EQ(name_in_a_new_run(), "Sodium");
    EXPECT_EQ(read_file(cache), sodium);

    web.serve(url, "{}");
    EXPECT_EQ(name_in_a_new_run(), "Sodium");
    EXPECT_EQ(web.requests().size(), 6U);
}

// Three tries with a bound each would hold the package three times as long as one may take.
TEST_F(RemotePackages, ShareOneBoundBetweenTheirTries) {
    using namespace std::chrono_literals;
    // Half of the text comes in some 0.4 s before each cut, so the bound holds two tries, not three.
    web.serve_answer(url, {.body = std::string(40, ' '), .fault = test::Fault::TrickleCutShort});
    // The first try uses about 0.4 s of the 0.7 s and leaves 0.3 s, too little for a second one,
    // which therefore ends in the timeout.
    const net::HttpClient paced{{.stall = test::short_stall, .slowest = 10, .document = 700ms}};
    const Package package{PkgRequest::parse("main:sodium"),
                          RemotePackage{url, profile.paths().pkg, paced},
                          PackageContentType::Declarative};
    EXPECT_THAT(test::failure_of([&] { package.get_metadata({}); }), testing::HasSubstr("timed out"));
    EXPECT_EQ(web.requests().size(), 2U);
}

TEST_F(RemotePackages, ThatFailedAreNotAskedForAgainByTheSameRun) {
    web.serve_answer(url, {.status = 404});
    const Package package{PkgRequest::parse("main:sodium"),
                          RemotePackage{url, profile.paths().pkg},
                          PackageContentType::Declarative};
    for (int time = 0; time < 3; ++time) {
        EXPECT_THAT(test::failure_of([&] { package.get_metadata({}); }),
                    testing::HasSubstr("HTTP status 404"));
        EXPECT_THAT(test::failure_of([&] { package.get_properties({}); }),
                    testing::HasSubstr("HTTP status 404"));
    }
    // Six calls on one object lead to no more requests than one round of tries, so the failure is
    // kept and given again.
    EXPECT_EQ(web.requests().size(), 3U);
}

TEST_F(RemotePackages, WhatDoesNotParseIsNeitherCachedNorTakenFromTheCache) {
    // A login page arrives as a good answer, so only parsing can tell that it is not a package.
    // The text must be parsed before it is written to the cache.
    web.serve(url, "<html>Sign in to this network</html>");
    EXPECT_THAT(test::failure_of([&] { name_in_a_new_run(); }),
                StartsWith("Failed to parse: Failed to deserialize declarative package"));
    EXPECT_FALSE(path_exists(cache));

    // A damaged copy is kept until a sound one replaces it.
    constexpr auto damaged = R"({"meta":{"na)";
    write_file(cache, damaged);
    web.set_offline(true);
    EXPECT_ANY_THROW(name_in_a_new_run());
    EXPECT_EQ(read_file(cache), damaged);
    // Appending with += changes a copy of the path and adds no separator, which puts the set-aside
    // file right beside the cached one.
    EXPECT_FALSE(path_exists(fs::path{cache} += ".damaged"));
    web.set_offline(false);
    web.serve(url, sodium);
    EXPECT_EQ(name_in_a_new_run(), "Sodium");
    EXPECT_EQ(read_file(cache), sodium);
    EXPECT_EQ(read_file(fs::path{cache} += ".damaged"), damaged);
}

TEST(PackageCache, NoRequestLeadsOutOfItsFolder) {
    const auto cached_as = [](const PkgRequest& request) {
        return package_cache_path(request, PackageContentType::Script, "pkg").generic_string();
    };
    // A slash or backslash is written as its percent code, so the dots left in "..%5Cx" cannot
    // climb out of the folder. "nul" gets a percent sign because Windows reserves that name for a
    // device, even with an extension.
    EXPECT_EQ(cached_as({.id = "my-pack"}), "pkg/my-pack.pkg.txt");
    EXPECT_EQ(cached_as({.id = "..\\x", .repository = "/etc"}), "pkg/%2Fetc_..%5Cx.pkg.txt");
    EXPECT_EQ(cached_as({.id = "nul"}), "pkg/%nul.pkg.txt");
}

TEST(Package, ListsEachReleaseOnce) {
    const auto releases = [](std::string text, PackageContentType type) {
        return json::to_text(Package{{}, InlinePackage{std::move(text)}, type}.get_content_versions({}));
    };
    // Of the two entries for a, the first is kept with its URL. The entry without a content
    // version stays as a release of its own and moves to the front.
    EXPECT_EQ(
        releases(R"({"addons":{"a":["mod",null,[{"content_versions":"a","url":"1"},{"content_versions":"a"},
                                                    {"content_versions":"b"},{"url":"2"}]]}})",
                 PackageContentType::Declarative),
        R"([{"url":"2"},{"content_versions":"a","url":"1"},{"content_versions":"b"}])");
    EXPECT_EQ(releases(R"(@properties { content_versions "x" "y"; })", PackageContentType::Script),
              R"([{"content_versions":"x"},{"content_versions":"y"}])");
}

TEST(Package, AFailureToLoadIsNotRemembered) {
    const test::ThrowawayProfile profile;
    const Package package{{}, LocalPackage{profile.root() / "x"}, PackageContentType::Script};
    EXPECT_EQ(test::failure_of([&] { package.get_metadata({}); }),
              "Failed to parse: Local package path does not exist");
    // The same object succeeds once the file exists, so a failed local load is tried afresh at the
    // next call, unlike a failed download.
    write_file(profile.root() / "x", R"(@meta { name "X"; })");
    EXPECT_EQ(package.get_metadata({})->name, "X");
}

} // namespace
} // namespace zorv::pkg
