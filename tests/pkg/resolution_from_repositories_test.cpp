#include "pkg/registry_evaluator.h"

#include "pkg/repo/basic.h"
#include "pkg/repo/built_in.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/pkg/evaluation_bench.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"

#include <gmock/gmock.h>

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

    const auto resolved =
        resolve(std::vector<PackageConfig>{{PkgRequest::parse("everything")}}, parameters, {}, evaluator);
    ASSERT_EQ(resolved.index(), 0U) << std::get<ResolutionError>(resolved).text();
    std::vector<std::string> files;
    for (const PkgRequest& package : std::get<ResolutionResult>(resolved).packages)
        for (const PackageAddon& addon : evaluator.evaluations().at(package).addons)
            files.push_back(addon.file_name);
    EXPECT_THAT(files, testing::ElementsAre("map-2.jar", "fast-1.1.jar", "api-2.0+mc.jar"));
    EXPECT_EQ(web.requests().size(), 3U + 2 * 3U);
    EXPECT_THAT(output.lines(), testing::IsEmpty());
}

} // namespace
} // namespace zorv::pkg
