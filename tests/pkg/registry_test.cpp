#include "pkg/registry.h"

#include "base/damaged_file.h"
#include "base/files.h"
#include "base/parallel.h"
#include "pkg/modrinth/modrinth_repository.h"
#include "pkg/repo/basic.h"
#include "pkg/repo/built_in.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"
#include "support/platform/resident_peak.h"

#include <gmock/gmock.h>

namespace zorv::pkg {
namespace {

using test::failure_of;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// All repositories of a test share one profile and one web, so two objects with the same id meet
// in the same cache file. Members are built in the order of declaration: published takes web and
// job is drawn from output, so each must stay below what it uses.
class Repositories : public testing::Test {
protected:
    std::shared_ptr<BasicPackageRepository> basic(std::string id, RepoLocation location) {
        return std::make_shared<BasicPackageRepository>(
            std::move(id), std::move(location), profile.paths(), client);
    }
    // Each call gives a new object with nothing in memory, so what a second one knows of the index
    // comes from the cache on disk or from the web.
    auto main_repository() { return basic("main", RemoteRepo{published.url()}); }

    test::ThrowawayProfile profile;
    test::StandInWeb web;
    test::StandInRepository published{web};
    net::HttpClient client;
    test::RecordingOutput output;
    Job job = output.job();
};

// Unknown keys, a null name and a null content type are let through. An unknown flag, a value of
// the wrong type, null package_types and both spellings of the version key together make the read
// throw.
TEST(RepoIndex, ReadsSparseDocumentsAndRefusesWhatItCannotTrust) {
    // pelq_version fills the same field as zorv_version. The key a comes twice and the later entry
    // replaces the earlier one whole, so the url "old" is gone rather than merged in; the repeated
    // flag counts once.
    const auto index =
        json::read_text<RepoIndex>(R"({"metadata": {"pelq_version": "1", "name": null, "new": 1},
        "packages": {"a": {"url": "old"}, "a": {"path": "p", "content_type": null, "flags": ["insecure", "insecure"]}}})");
    EXPECT_EQ(index.metadata, RepoMetadata{.zorv_version = "1"});
    EXPECT_EQ(index.packages.at("a").url, std::nullopt);
    EXPECT_THAT(index.packages.at("a").flags, ElementsAre(PackageFlag::Insecure));
    // An empty array is read as an index without packages, not refused.
    EXPECT_THAT(json::read_text<RepoIndex>("[]").packages, IsEmpty());

    for (const char* bad : {R"({"packages": {"a": {"flags": ["evil"]}}})",
                            R"({"packages": {"a": {"content_type": 1}}})",
                            R"({"metadata": {"package_types": null}})",
                            R"({"metadata": {"zorv_version": "1", "pelq_version": "1"}})"})
        EXPECT_ANY_THROW(json::read_text<RepoIndex>(bad)) << bad;
}

TEST_F(Repositories, AnIndexIsFetchedOnceAndAgainOnlyWhenItsCacheIsDamaged) {
    published.add_mod("a").describe_as({.zorv_version = "0.0.2"});
    // The trailing slash must not change the address: the single request counted below has the
    // same URL as the index of a repository named without it.
    const auto repository = basic("main", RemoteRepo{published.url() + "/"});
    // Eight threads sync one object at once, yet one warning is written and one request is made
    // for all of them.
    parallel_for({.count = 8,
                  .limit = 8,
                  .work = [&](std::size_t, const std::stop_token&) { repository->sync_index(job); }},
                 {});
    EXPECT_THAT(output.lines(),
                ElementsAre("Warning: Minimum Zorv Launcher version for repository main is higher than "
                            "current installation"));

    // b is published after the index was cached, so a new object still lists only a, and the
    // request count stays at one.
    published.add_mod("b");
    EXPECT_THAT(main_repository()->list(job), ElementsAre("a"));
    EXPECT_THAT(web.requested_urls(), ElementsAre(published.index_url()));

    // The damaged cache is set aside only once a sound index replaces it.
    const auto cache = profile.paths().index / "main.json";
    // A cache cut off in the middle of a key cannot be parsed. With the web offline there is
    // nothing to replace it, so listing throws and the file keeps both its text and its name.
    write_file(cache, "{\"pack");
    web.set_offline(true);
    EXPECT_ANY_THROW(main_repository()->list(job));
    EXPECT_EQ(read_file(cache), "{\"pack");
    EXPECT_FALSE(path_exists(fs::path{cache} += ".damaged"));
    web.set_offline(false);
    // Drops earlier lines, so that the warning looked for below must come from this listing.
    output.clear();
    EXPECT_THAT(main_repository()->list(job), ElementsAre("a", "b"));
    // The += changes the path on its left, hence the temporary copy of cache; the result is
    // main.json.damaged.
    EXPECT_EQ(read_file(fs::path{cache} += ".damaged"), "{\"pack");
    EXPECT_THAT(output.lines(),
                testing::Contains(
                    StartsWith(fmt::format("Warning: The file \"{}\" could not be read", to_utf8(cache)))));
}

TEST_F(Repositories, ABadIndexIsNotCachedAndIsTriedAgainByTheNextOperationOnly) {
    // One answer for each attempt: the 500 goes to the first object, the HTML to the second and
    // the empty index to the third.
    web.serve_in_turn(published.index_url(), {{.status = 500}, {.body = "<html>"}, {.body = "{}"}});
    const auto repository = main_repository();
    EXPECT_THAT(failure_of([&] { repository->list(job); }),
                StartsWith("Failed to sync index: Failed to download index: "));
    // Every package that this operation looks for gets the same answer, without asking again.
    EXPECT_THAT(failure_of([&] { repository->query("a", job); }),
                StartsWith("Failed to sync index: Failed to download index: "));
    EXPECT_EQ(web.requests_to(published.index_url()).size(), 1U);

    EXPECT_THAT(failure_of([&] { main_repository()->list(job); }), StartsWith("Failed to sync index: "));
    // Neither failed answer may leave a cache behind, or the third object would read that instead
    // of asking for the sound index.
    EXPECT_FALSE(path_exists(profile.paths().index / "main.json"));
    EXPECT_THAT(main_repository()->list(job), IsEmpty());
}

// The cached index is read again at every launch, offline too: what the launcher does not read of it costs a
// few times its size to pass over.
TEST_F(Repositories, AnIndexIsReadFromItsCacheInAFewTimesItsSize) {
    // The key x, which the index does not know, is filled with empty arrays, three bytes at a
    // time, up to 16 MiB (16 << 20 = 16,777,216). That makes about 5.6 million values, so keeping
    // a node for each would cost far more than the text does.
    std::string text = R"({"packages": {"a": {"url": "https://files.example/a.json"}}, "x": [[])";
    while (text.size() < 16 << 20)
        text += ",[]";
    text += "]}";
    write_file(profile.paths().index / "main.json", text);
    web.set_offline(true);
    // Taken before the text is emptied, as the limit below is measured by it.
    const auto size = static_cast<std::int64_t>(text.size());
    text = {};
    // Measuring starts after the text is built and written, so that only the listing counts.
    const test::ResidentPeak peak;
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    EXPECT_THAT(main_repository()->list(job), ElementsAre("a"));
    EXPECT_LT(peak.most(), 7 * size);
}

// An index has a size of its own, far below what the client holds: past it, a download is refused naming the
// address, a local index naming its file, and a cache is not read, as one that cannot be, but fetched again.
TEST_F(Repositories, AnIndexPastTheSizeOfOneIsNeitherFetchedNorRead) {
    // Makes a file one byte over the limit without writing what lies before: the seek goes to
    // offset most_index_size, and the brace is the byte that follows. A file of exactly
    // most_index_size bytes would not be refused.
    const auto too_large = [](const fs::path& path) {
        platform::File file{path, platform::OpenMode::Truncate};
        file.seek(most_index_size);
        file.write("}");
    };
    web.serve_answer(published.index_url(), {.body = " ", .repeats = most_index_size + 1});
    EXPECT_EQ(
        failure_of([&] { main_repository()->list(job); }),
        fmt::format("Failed to sync index: Failed to download index: Failed to convert download to raw "
                    "bytes: The answer from {} is larger than 64 MiB, far more than any real one; it was "
                    "refused and is not tried again",
                    published.index_url()));

    published.add_mod("a");
    const auto cache = profile.paths().index / "main.json";
    // The oversized cache counts as unreadable and is fetched again; the small size afterwards
    // shows that the new index took its place.
    too_large(cache);
    EXPECT_THAT(main_repository()->list(job), ElementsAre("a"));
    EXPECT_LT(fs::file_size(cache), 1024U);

    const auto local = profile.root() / "index.json";
    // A local index has no second source, so the size that merely caused a new download for the
    // cache is a failure here.
    too_large(local);
    EXPECT_EQ(failure_of([&] { basic("local", LocalRepo{local})->list(job); }),
              fmt::format("Failed to sync index: The file \"{}\" is more than the {} bytes that it may be; "
                          "check that it is the one meant",
                          shown_path(local),
                          most_index_size));
}

TEST_F(Repositories, ARepositoryIdCannotSteerItsCacheFile) {
    // The cache file is named after the id, and this id holds steps up the tree. The second check
    // shows that a file still landed in the index folder, without fixing the name it got.
    basic("../../escaped", RemoteRepo{published.url()})->sync_index(job);
    EXPECT_FALSE(path_exists(profile.paths().internal / "escaped.json"));
    EXPECT_FALSE(fs::is_empty(profile.paths().index));
}

TEST_F(Repositories, EntriesAreLocatedBesideTheIndex) {
    const fs::path folder = profile.root() / "repository";
    // A remote and a local repository read the same four entries. For the remote one a url wins
    // over a path, and leading ./ steps are dropped. An absolute path is refused remotely but used
    // as it stands locally.
    const json::Value packages =
        json::Object{{"both", json::Object{{"url", "https://other.example/x"}, {"path", "x"}}},
                     {"relative", json::Object{{"path", "././sub/x.json"}}},
                     {"absolute", json::Object{{"path", to_utf8(profile.root())}}},
                     {"neither", json::Object{}}};
    const auto index = json::to_text(json::Value{json::Object{{"packages", packages}}});
    web.serve(published.index_url(), index);
    write_file(folder / "index.json", index);

    const auto remote = main_repository();
    const auto url_of = [&](const char* id) {
        return std::get<RemotePackage>(remote->query(id, job)->location).url;
    };
    EXPECT_EQ(url_of("both"), "https://other.example/x");
    EXPECT_EQ(url_of("relative"), published.url() + "/api/zorv_launcher/sub/x.json");
    // The location is worked out by the query, so a bad entry fails its own look-up and leaves the
    // others in the same index usable.
    EXPECT_EQ(failure_of([&] { url_of("absolute"); }),
              "Failed to get location of package: Package path on remote repository is non-relative");
    EXPECT_EQ(failure_of([&] { url_of("neither"); }),
              "Failed to get location of package: Neither url nor path entry present in package");

    const auto local = basic("local", LocalRepo{folder / "index.json"});
    const auto path_of = [&](const char* id) {
        return std::get<LocalPackage>(local->query(id, job)->location).path;
    };
    // Compared as a place and not as a spelling, since the entry was written with ./ steps.
    EXPECT_TRUE(is_same_path(path_of("relative"), folder / "sub" / "x.json"));
    EXPECT_EQ(path_of("absolute"), profile.root());
}

TEST_F(Repositories, TheBuiltInListTakesOnlyTheDistributorsUsableRepositories) {
    // The first is switched off, the second has a blank id and the third a blank url, so these are
    // left out. The last one keeps the spaces around its id: blankness is tested, but nothing is
    // trimmed.
    const ZorvRuntimeConfig settings{
        .repositories = {{"off", "u", false}, {"  ", "u", true}, {"blank", " ", true}, {" on ", "u", true}}};
    std::vector<std::string> ids;
    for (const auto& repository : default_package_repositories(profile.paths(), client, settings))
        ids.push_back(repository->get_id());
    EXPECT_THAT(ids, ElementsAre("core", "modrinth", " on "));
}

TEST_F(Repositories, TheBuiltInOnesDescribeThemselves) {
    std::vector<std::string> described;
    for (const auto& repository : default_package_repositories(profile.paths(), client, {})) {
        const auto metadata = repository->metadata(job);
        described.push_back(metadata.name.value_or("") + ": " + metadata.description.value_or(""));
    }
    EXPECT_THAT(described,
                ElementsAre("Core: The built-in set of packages",
                            "Modrinth: Mods, plugins, resource packs and datapacks from Modrinth"));
}

TEST_F(Repositories, TheFirstRepositoryThatHasAPackageSuppliesItOnce) {
    test::StandInRepository later{web, "https://later.example"};
    // main holds a as a deprecated script and later holds it as a declarative package, so flags
    // and content type tell which repository supplied it.
    published.add_script("a", "", {PackageFlag::Deprecated});
    later.add_mod("a").add_mod("b");
    // The order of the list is the order of search. The first repository cannot be reached, and
    // the third repeats the id main, so three of the four are kept and the earlier main is the one
    // that answers.
    PkgRegistry registry{{basic("broken", RemoteRepo{"https://nowhere.example"}),
                          main_repository(),
                          basic("main", RemoteRepo{"https://hidden.example"}),
                          basic("later", RemoteRepo{later.url()})}};
    EXPECT_EQ(registry.repositories().size(), 3U);

    const auto package = registry.get(PkgRequest::parse("a"), job);
    EXPECT_THAT(package->flags(), ElementsAre(PackageFlag::Deprecated));
    EXPECT_THAT(
        output.lines(),
        ElementsAre(StartsWith(
            "Error: Failed to get package from repository broken: Failed to sync index\n\nCaused by:")));
    // The error of broken did not end the search, but finding the package in main did, so later
    // was not even asked for its index.
    EXPECT_THAT(web.requests_to(later.index_url()), IsEmpty());

    web.forget_requests();
    // A slug and a version in the request do not make it another package: the same pointer comes
    // back, without a request.
    EXPECT_EQ(registry.get(PkgRequest::parse("slug.a@2"), job), package);
    EXPECT_EQ(failure_of([&] { registry.get(PkgRequest::parse("unknown:a"), job); }),
              "Package 'unknown:a' does not exist");
    EXPECT_THAT(web.requested_urls(), IsEmpty());
    // Checked after the empty request list, because naming later makes the registry fetch that
    // repository's index.
    EXPECT_EQ(registry.get(PkgRequest::parse("later:a"), job)->content_type(),
              PackageContentType::Declarative);
}

TEST_F(Repositories, ADeclaredRequestHasTheSlugAndReleaseOfItsPackage) {
    test::StandInModrinth{web}.add({.id = "AABB", .slug = "Fast Mod", .versions = {{"1.0"}, {"2.0+mc"}}});
    published.add_declarative("broken", "{").add_script("script", "");
    auto repositories = default_package_repositories(profile.paths(), client, {});
    repositories.insert(repositories.begin(), main_repository());
    PkgRegistry registry{repositories};
    const auto declared = [&](const char* text) {
        return registry.get_declarative_request(PkgRequest::parse(text), job).text();
    };

    // AABBv2 is the id of the second version, 2.0+mc. The id is replaced by the number with its +
    // written as -, the slug Fast Mod becomes fast-mod, and the ~ stays.
    EXPECT_EQ(declared("AABB@~AABBv2"), "fast-mod.AABB@~2.0-mc");
    // The script supplies no slug and the next package does not exist, so both requests come back
    // as they were written, and silently.
    EXPECT_EQ(declared("kept.script@1"), "kept.script@1");
    EXPECT_EQ(declared("core:missing"), "core:missing");
    EXPECT_THAT(output.lines(), IsEmpty());
    // The document of broken is a lone brace. It costs a warning, but the request is still given
    // back unchanged instead of failing.
    EXPECT_EQ(declared("kept.broken"), "kept.broken");
    EXPECT_THAT(output.lines(), ElementsAre(StartsWith("Warning: Failed to parse")));
}

TEST_F(Repositories, APackageThatARepositoryFailedOrLackedIsNotAskedForAgain) {
    test::StandInModrinth modrinth{web};
    PkgRegistry registry{{std::make_shared<ModrinthRepository>(client)}};
    // All three rounds fail with the same sentence, yet there is one request and one output line:
    // the first failure is kept and given again.
    for (int time = 0; time < 3; ++time)
        EXPECT_THAT(failure_of([&] { registry.get(PkgRequest::parse("AABBCCDD"), job); }),
                    testing::HasSubstr("Modrinth has no project 'AABBCCDD': check its id or slug"));
    EXPECT_EQ(web.requests_to(modrinth.api_url("project/AABBCCDD")).size(), 1U);
    EXPECT_EQ(output.lines().size(), 1U);
}

TEST_F(Repositories, ACancelledLookUpIsNoFailureOfTheRepository) {
    PkgRegistry registry{{main_repository()}};
    std::stop_source stop;
    // The stop is requested while the index is being fetched and the answer then stays silent, so
    // it is the stop that ends the wait.
    web.handle(published.index_url(), [&](const test::WebRequest&) {
        stop.request_stop();
        return test::WebAnswer{.fault = test::Fault::Silence};
    });
    // A job of its own carries the token; the fixture's job was made without one.
    EXPECT_THAT(failure_of([&] { registry.get(PkgRequest::parse("a"), output.job(stop.get_token())); }),
                HasSubstr(Error::cancellation().message()));
    // An ordinary failure writes an error line and the search goes on, as with the broken
    // repository above; a cancellation must do neither.
    EXPECT_THAT(output.lines(), IsEmpty());
}

} // namespace
} // namespace zorv::pkg
