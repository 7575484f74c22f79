/*
 * Looks up, preloads and searches packages in repositories that plugins supply. The registry asks
 * the core repository first and then the plugins' in the order given. Most tests set the hooks
 * before registry_of, which loads the plugins. The id "absent" has no plugin, which shows where a
 * missing one is reported, passed over or fatal.
 */
#include "launcher/plugin_services/plugin_repository.h"

#include "../configuration_fixture.h"
#include "pkg/paged_search.h"
#include "pkg/repo/built_in.h"

namespace zorv::launcher {
namespace {

using test::failure_of;
using testing::ElementsAre;
using testing::IsEmpty;

class PluginRepositories : public ConfigurationFixture {
protected:
    /// The core repository, then one for each plugin, named after it.
    pkg::PkgRegistry registry_of(std::initializer_list<std::string> plugin_ids) {
        // Comes first, so that the repositories are made over plugins that are already loaded.
        load_plugins();
        pkg::RepositoryList repositories{pkg::default_package_repositories(paths, {}, {}).front()};
        for (const std::string& id : plugin_ids)
            repositories.push_back(make_plugin_repository(id, {}, id, plugins));
        return pkg::PkgRegistry{repositories};
    }

    test::StandInPlugin one{paths, "one"};
    test::StandInPlugin two{paths, "two"};
};

TEST_F(PluginRepositories, SupplyPackagesAfterThoseThatCannot) {
    two.recording(
        "query_custom_package_repository",
        R"({"contents": "{\"meta\": {\"name\": \"A\"}}", "content_type": "declarative", "flags": ["insecure"]})");
    // Only the last of these can answer: absent fails, which is written to the output and does not
    // end the lookup, and one has no such hook, which is passed over in silence.
    auto registry = registry_of({"absent", "one", "two"});

    const auto package = registry.get(PkgRequest::parse("slug.a@1"), output.job());
    EXPECT_EQ(package->get_metadata({})->name, "A");
    EXPECT_THAT(package->flags(), ElementsAre(pkg::PackageFlag::Insecure));
    // The plugin is asked for the bare id: slug.a@1 reaches it as a, without slug or version.
    EXPECT_THAT(two.calls("query_custom_package_repository"),
                ElementsAre(json::parse(R"({"repository": "two", "package": "a", "depth": "Full"})")));
    EXPECT_THAT(output.lines(),
                ElementsAre("Error: Failed to get package from repository absent: Failed to call query "
                            "hook\n\nCaused by:\n    No plugin found that matched the given ID"));
}

TEST_F(PluginRepositories, PreloadTogetherWhatNoOtherRepositoryHas) {
    // Each waits for the other, which ends only if both run at once.
    one.steps("preload_packages", "write seen $argument\nawait ../two/seen\nresult null");
    two.steps("preload_packages", "write seen $argument\nawait ../one/seen\nresult null");
    // Recorded only to show below that preloading does not query packages one by one.
    one.recording("query_custom_package_repository");
    auto registry = registry_of({"absent", "one", "two"});

    std::vector<PkgRequest> requests;
    // The plain b goes to both plugins, while one:b and one:a go to one alone. Its list is sorted
    // and holds b once, though two requests ask for it; none reaches neither plugin.
    for (const char* text : {"none", "b", "one:b", "one:a"})
        requests.push_back(PkgRequest::parse(text));
    registry.preload_packages(requests, output.job());

    EXPECT_EQ(read_file(one.folder() / "seen"), R"({"repository":"one","packages":["a","b"]})");
    EXPECT_EQ(read_file(two.folder() / "seen"), R"({"repository":"two","packages":["b"]})");
    EXPECT_THAT(one.calls("query_custom_package_repository"), IsEmpty());
    EXPECT_THAT(output.lines(), IsEmpty());

    // Unlike a failed lookup, a failed preload is thrown to the caller.
    two.failing("preload_packages", "Down");
    load_plugins();
    EXPECT_THAT(failure_of([&] { registry.preload_packages(requests, output.job()); }),
                testing::EndsWith("returned an error: Down"));
}

TEST_F(PluginRepositories, AreSearchedByTheirPlugin) {
    one.constant(
        "search_custom_package_repository",
        R"({"results": ["a", "b", "c"], "total_results": 7, "previews": {"b": {"meta": {"name": "B"}, "props": {}}}})");
    auto registry = registry_of({"absent", "one", "two"});
    pkg::PackageSearchCache cache;
    const auto search = [&](const char* repository) {
        return pkg::search_repository(cache, repository, {.count = 2}, registry, output.job());
    };

    const auto page = search("one");
    // The total is the plugin's own figure, but the page is cut to the two results asked for,
    // although the plugin gave three.
    EXPECT_EQ(page.total, 7U);
    ASSERT_EQ(page.results.size(), 2U);
    // The plugin's bare b gains its repository's name, and still finds the preview listed under b.
    EXPECT_EQ(page.results[1].request.text(), "one:b");
    EXPECT_EQ(page.results[1].preview.value().meta->name, "B");

    // A plugin without the search hook finds nothing, whereas a missing plugin is a failure.
    EXPECT_THAT(search("two").results, IsEmpty());
    EXPECT_EQ(failure_of([&] { search("absent"); }),
              "Failed to search custom package repository absent: Failed to call search hook: No plugin "
              "found that matched the given ID");
}

} // namespace
} // namespace zorv::launcher
