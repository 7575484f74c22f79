#include "plugin/install.h"

#include "base/digest.h"
#include "plugin/plugins_config.h"
#include "plugin/release.h"
#include "plugin_fixture.h"
#include "support/base/archive_builder.h"
#include "support/net/stand_in_web.h"

namespace zorv::plugin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// A plugin whose own program answers `custom_action` with `answer`.
std::vector<test::Member> files_answering(int answer) {
    // The id in the manifest, own, counts only when the caller of the install names none;
    // installed as p, the same archive answers as p. The program finds its script beside itself in
    // bin, so the steps file must stay next to it.
    return {{"plugin.json",
             R"({"id": "own", "protocol_version": 3, "raw_transfer": true, "install_message": "Hello",
                "hooks": {"custom_action": {"executable": "${PLUGIN_DIR}/bin/run${EXE_EXTENSION}"}}})"},
            {.name = fmt::format("bin/run{}", platform::host_system().executable_suffix),
             .contents = read_file(test::stand_in_plugin_program()),
             .executable = true},
            {"bin/custom_action.steps", fmt::format("result {}", answer)}};
}

class Installing : public PluginFixture {
protected:
    std::string failure_of_install(const std::optional<std::string>& id, const std::string& zip) {
        return test::failure_of([&] { install_plugin_from_zip(id, zip, plugins, job); });
    }
};

TEST_F(Installing, ReplacesBothFormsOfTheOldPluginAfterEndingItsWorker) {
    // The worker blocks in read after writing its pid, so it is still running when the install
    // begins.
    const auto old = add("own").steps("start_worker", "write pid $pid\\n\nread");
    plugins.reload(job);
    const auto worker = process_named_in(old.folder() / "pid");
    write_file(profile.paths().plugins / "own.json", "{}");

    install_plugin_from_zip(std::nullopt, test::make_zip(files_answering(2)), plugins, job);

    // Checked without waiting: the worker must be gone by the time the install returns. The pid
    // file belonged to the old folder, so finding it would mean that the new files were merely
    // laid over the old ones.
    EXPECT_FALSE(test::process_is_present(worker));
    EXPECT_FALSE(path_exists(old.folder() / "pid"));
    plugins.reload(job);
    EXPECT_EQ(action_of("own"), "2");
    EXPECT_THAT(output.lines(), ElementsAre("Warning: Hello"));
}

TEST_F(Installing, ABadArchiveLeavesTheOldVersionRunning) {
    install_plugin_from_zip("p", test::make_zip(files_answering(1)), plugins, job);
    // The good files come first and the bad member last, so an archive that starts well must still
    // be refused as a whole.
    const auto update_with = [](test::Member member) {
        auto files = files_answering(2);
        files.push_back(std::move(member));
        return test::make_zip(files);
    };
    // The cases fail at different stages: unpacking, opening the archive, finding the manifest at
    // its top level, reading it, and settling the id. In the last one the manifest's own id is
    // "..", which as a folder name would point at the parent of the plugins folder, and the
    // install stops at the removal step.
    const std::tuple<std::optional<std::string>, std::string, std::string_view> cases[]{
        {"p", update_with({"../x", "out"}), "Failed to extract plugin files"},
        {"p",
         update_with({"link", "../..", ArchiveEntry::Kind::SymbolicLink}),
         "Failed to extract plugin files"},
        {"p", "no archive", "Failed to read zip archive"},
        {"p", test::make_zip({{"inner/plugin.json", "{}"}}), "Plugin manifest file missing"},
        {"p", test::make_zip({{"plugin.json", "[]"}}), "Failed to read plugin manifest"},
        {std::nullopt, test::make_zip({{"plugin.json", "{}"}}), "ID missing in plugin manifest"},
        {std::nullopt,
         test::make_zip({{"plugin.json", R"({"id": ".."})"}}),
         "Failed to remove existing plugin"},
    };
    for (const auto& [id, zip, problem] : cases)
        EXPECT_THAT(failure_of_install(id, zip), StartsWith(problem));
    const auto damaged = attempt([&] { install_plugin_from_zip("p", "no archive", plugins, job); });
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->player_sentence(), "The download of the plugin p is damaged; try installing it again");

    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "1");
    // The one entry is the folder of p, so the failed installs left no partly unpacked files
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator{profile.paths().plugins}, {}), 1);
}

TEST_F(Installing, AnUpdateThatLeavesTheFolderKeepsTheOldWorkerServing) {
    auto files = files_answering(1);
    // This manifest adds a worker to the archive. Its steps write to ../pid because they run from
    // bin, which puts the file in the plugin's own folder, where it is looked for below.
    files[0].contents = R"({"protocol_version": 3, "raw_transfer": true, "hooks": {
        "custom_action": {"executable": "${PLUGIN_DIR}/bin/run${EXE_EXTENSION}"},
        "start_worker": {"executable": "${PLUGIN_DIR}/bin/run${EXE_EXTENSION}"}}})";
    files.push_back({"bin/start_worker.steps", "write ../pid $pid\\n\nread"});
    install_plugin_from_zip("p", test::make_zip(files), plugins, job);
    plugins.reload(job);
    const auto worker = process_named_in(profile.paths().plugins / "p" / "pid");

    files.push_back({"../x", "out"});
    EXPECT_THAT(failure_of_install("p", test::make_zip(files)), StartsWith("Failed to extract plugin files"));
    EXPECT_TRUE(test::process_is_present(worker));
    // Where ../x would land depends on where the archive is unpacked: from plugins/p it is
    // plugins/x, and from a folder directly in plugins likewise, but from plugins itself it is one
    // level higher. Both places are checked.
    EXPECT_FALSE(path_exists(profile.paths().plugins.parent_path() / "x"));
    EXPECT_FALSE(path_exists(profile.paths().plugins / "x"));
    // There is no reload before this call, so the plugin that was loaded before the failed update
    // is the one that answers.
    EXPECT_EQ(action_of("p"), "1");
}

TEST_F(Installing, FailsWhenThePluginCannotBeEnabled) {
    // An empty file is not valid JSON, so the plugin cannot be entered in the list of enabled
    // ones, and the install reports that as its own failure.
    write_file(plugins_config_path(profile.paths().config), "");
    EXPECT_THAT(failure_of_install("p", test::make_zip(files_answering(1))),
                StartsWith("Failed to enable plugin"));
}

// The id must match by case and end at a separator, so farmer and Farm are no match for farm. The
// words after it must all suit the system: universal alone fits, but universal-arm does not, nor
// does windows with 32bit.
TEST(ReleaseAssets, FitByTheWordsAfterThePluginsId) {
    for (const auto* name : {"farm-universal.zip", "farm-windows-x86_64.zip", "farm_windows_64bit.zip"})
        EXPECT_TRUE(asset_fits(name, "farm", platform::windows_system)) << name;
    for (const auto* name : {"farmer-universal.zip",
                             "Farm-universal.zip",
                             "farm",
                             "farm-linux-x86_64.zip",
                             "farm-universal-arm.zip",
                             "farm-windows-aarch64.zip",
                             "farm-windows-32bit.zip"})
        EXPECT_FALSE(asset_fits(name, "farm", platform::windows_system)) << name;
    // Here windows is the plugin's id and says nothing of the system; the only word left to judge
    // is linux.
    EXPECT_FALSE(asset_fits("windows-linux.zip", "windows", platform::windows_system));
}

class Releases : public PluginFixture {
protected:
    // Makes a release with a single asset for foo. The date is a JSON value so that it can be
    // null, and a size that is not given is left out of the asset altogether.
    static json::Value release(std::string_view tag, json::Value published, std::string_view url,
                               json::Value digest = {}, std::optional<std::uint64_t> size = {}) {
        json::Object asset{{"name", "foo-universal.zip"},
                           {"content_type", "application/zip"},
                           {"browser_download_url", url},
                           {"digest", std::move(digest)}};
        if (size)
            asset.push_back({"size", *size});
        return json::Object{{"id", 1},
                            {"tag_name", tag},
                            {"name", tag},
                            {"published_at", std::move(published)},
                            {"assets", json::Array{json::Value{asset}}}};
    }

    void publish(json::Array releases) {
        web.serve("https://api.github.com/repos/owner/repo/releases",
                  json::to_text(json::Value{std::move(releases)}));
    }

    std::string failure_of_install(const std::optional<std::string>& version) {
        return test::failure_of([&] { install_plugin_from_release(foo, version, plugins, client, job); });
    }

    test::StandInWeb web;
    net::HttpClient client;
    const VerifiedPlugin foo{.id = "foo", .github_owner = "owner", .github_repo = "repo"};
};

TEST_F(Releases, TheNewestIsInstalledUnderTheListedId) {
    const auto zip = test::make_zip(files_answering(2));
    web.serve("https://github.com/2.zip", zip);
    // The expected order is 2, 1, 0: newest date first, with the undated release last. The tag
    // launcher-v-9 is newer than them all but is not a tag of foo, and plugin-foo-2-rc1 counts as
    // version 2. Only 2.zip is served, so choosing another would fail.
    publish({release("plugin-foo-0", nullptr, "https://github.com/0.zip"),
             release("plugin-foo-1", "2024-01-01", "https://github.com/1.zip"),
             release("launcher-v-9", "2026-01-01", "https://github.com/9.zip"),
             release("plugin-foo-2-rc1",
                     "2025-01-01",
                     "https://github.com/2.zip",
                     "sha256:" + hex_digest(DigestKind::Sha256, zip))});

    std::string versions;
    for (const auto& candidate : find_plugin_release_asset(foo, std::nullopt, client, {}))
        versions += candidate.version;
    EXPECT_EQ(versions, "210");

    install_plugin_from_release(foo, std::nullopt, plugins, client, job);
    plugins.reload(job);
    EXPECT_EQ(action_of("foo"), "2");
    EXPECT_THAT(web.requests_to("https://github.com/2.zip").at(0).headers.at("user-agent"),
                StartsWith("zorv"));
}

// As GitHub lists them: a page at a time, prereleases among the rest, and assets with the content type that
// their uploader gave, some still uploading.
TEST_F(Releases, AreFoundWhereGitHubListsThemAndTheFirstPlainFinishedZipIsTaken) {
    const auto asset = [](std::string_view name,
                          std::string_view url,
                          std::string_view state = "uploaded",
                          std::string_view type = "application/octet-stream") {
        return json::Value{json::Object{
            {"name", name}, {"content_type", type}, {"browser_download_url", url}, {"state", state}}};
    };
    const auto listed =
        [](std::string_view tag, std::string_view published, json::Array assets, bool prerelease = false) {
            return json::Value{json::Object{{"id", 1},
                                            {"tag_name", tag},
                                            {"name", tag},
                                            {"published_at", published},
                                            {"prerelease", prerelease},
                                            {"assets", std::move(assets)}}};
        };
    // A repository shared with other plugins, whose releases fill the first page.
    json::Array first;
    for (int i = 0; i < 30; ++i)
        first.push_back(
            listed(fmt::format("plugin-bar-{}", i), "2026-02-01", {asset("bar-universal.zip", "")}));
    // The candidates come out as 2, 2, 1, 4. Version 4 is a prerelease and goes last despite its
    // date, version 3 is still uploading and is dropped, and version 2 counts twice because its
    // tar.gz, which claims to be a ZIP, is a candidate beside the real one.
    json::Array second{
        listed("plugin-foo-4", "2026-01-04", {asset("foo-universal.zip", "https://github.com/4.zip")}, true),
        listed(
            "plugin-foo-3", "2026-01-03", {asset("foo-universal.zip", "https://github.com/3.zip", "open")}),
        listed("plugin-foo-2",
               "2026-01-02",
               {asset("foo-universal.tar.gz", "https://github.com/2.tar.gz", "uploaded", "application/zip"),
                asset("foo-universal.zip", "https://github.com/2.zip")}),
        listed("plugin-foo-1", "2026-01-01", {asset("foo-universal.zip", "https://github.com/1.zip")}),
    };
    // This address differs from the one first asked, so the second page can be reached only by
    // following the Link header, not by adding a page number to the first address.
    const std::string next = "https://api.github.com/repositories/7/releases";
    web.serve_answer("https://api.github.com/repos/owner/repo/releases",
                     {.body = json::to_text(json::Value{std::move(first)}),
                      .headers = {{"Link",
                                   fmt::format(R"(<{0}?per_page=100&page=2>; rel="next", <{0}?page=2>; )"
                                               R"(rel="last")",
                                               next)}}});
    web.serve(next, json::to_text(json::Value{std::move(second)}));
    for (const int version : {4, 2})
        web.serve(fmt::format("https://github.com/{}.zip", version),
                  test::make_zip(files_answering(version)));

    std::string versions;
    for (const auto& candidate : find_plugin_release_asset(foo, std::nullopt, client, {}))
        versions += candidate.version;
    EXPECT_EQ(versions, "2214");
    install_plugin_from_release(foo, std::nullopt, plugins, client, job);
    plugins.reload(job);
    EXPECT_EQ(action_of("foo"), "2");
    EXPECT_EQ(web.requests_to(next).at(0).fields.at("page"), "2");

    // A prerelease asked for is taken, and a file that is no ZIP archive, whatever its name, is not.
    install_plugin_from_release(foo, "4", plugins, client, job);
    plugins.reload(job);
    EXPECT_EQ(action_of("foo"), "4");
    web.serve("https://github.com/1.zip", "not an archive");
    EXPECT_EQ(failure_of_install("1"), "Plugin asset https://github.com/1.zip is not a ZIP file");
    EXPECT_EQ(action_of("foo"), "4");
}

TEST_F(Releases, AreLookedForOnABoundedNumberOfPages) {
    const std::string url = "https://api.github.com/repos/owner/repo/releases";
    web.serve_answer(url, {.body = "[]", .headers = {{"Link", "<" + url + R"(?page=2>; rel="next")"}}});
    EXPECT_THAT(failure_of_install(std::nullopt),
                testing::StartsWith("Could not find a release that matches your system: GitHub lists more "
                                    "releases at " +
                                    url + "?per_page=100 than the 5 pages read"));
    EXPECT_EQ(web.requests_to(url).size(), 5U);

    // Nor is a page followed away from GitHub's API.
    web.serve_answer(url,
                     {.body = "[]", .headers = {{"Link", R"(<https://elsewhere.example/x>; rel="next")"}}});
    EXPECT_THAT(
        failure_of_install(std::nullopt),
        HasSubstr("names its next page at https://elsewhere.example/x, which is not GitHub's API and is "
                  "not followed"));
}

TEST_F(Releases, ThatCouldHaveBeenTamperedWithAreRefused) {
    const auto zip = test::make_zip(files_answering(1));
    web.serve("https://github.com/1.zip", zip);
    web.serve_answer("https://github.com/2.zip", test::WebAnswer::redirect("http://github.com/1.zip"));
    // Release 1 states a digest that was not computed from the served archive. Release 2 starts at
    // an HTTPS address but is redirected to plain HTTP, and must be refused there even though the
    // archive behind it is the same.
    publish(
        {release(
             "plugin-foo-1", "", "https://github.com/1.zip", "sha256:" + hex_digest(DigestKind::Sha256, "")),
         release("plugin-foo-2", "", "https://github.com/2.zip")});

    EXPECT_THAT(failure_of_install("1"), HasSubstr("does not match the digest"));
    EXPECT_THAT(failure_of_install("2"),
                HasSubstr("Refused the redirect from https://github.com/2.zip to http://github.com/1.zip"));
    // Not even from this machine: a release's answer cannot make code that the launcher runs come unsealed.
    web.serve(web.local_url("/1.zip"), zip);
    publish({release("plugin-foo-3", "", web.local_url("/1.zip"))});
    EXPECT_THAT(failure_of_install("3"),
                HasSubstr("Plugins are only downloaded over HTTPS, not from " + web.local_url("/1.zip")));
    // The address is judged before it is used, so no request may have arrived.
    EXPECT_TRUE(web.requests_to(web.local_url("/1.zip")).empty());
    EXPECT_EQ(failure_of_install("4"), "Could not find a release that matches your system");
    EXPECT_FALSE(path_exists(profile.paths().plugins / "foo"));
}

// Whatever the server says or sends, no more of a plugin is taken than its release says it is.
TEST_F(Releases, AreHeldToTheSizeThatTheirReleaseStates) {
    const auto zip = test::make_zip(files_answering(1));
    const std::string url = "https://github.com/1.zip";
    publish({release("plugin-foo-1", "", url, {}, zip.size())});
    // The first answer announces 10 GiB, 10,737,418,240 bytes, but sends just the archive; the
    // second announces nothing and sends the archive a thousand times over. Both differ from the
    // stated size, one by its claim and one by its content. The plain answer afterwards shows that
    // the same stated size lets a matching download through.
    for (const auto& answer : {test::WebAnswer{.body = zip, .claimed_length = std::uint64_t{10} << 30},
                               test::WebAnswer{.body = zip, .announces_length = false, .repeats = 1'000}}) {
        web.serve_answer(url, answer);
        EXPECT_THAT(failure_of_install("1"),
                    testing::EndsWith("Bytes downloaded did not equal the amount expected"));
        EXPECT_FALSE(path_exists(profile.paths().plugins / "foo"));
    }
    web.serve(url, zip);
    install_plugin_from_release(foo, "1", plugins, client, job);
    plugins.reload(job);
    EXPECT_EQ(action_of("foo"), "1");
}

TEST_F(Releases, AreListedOnlyFromARegistryThatIsSoundThroughout) {
    const std::string url = "https://github.com/plugins.json";
    // A blank address means that there is no registry: the list is empty and nothing is requested.
    EXPECT_THAT(get_verified_plugins(" ", client, {}), IsEmpty());
    EXPECT_THAT(web.requests(), IsEmpty());

    // The key a and the id b differ, and the plugin is looked up by the key. The unknown field
    // stars does no harm.
    const std::string entry =
        R"("a": {"id": "b", "github_owner": "o", "github_repo": "r", "name": "A", "stars": 1})";
    web.serve(url, "{" + entry + "}");
    EXPECT_EQ(get_verified_plugins(url + "\n", client, {}).at("a").metadata.name, "A");
    // The entry c lacks its owner and repository, and this one fault empties the whole list,
    // including the good entry a.
    web.serve(url, "{" + entry + R"(, "c": {"id": "c"}})");
    EXPECT_THAT(get_verified_plugins(url, client, {}), IsEmpty());
}

} // namespace
} // namespace zorv::plugin
