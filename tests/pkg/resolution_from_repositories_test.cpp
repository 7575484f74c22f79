#include "pkg/registry_evaluator.h"

#include "pkg/repo/basic.h"
#include "pkg/repo/built_in.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/pkg/evaluation_bench.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace zorv::pkg {
namespace {

TEST(ResolutionFromRepositories, JoinsScriptsDeclarativePackagesAndModrinthProjects) {
    const test::ThrowawayProfile profile;
    test::StandInWeb web;
    test::StandInModrinth{web}
        .add({.id = "API", .slug = "api", .versions = {{"1.0"}, {"2.0+mc"}, {"3.0"}}})
        .add({.id = "FAST",
              .slug = "fast",
              .versions = {{"1.0"},
                           {"1.1", {{"API", "required", "APIv2"}}},
                           {.number = "2.0", .loaders = {"forge"}}}});
    test::StandInRepository published{web};
    // map@2- allows versions up to 2, so of 1, 2 and 3 the second is chosen.
    published.add_script("everything", R"(@install { require "map@2-"; require "modrinth:fast"; })")
        .add_mod("map", {{"1"}, {"2"}, {"3"}});

    auto repositories = default_package_repositories(profile.paths(), {}, {});
    repositories.insert(repositories.begin(),
                        std::make_shared<BasicPackageRepository>(
                            "main", RemoteRepo{published.url()}, profile.paths(), net::HttpClient{}));
    PkgRegistry registry{repositories};
    const test::ScriptedPlugins plugins;
    test::RecordingOutput output;
    RegistryEvaluator evaluator{registry, plugins, output.job()};
    const EvalParameters parameters{
        .constants = std::make_shared<EvalConstants>(EvalConstants{"1.21", {"1.21"}, Loader::Fabric})};

    // The script is the only package asked for; the other three files must come from following its
    // relations.
    const auto resolved =
        resolve(std::vector<PackageConfig>{{PkgRequest::parse("everything")}}, parameters, {}, evaluator);
    // Index 0 is the ResolutionResult. The text after << is only worked out when the check fails,
    // which is when the variant does hold an error.
    ASSERT_EQ(resolved.index(), 0U) << std::get<ResolutionError>(resolved).text();
    std::vector<std::string> files;
    for (const PkgRequest& package : std::get<ResolutionResult>(resolved).packages)
        for (const PackageAddon& addon : evaluator.evaluations().at(package).addons)
            files.push_back(addon.file_name);
    // Each file shows a choice that is not simply the newest: map stops at 2, fast skips its forge
    // release, and api is held at 2.0+mc although 3.0 exists.
    EXPECT_THAT(files, testing::ElementsAre("map-2.jar", "fast-1.1.jar", "api-2.0+mc.jar"));
    // Modrinth is asked in bulk for each batch of names: the projects, then their versions and teams. The
    // first batch names only the script, which Modrinth has not.
    EXPECT_EQ(web.requests().size(), 3U + 1 + 2 * 3U);
    EXPECT_THAT(output.lines(), testing::IsEmpty());
}

/// Modrinth's projects beside a repository of the player's, as each resolution of an instance finds them.
struct OneModrinthProject : testing::Test {
    // sodium and rival name fapi by its id, one as a dependency and one as a conflict, while old
    // and lamp name it by its slug. This lets the tests meet the one project under both names.
    OneModrinthProject() {
        test::StandInModrinth{web}
            .add({.id = "FAPI0001", .slug = "fapi", .versions = {{"1.0"}, {"2.0"}}})
            .add({.id = "SODIUM01", .slug = "sodium", .versions = {{"1.0", {{"FAPI0001"}}}}})
            .add({.id = "RIVAL001", .slug = "rival", .versions = {{"1.0", {{"FAPI0001", "incompatible"}}}}});
        published.add_declarative("old", R"({"relations": {"conflicts": "modrinth:fapi"}})")
            .add_declarative("lamp", R"({"relations": {"dependencies": "modrinth:fapi"}})");
    }

    /// The packages to install as their requests' texts, or the error's.
    std::string outcome(const std::vector<std::string_view>& requests) {
        // Registry and evaluator are new for each call, so nothing is remembered in memory between
        // cases. The profile and its cache on disk stay, though: a second case that used the
        // player's repository could find the index there and make fewer requests.
        auto repositories = default_package_repositories(profile.paths(), {}, {});
        repositories.insert(repositories.begin(),
                            std::make_shared<BasicPackageRepository>(
                                "main", RemoteRepo{published.url()}, profile.paths(), net::HttpClient{}));
        PkgRegistry registry{repositories};
        const test::ScriptedPlugins plugins;
        RegistryEvaluator evaluator{registry, plugins, output.job()};
        std::vector<PackageConfig> configured;
        configured.reserve(requests.size());
        for (const auto request : requests)
            configured.push_back({PkgRequest::parse(request)});
        // Forgets what came before, so that the counts read after this call belong to this
        // resolution alone.
        web.forget_requests();

        const auto resolved = resolve(configured, parameters, {}, evaluator);
        if (const auto* error = std::get_if<ResolutionError>(&resolved))
            return error->text();
        std::vector<std::string> texts;
        for (const PkgRequest& package : std::get<ResolutionResult>(resolved).packages)
            texts.push_back(package.text());
        // Sorted, so that the expected texts do not depend on the order in which packages were
        // resolved.
        std::ranges::sort(texts);
        return fmt::format("{}", fmt::join(texts, " "));
    }

    // published is built from web, and the constructor adds projects and packages to both, so web
    // must be declared ahead of published.
    const test::ThrowawayProfile profile;
    test::StandInWeb web;
    test::StandInRepository published{web};
    test::RecordingOutput output;
    const EvalParameters parameters{
        .constants = std::make_shared<EvalConstants>(EvalConstants{"1.21", {"1.21"}, Loader::Fabric})};
};

TEST_F(OneModrinthProject, IsOnePackageByItsSlugAndItsIdUnderTheNameThePlayerGave) {
    // The project's own document names it both ways, so it is fetched once: three requests for each batch of
    // projects, the projects, their versions and their teams.
    const std::tuple<std::vector<std::string_view>, std::string, std::size_t> cases[] = {
        {{"modrinth:fapi", "modrinth:sodium"}, "modrinth:fapi modrinth:sodium", 3},
        {{"modrinth:sodium", "modrinth:fapi@2.0"}, "modrinth:fapi@2.0 modrinth:sodium", 3},
        {{"modrinth:sodium"}, "modrinth:FAPI0001 modrinth:sodium", 6},
        // As an update lists what the lock file holds by its id ahead of what the player asks for.
        {{"modrinth:FAPI0001@~1.0", "modrinth:fapi"}, "modrinth:fapi", 3},
        // Both names come up in one batch, neither known yet. The player's repository serves its index and
        // lamp.
        {{"lamp", "modrinth:sodium"}, "lamp modrinth:FAPI0001 modrinth:sodium", 8},
    };
    // In one request for both names at most.
    const auto times_fapi_is_asked_for = [&] {
        // Counts requests, not names: a single project may be asked for by its path, or several in
        // bulk through the ids field. any_of adds at most 1 for a bulk request, even if that holds
        // both the id and the slug.
        std::size_t times = 0;
        for (const auto& request : web.requests()) {
            if (request.target == "/v2/project/FAPI0001" || request.target == "/v2/project/fapi")
                ++times;
            if (request.target.starts_with("/v2/projects"))
                times += std::ranges::any_of(
                    json::read_text<std::vector<std::string>>(request.fields.at("ids")),
                    [](const std::string& id) { return id == "FAPI0001" || id == "fapi"; });
        }
        return times;
    };
    // sodium alone takes six requests, because fapi is discovered only after sodium was evaluated
    // and so falls into a second batch. With both configured they share the first batch and three
    // are enough.
    for (const auto& [requests, installed, fetches] : cases) {
        // Must run ahead of the two counts, as it clears the request log and fills it again.
        EXPECT_EQ(outcome(requests), installed);
        EXPECT_EQ(times_fapi_is_asked_for(), 1U) << installed;
        EXPECT_EQ(web.requests().size(), fetches) << installed;
    }
}

TEST_F(OneModrinthProject, IsRefusedByEitherName) {
    // The first case has fapi installed by its slug and refused by its id; the second has it
    // brought in by its id through sodium and refused by its slug. Both messages give the slug and
    // the id together.
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"modrinth:fapi", "modrinth:rival"},
         "When resolving the package modrinth:rival.rival:\nPackage modrinth:fapi.FAPI0001 is incompatible "
         "with "
         "the packages modrinth:rival"},
        {{"old", "modrinth:sodium"},
         "When resolving the package modrinth:fapi.FAPI0001:\nPackage modrinth:fapi.FAPI0001 is incompatible "
         "with the packages old"},
    };
    for (const auto& [requests, failure] : cases)
        EXPECT_EQ(outcome(requests), failure);
}

/// Modrinth alone, for one game version and loader, with what the resolution says.
struct ModrinthResolution : testing::Test {
    // Builds everything anew for one request, but output belongs to the fixture, so lines from
    // earlier calls in the same test remain there.
    std::string outcome(std::string_view request, const EvalConstants& constants) {
        PkgRegistry registry{default_package_repositories(profile.paths(), {}, {})};
        const test::ScriptedPlugins plugins;
        RegistryEvaluator evaluator{registry, plugins, output.job()};
        const EvalParameters parameters{.constants = std::make_shared<EvalConstants>(constants)};
        const auto resolved =
            resolve(std::vector<PackageConfig>{{PkgRequest::parse(request)}}, parameters, {}, evaluator);
        if (const auto* error = std::get_if<ResolutionError>(&resolved))
            return error->text();
        return "resolved";
    }

    const test::ThrowawayProfile profile;
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    test::RecordingOutput output;
};

TEST_F(ModrinthResolution, AVersionForLoadersWeDoNotKnowFitsNoInstanceAndTheFailureNamesThem) {
    // agent and babric have no version for a loader that is known, so the package as a whole is
    // refused. legacy does have a fabric version, but for 1.20 only, so its failure speaks of the
    // game version instead.
    modrinth.add({.id = "AGENT001", .slug = "agent", .versions = {{.loaders = {"java-agent"}}}})
        .add({.id = "LEGACY01",
              .slug = "legacy",
              .versions = {{.game_versions = {"1.20"}, .loaders = {"fabric"}},
                           {.number = "2.0", .game_versions = {"1.21.1"}, .loaders = {"legacy-fabric"}}}})
        .add({.id = "BABRIC01",
              .slug = "babric",
              .versions = {{.game_versions = {"1.21.1"}, .loaders = {"bta-babric", "minecraft"}}}});
    // The tuples below hold references to these two, so they must be named objects that outlive
    // the table.
    const EvalConstants neoforge{"1.21", {"1.21"}, Loader::NeoForged};
    const EvalConstants fabric{"1.21.1", {"1.20", "1.21.1"}, Loader::Fabric};
    // The babric version also lists minecraft as a loader, which the message leaves out.
    const std::tuple<std::string_view, const EvalConstants&, std::string_view> cases[] = {
        {"modrinth:agent", neoforge, "Package does not support this loader, NeoForged: it is for java-agent"},
        {"modrinth:babric", fabric, "Package does not support this loader, Fabric: it is for bta-babric"},
        {"modrinth:legacy",
         fabric,
         "has no version for Minecraft 1.21.1 and Fabric: those for Minecraft 1.21.1 are for legacy-fabric"},
    };
    for (const auto& [request, constants, failure] : cases)
        EXPECT_THAT(outcome(request, constants), testing::HasSubstr(failure)) << request;
    // On 1.20 the fabric version of legacy fits, and Quilt accepts it.
    EXPECT_EQ(outcome("modrinth:legacy", {"1.20", {"1.20", "1.21.1"}, Loader::Quilt}), "resolved");
}

TEST_F(ModrinthResolution, WhereNothingFitsTheFailureNamesTheProjectAndWhy) {
    // Three ways to lack a usable version: no versions at all, one without a digest, and a newest
    // one without a digest above an older one that has it.
    modrinth.add({.id = "EMPTY001", .slug = "my-project", .versions = {}})
        .add({.id = "NOHASH01", .slug = "unchecked", .versions = {{.digests = {}}}})
        .add({.id = "OLDHASH1", .slug = "lamp", .versions = {{"1.0"}, {.number = "2.0", .digests = {}}}});
    const EvalConstants fabric{"1.21", {"1.21"}, Loader::Fabric};
    EXPECT_THAT(
        outcome("modrinth:my-project", fabric),
        testing::HasSubstr("Package modrinth:my-project has no version for Minecraft 1.21 and Fabric"));
    EXPECT_THAT(outcome("modrinth:unchecked", fabric),
                testing::HasSubstr("Modrinth project unchecked has no version whose file has a digest"));
    // Checked while lamp has not been asked for yet, so that the warning found afterwards must
    // come from resolving it.
    EXPECT_THAT(output.lines(), testing::Not(testing::Contains(testing::HasSubstr("lamp"))));
    // Resolves with 1.0: the missing digest rules out version 2.0, not the project.
    EXPECT_EQ(outcome("modrinth:lamp", fabric), "resolved");
    EXPECT_THAT(
        output.lines(),
        testing::Contains("Warning: Modrinth project lamp has a newer version, 2.0, whose file has no "
                          "digest: it is passed over"));
}

} // namespace
} // namespace zorv::pkg
