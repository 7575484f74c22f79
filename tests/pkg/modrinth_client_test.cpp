#include "pkg/modrinth/client.h"
#include "support/base/failure_of.h"
#include "support/common/throwaway_profile.h"
#include "support/net/stand_in_web.h"
#include "support/platform/resident_peak.h"

#include <gmock/gmock.h>

#include <utility>

namespace zorv::pkg {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Members are built in this order and destroyed in reverse, so the profile and the web exist
// before the client and outlast it.
struct Services : testing::Test {
    test::ThrowawayProfile profile;
    test::StandInWeb web;
    net::HttpClient client;
};

// Modrinth's failures name it, and say what the player can do.
TEST_F(Services, AModrinthFailureNamesModrinthAndWhatToDo) {
    const std::string url = "https://api.modrinth.com/v2/project/sodium";
    // Each call replaces the answer for the same address and asks again. The fallback error keeps
    // an unexpected success from dereferencing an empty optional: the text checks below then fail
    // instead.
    const auto failure = [&](test::WebAnswer answer) {
        web.serve_answer(url, std::move(answer));
        const auto failed = attempt([&] { modrinth::get_project("sodium", client, {}); });
        return failed ? *failed : Error{"no failure"};
    };
    const auto lasting = failure({.status = 503});
    EXPECT_EQ(lasting.player_sentence(), "Modrinth failed (HTTP status 503). Try again later");
    // The last link of the chain is the innermost cause, and it keeps the bare status and the
    // address that the player's sentence leaves out.
    EXPECT_EQ(lasting.chain().back(), "HTTP status 503 for " + url);
    // The status is not set to a failure here; it is the content that cannot be used. The player
    // reads about a web page, while the full line still names the request.
    const auto page = failure({.body = "<html>Welcome to the airport</html>", .content_type = "text/html"});
    EXPECT_THAT(page.player_sentence(), StartsWith("api.modrinth.com answered with a web page"));
    EXPECT_THAT(page.one_line(), HasSubstr("Modrinth's answer to " + url + " cannot be read"));

    // A refusal that the launcher has no words for names Modrinth, with what Modrinth said and the Part's
    // words beneath, whichever of its endpoints refused.
    const std::string bulk = "https://api.modrinth.com/v2/versions";
    const auto refusal = test::WebAnswer{
        .status = 400,
        .body = R"({"error": "invalid_input", "description": "Error while validating input"})"};
    // One endpoint takes a project in its path and the other a list of ids in its query, and both
    // must word the same refusal alike.
    const struct {
        std::string url;
        std::function<void()> ask;
    } endpoints[] = {
        {url, [&] { modrinth::get_project("sodium", client, {}); }},
        {bulk, [&] { modrinth::get_versions(std::vector<std::string>{"a"}, client, {}); }},
    };
    for (const auto& [address, ask] : endpoints) {
        web.serve_answer(address, refusal);
        const auto refused = attempt(ask).value_or(Error{"no failure"});
        EXPECT_EQ(
            refused.player_sentence(),
            "Modrinth refused the request (HTTP status 400). Try again later, and if it lasts, look for "
            "an update of the launcher")
            << address;
        // The description from the JSON body is appended to the innermost cause, so it stays in
        // the details and out of the player's sentence.
        EXPECT_THAT(refused.chain().back(), testing::EndsWith(": Error while validating input"));
        EXPECT_THAT(refused.one_line(), HasSubstr("Server reported an error: Modrinth refused")) << address;
    }
}

TEST_F(Services, AModrinthSearchTurnsItsFiltersIntoFacetGroups) {
    web.serve("https://api.modrinth.com/v2/search",
              R"({"hits": [{"project_id": "AANobbMI"}], "total_hits": 7})");
    // The values probe the edges: a count above what is sent, characters that need escaping in a
    // query and in JSON, and a loader that has no facet.
    const auto results = modrinth::search(
        {.count = 255,
         .skip = 20,
         .search = "a&b c",
         .types = {PackageType::Bundle, PackageType::ResourcePack},
         .minecraft_versions = {"1.\"20"},
         .loaders = {Loader::Glowstone, Loader::NeoForged},
         .categories = {PackageCategory::Space, PackageCategory::Building, PackageCategory::Magic}},
        client,
        {});
    EXPECT_EQ(results.hits.at(0).id, "AANobbMI");
    const auto request = web.requests().at(0);
    // The count of 255 is cut to 100. In the query `&` becomes %26 and the space %20, so neither
    // can end the parameter early.
    EXPECT_THAT(request.target, StartsWith("/v2/search?limit=100&query=a%26b%20c&facets=%5B"));
    // Modrinth requires every outer group to match, and within a group any one entry is enough.
    // The kinds of filter therefore get separate groups, while values of one kind share a group.
    // Glowstone adds nothing, which leaves neoforge alone, and the quote in the version is escaped
    // so that the JSON stays whole.
    EXPECT_EQ(request.fields.at("facets"),
              R"([["project_types=modpack","project_types=resourcepack"],["versions=1.\"20"],)"
              R"(["categories=neoforge"],["categories=blocks","categories=decoration","categories=magic"]])");

    // Vanilla gives no facet, and with no other filter the whole `facets` parameter is left out,
    // as is the empty query. The count that was not set is sent as limit=0.
    modrinth::search({.skip = 3, .loaders = {Loader::Vanilla}}, client, {});
    EXPECT_EQ(web.requests().at(1).target, "/v2/search?limit=0&offset=3");
}

TEST_F(Services, AThousandModrinthVersionsAreAskedForInBatches) {
    // Answers whatever ids a request carries, in their order, so the test holds for any batch
    // size. The versions are written in array form, where position decides the field.
    web.handle("https://api.modrinth.com/v2/versions", [](const test::WebRequest& request) {
        json::Array versions;
        for (const auto& id : json::read_text<std::vector<std::string>>(request.fields.at("ids")))
            versions.push_back(
                json::parse(fmt::format(R"(["{}", "p", "n", "1", "beta", [], [], [], [], false, "d"])", id)));
        return test::WebAnswer{.body = json::to_text(versions)};
    });
    // An empty list is answered without any request.
    EXPECT_TRUE(modrinth::get_versions({}, client, {}).empty());
    EXPECT_TRUE(web.requests().empty());

    std::vector<std::string> ids;
    ids.reserve(1001);
    // Padding to eight digits gives every id the same length in the address, and 1001 leaves a
    // remainder for a round batch size such as 100.
    for (int number = 0; number < 1001; ++number)
        ids.push_back(fmt::format("{:08}", number));
    std::vector<std::string> received;
    for (const auto& version : modrinth::get_versions(ids, client, {}))
        received.push_back(version.id);
    // Comparing the whole list shows that no id is lost or doubled where batches meet, and that
    // the results keep the order asked for.
    EXPECT_EQ(received, ids);
}

TEST_F(Services, AModrinthProjectIsReadInEachOfItsShapes) {
    web.serve("https://api.modrinth.com/v2/project/a/b", R"({
        "project_id": "x", "project_type": "resourcepack", "body": null, "license": {"id": "MIT", "name": "n"},
        "loaders": ["neoforge", "Fabric", {"iris": null}],
        "gallery": ["u", {"url": "small", "raw_url": "large", "featured": true}]})");
    const auto project = modrinth::get_project("a/b", client, {});
    // The slash in the id is sent as %2F, so it stays within one path segment instead of adding
    // another.
    EXPECT_EQ(web.requests().at(0).target, "/v2/project/a%2Fb");
    EXPECT_EQ(project.project_type, modrinth::ProjectType::ResourcePack);
    EXPECT_EQ(project.license.id, "MIT");
    // Loader names are matched by exact case, so "neoforge" is known and "Fabric" is not. An
    // object with a single key gives that key as the name.
    EXPECT_EQ(project.loaders.at(0).known(), modrinth::KnownModrinthLoader::NeoForge);
    EXPECT_EQ(project.loaders.at(1).known(), std::nullopt);
    EXPECT_EQ(project.loaders.at(2).name, "iris");
    // A gallery entry that is only a string serves as both the shown and the raw address, and it
    // is not featured.
    EXPECT_THAT(project.gallery.value(),
                ElementsAre(FieldsAre("u", "u", false), FieldsAre("small", "large", true)));

    // What the API may leave out or null, or add to its enumerations, leaves the rest readable.
    web.serve("https://api.modrinth.com/v2/project/sparse", R"({
        "project_type": "minigame", "client_side": "sometimes", "server_side": null, "title": null, "license": {"name": "n"},
        "gallery": [{"url": "u", "featured": true, "created": "2024"}, null, {"title": "no address"}],
        "donation_urls": [{"platform": "Other"}, {"url": "https://give"}]})");
    const auto sparse = modrinth::get_project("sparse", client, {});
    // An unknown project type becomes Other but keeps its own name beside it, while an unknown or
    // null side is read as Unknown.
    EXPECT_EQ(sparse.project_type, modrinth::ProjectType::Other);
    EXPECT_EQ(sparse.project_type_name, "minigame");
    EXPECT_EQ(sparse.client_side, modrinth::SideSupport::Unknown);
    EXPECT_EQ(sparse.server_side, modrinth::SideSupport::Unknown);
    EXPECT_EQ(sparse.title, "");
    // A license without an id is read as "ARR".
    EXPECT_EQ(sparse.license.id, "ARR");
    // A missing raw_url takes the value of url. Entries with no url are dropped, here and in the
    // donation list, without failing the project.
    EXPECT_THAT(sparse.gallery.value(), ElementsAre(FieldsAre("u", "u", true)));
    EXPECT_THAT(sparse.donation_urls, ElementsAre(FieldsAre("https://give")));

    web.serve("https://api.modrinth.com/v2/project/sparse/members",
              R"([{"team_id": "t", "user": {"username": "late"}}, {"team_id": "t", "ordering": 0,
                  "user": {"username": "first"}}])");
    // A member without an ordering gets the largest 32-bit value, which would sort after any real
    // one. The list itself keeps the order of the answer, so "late" still comes first.
    EXPECT_THAT(modrinth::get_members("sparse", client, {}),
                ElementsAre(FieldsAre(std::numeric_limits<std::int32_t>::max(), FieldsAre("late"), "t"),
                            FieldsAre(0, FieldsAre("first"), "t")));

    // An unknown name is accepted as a project type, but a number is not.
    web.serve("https://api.modrinth.com/v2/project/bad", R"({"project_type": 3})");
    EXPECT_THAT(test::failure_of([&] { modrinth::get_project("bad", client, {}); }),
                StartsWith("Failed to download Modrinth project: Failed to parse JSON: "));
}

TEST_F(Services, AModrinthVersionNeedsNoDependenciesAndTakesAnyDigestOrType) {
    web.serve("https://api.modrinth.com/v2/versions", R"([{
        "id": "v", "project_id": "p", "name": "n", "version_number": "1", "version_type": "nightly",
        "loaders": [], "game_versions": [], "featured": false, "date_published": "d",
        "files": [{"url": "u", "filename": "f", "primary": true, "size": 1, "hashes": {"sha1": "ab"}},
                  {"url": "w", "filename": "g", "primary": false, "size": null, "hashes": {}}]}])");
    const auto versions = modrinth::get_versions(std::vector<std::string>{"v"}, client, {});
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(versions.size(), 1U);
    // A version type that is not known, such as "nightly", is read as Alpha.
    EXPECT_EQ(versions[0].version_type, modrinth::ModrinthVersionType::Alpha);
    EXPECT_TRUE(versions[0].dependencies.empty());
    EXPECT_EQ(versions[0].files.at(0).hashes.sha1, "ab");
    EXPECT_EQ(versions[0].files.at(0).hashes.sha512, std::nullopt);
    EXPECT_EQ(versions[0].files.at(0).size, 1U);
    // A null size is read as no size, not as zero.
    EXPECT_EQ(versions[0].files.at(1).size, std::nullopt);
}

// Modrinth sends null for much that a version or a search may lack, and that means none.
TEST_F(Services, ModrinthsNullIsNoneWhereAnAnswerMayLackIt) {
    web.serve("https://api.modrinth.com/v2/versions", R"([{
        "id": "v", "project_id": "p", "name": null, "version_number": "1", "version_type": null,
        "loaders": null, "game_versions": null, "featured": null, "date_published": null, "dependencies": null,
        "files": [{"url": "u", "filename": "f", "primary": null, "hashes": null}]},
        {"id": "w", "project_id": "p", "name": "n", "version_number": "2", "version_type": "release",
         "loaders": [], "game_versions": [], "featured": false, "date_published": "d", "files": null}])");
    const auto versions = modrinth::get_versions(std::vector<std::string>{"v", "w"}, client, {});
    ASSERT_EQ(versions.size(), 2U);
    EXPECT_THAT(versions[0].game_versions, testing::IsEmpty());
    EXPECT_THAT(versions[0].loaders, testing::IsEmpty());
    EXPECT_FALSE(versions[0].featured);
    // FieldsAre compares the members by position, in the order they are declared: a new field in
    // the file or hash record has to be added here too. The null `primary` reads as false, and
    // null `hashes` as a record with both digests absent.
    EXPECT_THAT(versions[0].files,
                ElementsAre(FieldsAre("u", "f", false, FieldsAre(std::nullopt, std::nullopt), std::nullopt)));
    EXPECT_THAT(versions[1].files, testing::IsEmpty());

    web.serve("https://api.modrinth.com/v2/search", R"({"hits": null, "total_hits": 0})");
    EXPECT_THAT(modrinth::search({.count = 10}, client, {}).hits, testing::IsEmpty());
}

// What cannot be null, or cannot be read at all, is told as Modrinth's answer to a request, not in a reader's
// words alone; a project that Modrinth does not have is named, whatever the body of the 404.
TEST_F(Services, AModrinthAnswerThatCannotBeReadSaysWhatCameForWhichRequest) {
    const std::string versions_url = "https://api.modrinth.com/v2/versions";
    // This is the id list ["v"] as it appears percent-encoded in the request. The failure must
    // quote the full address, not only the endpoint.
    const std::string asked = versions_url + "?ids=%5B%22v%22%5D";
    // Holds every remaining field with a valid value, so that the one null in each row below is
    // the only reason to fail.
    const std::string version =
        R"("project_id": "p", "name": "n", "version_number": "1", "version_type": "release", "loaders": [],
           "game_versions": [], "featured": false, "date_published": "d")";
    // The last row leaves the problem empty because only the sentence before it is fixed: what the
    // JSON reader says about the page is not compared.
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"id": null, )" + version + R"(, "files": []}])",
         "Modrinth sent null for the `id` of a version"},
        {R"([{"id": "v", )" + version + R"(, "files": [{"url": null, "filename": "f", "hashes": {}}]}])",
         "Modrinth sent null for the `url` of a file"},
        {"<html>busy</html>", ""},
    };
    for (const auto& [body, problem] : cases) {
        web.serve(versions_url, body);
        EXPECT_THAT(
            test::failure_of([&] { modrinth::get_versions(std::vector<std::string>{"v"}, client, {}); }),
            StartsWith(fmt::format("Failed to parse JSON: Modrinth's answer to {} cannot be read. Try again "
                                   "later, and tell Modrinth if it lasts: {}",
                                   asked,
                                   problem)))
            << body;
    }

    web.serve("https://api.modrinth.com/v2/project/lamp/members", R"([{"team_id": "t", "user": null}])");
    EXPECT_THAT(test::failure_of([&] { modrinth::get_members("lamp", client, {}); }),
                HasSubstr("Modrinth sent null for the `user` of a team member"));

    // The sentence stands above the status that it explains, beneath the steps that met it.
    const std::pair<std::string, std::string> missing[] = {
        {"", ""}, {R"({"error": "not_found", "description": "gone"})", ": gone"}};
    // The first answer has no body and the second explains itself. The explanation is added after
    // the address in the full text, and the player's sentence is the same for both.
    for (const auto& [body, said] : missing) {
        web.serve_answer("https://api.modrinth.com/v2/project/gone", {.status = 404, .body = body});
        const auto get = [&] { modrinth::get_project("gone", client, {}); };
        EXPECT_EQ(
            test::failure_of(get),
            "Failed to download Modrinth project: Failed to download JSON data: Server reported an error: "
            "Modrinth has no project 'gone': check its id or slug: HTTP status 404 for "
            "https://api.modrinth.com/v2/project/gone" +
                said)
            << body;
        EXPECT_EQ(test::player_sentence_of(get), "Modrinth has no project 'gone': check its id or slug")
            << body;
    }
}

// The fields read since, such as a file's size, are read by key alone, so that an array holds the same values
// as before.
TEST(ModrinthRecords, InArrayFormHoldTheirFirstFieldsOnly) {
    // The file goes in as the only entry of the seventh element, the list of files. Each case can
    // then vary the file alone.
    const auto version = [](std::string_view file) {
        return fmt::format(R"([["v", "p", "n", "1", "release", [], [{}], [], [], false, "d"]])", file);
    };
    // A file in array form has four elements and its hashes one, so the second digest and the size
    // cannot be given this way and stay absent.
    const auto versions =
        json::read_text<std::vector<modrinth::Version>>(version(R"(["u", "f", true, ["h"]])"));
    EXPECT_THAT(versions.at(0).files,
                ElementsAre(FieldsAre("u", "f", true, FieldsAre("h", std::nullopt), std::nullopt)));
    // The closing bracket is left off on purpose: the next check closes the array after eleven
    // elements, and the last check of this test adds a twelfth first.
    const auto hit = R"(["i", "s", "mod", "t", "d", [], [], null, null, null, 7)";
    EXPECT_EQ(
        json::read_text<modrinth::SearchResults>(fmt::format(R"({{"hits": [{}]], "total_hits": 1}})", hit))
            .hits.at(0)
            .downloads,
        7U);

    // Array lengths must match exactly. An extra element is refused rather than ignored, and a
    // short array is not filled with defaults, both for the file and for the hashes nested in it.
    const std::pair<std::string, std::string> refused[] = {
        {version(R"(["u", "f", true, ["h"], 5])"),
         "invalid length 5, expected struct Download with 4 elements"},
        {version(R"(["u", "f", true])"), "invalid length 3, expected struct Download with 4 elements"},
        {version(R"(["u", "f", true, ["h", "s"]])"),
         "invalid length 2, expected struct Hashes with 1 element"},
        {version(R"(["u", "f", true, []])"), "invalid length 0, expected struct Hashes with 1 element"},
    };
    for (const auto& [text, failure] : refused)
        EXPECT_THAT(
            test::failure_of([&, &text = text] { json::read_text<std::vector<modrinth::Version>>(text); }),
            HasSubstr(failure))
            << text;
    EXPECT_THAT(test::failure_of([&] {
                    json::read_text<modrinth::SearchResults>(
                        fmt::format(R"({{"hits": [{}, "a"]], "total_hits": 1}})", hit));
                }),
                HasSubstr("invalid length 12, expected struct SearchedProject with 11 elements"));
}

// What the launcher does not read of a version, however deep in it, costs a few times its size to pass over.
TEST(ModrinthVersion, IsReadInAFewTimesWhatItPassesOver) {
    // The text stops inside the array of "x", a key that the reader does not use, so the loop can
    // add to it.
    std::string text = R"([{"id": "v", "project_id": "p", "name": "n", "version_number": "1",
        "version_type": "release", "loaders": [], "game_versions": [], "featured": false, "date_published": "d",
        "files": [{"url": "u", "filename": "f", "hashes": {}, "x": [[])";
    // The shift binds tighter than the comparison, so the limit is 8 MiB. At three characters a
    // turn that makes about 2.8 million empty arrays, and building a value for each would cost far
    // more than its text.
    while (text.size() < 8 << 20)
        text += ",[]";
    // Closes, from the inside out, the array of "x", the file, the list of files, the version and
    // the outer list.
    text += "]}]}]";
    // Created only once the text is complete, so that the span it watches is the reading and not
    // the building.
    const test::ResidentPeak peak;
    // Where the peak cannot be measured, the bound below would prove nothing, so the test is
    // skipped instead of passing.
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    EXPECT_EQ(json::read_text<std::vector<modrinth::Version>>(text).at(0).files.at(0).url, "u");
    // Six times the text is roughly 48 MiB. The size is cast to a signed type to match the
    // measured peak.
    EXPECT_LT(peak.most(), 6 * static_cast<std::int64_t>(text.size()));
}

TEST(ModrinthVersion, ItsDownloadIsThePrimaryFileElseTheFirst) {
    modrinth::Version version;
    // A version without files has nothing to fall back on, so asking for its download fails.
    EXPECT_THAT(test::failure_of([&] { version.primary_download(); }), HasSubstr("no downloads"));
    version.files = {{.url = "a"}, {.url = "b"}};
    EXPECT_EQ(version.primary_download().url, "a");
    // The second file is marked, so a result of "b" shows that the mark outweighs the position.
    version.files[1].primary = true;
    EXPECT_EQ(version.primary_download().url, "b");
}

} // namespace
} // namespace zorv::pkg
