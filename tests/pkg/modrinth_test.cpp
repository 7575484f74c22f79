/*
 * Checks the two halves of the Modrinth support: a generator that turns a project, its versions
 * and its team into one declarative package, and a repository that fetches those documents. The
 * generator tests pass literals straight in and need no network. The repository tests make a
 * StandInWeb, add projects to a StandInModrinth built on it, and then ask a ModrinthRepository
 * directly or through a PkgRegistry. The web records its requests, so a test can check what was
 * asked for as well as what came out. To count one path alone, forget_requests has to run just
 * before it.
 */
#include "pkg/modrinth/generate.h"

#include "base/digest.h"
#include "pkg/modrinth/modrinth_repository.h"
#include "pkg/registry.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/platform/background.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <span>

namespace zorv::pkg {
namespace {

namespace api = pkg::modrinth;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

// Builds a version with one file and one digest, which ends up as the SHA-512 in the JSON expected
// further down. The id is "id-" and the number, so versions can be told apart after sorting.
// Without a date, versions tie on age.
api::Version version(const std::string& number, std::vector<api::ModrinthLoader> loaders,
                     std::string published = "") {
    return {.id = "id-" + number,
            .version_number = number,
            .loaders = std::move(loaders),
            .files = {{.url = "https://files.example/" + number, .filename = "a.jar", .hashes = {"ab"}}},
            .game_versions = {"1.21"},
            .date_published = std::move(published)};
}

// Names a loader on the project itself, because a mod project with none is typed as a datapack.
const api::Project fabric_mod{.loaders = {{"fabric"}}};

// Hands back a reference into the package, so a temporary argument is good only until the end of
// the full expression. A package without an addon of this name makes at throw.
const std::vector<DeclarativeAddonVersion>& versions_of(const DeclarativePackage& package) {
    return package.addons.at("addon").versions;
}

TEST(ModrinthPackage, DescribesItselfAsTheProjectDoes) {
    // The slug is lower-cased, with a hyphen for é and another for the space. A licence that has a
    // link is given as the link and not by its name. The featured picture becomes the banner
    // although it comes second, and the gallery keeps both in order. The unknown category is
    // dropped, while worldgen counts as two. Optional support for a side is enough to list that
    // side.
    const api::Project project{
        .id = "P",
        .slug = "Café Mod",
        .client_side = api::SideSupport::Optional,
        .server_side = api::SideSupport::Unsupported,
        .donation_urls = {{"https://b"}, {"https://a"}},
        .license = {"LicenseRef-Custom", "https://licence"},
        .gallery = std::vector<api::GalleryEntry>{{"small", "first"}, {"small", "featured", true}},
        .categories = {"worldgen", "unheard-of", "locale"}};
    // Members are ordered by their number and then by name: -1 puts c first, and the two that
    // share 2 fall back to a before b.
    const auto package = gen_from_modrinth(project, {}, {{2, {"b"}}, {-1, {"c"}}, {2, {"a"}}});

    using enum PackageCategory;
    EXPECT_EQ(package.meta.slug, "caf--mod");
    EXPECT_THAT(package.meta.authors, Optional(ElementsAre("c", "a", "b")));
    EXPECT_EQ(package.meta.support_link, "https://a");
    EXPECT_EQ(package.meta.license, "https://licence");
    EXPECT_EQ(package.meta.banner, "featured");
    EXPECT_THAT(package.meta.gallery, Optional(ElementsAre("first", "featured")));
    EXPECT_THAT(package.meta.categories, Optional(ElementsAre(Worldgen, Exploration, Language)));
    EXPECT_THAT(package.properties.supported_sides, Optional(ElementsAre(Side::Client)));
}

// With datapack as the only loader even a modpack becomes a datapack, but fabric beside it is
// enough to make a mod. A mod with no loader at all also comes out as a datapack. The addon that
// stays a modpack carries "mrpack" as well, which one retyped to a datapack must not keep.
TEST(ModrinthPackage, TakesItsTypeFromTheLoadersBeforeTheProjectsWord) {
    const auto addon_of = [](api::ProjectType type, std::vector<api::ModrinthLoader> loaders) {
        return gen_from_modrinth({.project_type = type, .loaders = std::move(loaders)}, {}, {})
            .addons.at("addon");
    };
    EXPECT_EQ(addon_of(api::ProjectType::Mod, {}).kind, PackageType::Datapack);
    EXPECT_EQ(addon_of(api::ProjectType::Mod, {{"datapack"}, {"fabric"}}).kind, PackageType::Mod);
    EXPECT_EQ(addon_of(api::ProjectType::Modpack, {{"datapack"}}), DeclarativeAddon{PackageType::Datapack});
    EXPECT_EQ(addon_of(api::ProjectType::Modpack, {{"fabric"}}),
              (DeclarativeAddon{PackageType::Modpack, "mrpack"}));

    // A hit is typed from its display categories, where the loader stands among ordinary ones such
    // as magic. With none it is a mod, unlike the project without loaders above.
    EXPECT_THAT(gen_from_search_hit({}).properties.types, ElementsAre(PackageType::Mod));
    EXPECT_THAT(gen_from_search_hit({.display_categories = {"magic", "datapack"}}).properties.types,
                ElementsAre(PackageType::Datapack));
}

TEST(ModrinthPackage, ListsTheUsableVersionsNewestFirst) {
    auto without_files = version("4", {{"neoforge"}}, "2024-04-01T00:00:00Z");
    without_files.files.clear();
    // Half a second newer than version 2. Dates have to be compared as times for this to come out
    // right: as text, '.' sorts before 'Z', so "00:00:00.5Z" would count as older than
    // "00:00:00Z".
    auto beta = version("3+mc", {{"fabric"}, {"iris"}, {"quilt"}}, "2024-02-01T00:00:00.5Z");
    beta.version_type = api::ModrinthVersionType::Beta;
    const auto package = gen_from_modrinth(fabric_mod,
                                           {version("2", {{"forge"}}, "2024-02-01T00:00:00Z"),
                                            without_files,
                                            version("1", {{"fabric"}}, "2023-01-01T00:00:00Z"),
                                            version("5", {{"paper"}, {"velocity"}}, "2025-01-01T00:00:00Z"),
                                            beta},
                                           {});

    // Content versions run from oldest to newest, the reverse of the addon's versions. Version 4
    // is listed although it has no file, and version 5 is not, as it is for plugin servers only.
    // The + of 3+mc becomes a hyphen here, while the id and URL in the JSON below keep it.
    EXPECT_THAT(package.properties.content_versions, Optional(ElementsAre("1", "2", "3-mc", "4")));
    // NeoForged comes from version 4 alone, so a version without files still counts towards the
    // loaders. The iris of 3+mc adds nothing for a mod.
    EXPECT_THAT(package.properties.supported_loaders,
                Optional(testing::UnorderedElementsAre(
                    LoaderMatch::FabricLike, LoaderMatch::ForgeLike, Loader::Quilt, Loader::NeoForged)));
    // Of the five versions, 4 falls out for want of a file and 5 for its loaders, which leaves
    // 3+mc, 2 and 1.
    ASSERT_EQ(versions_of(package).size(), 3U);
    EXPECT_EQ(
        json::to_text(versions_of(package).front()),
        R"({"minecraft_versions":"1.21","loaders":["fabriclike","quilt"],"stability":"latest","content_versions":"3-mc",)"
        R"("filename":"a.jar","url":"https://files.example/3+mc","version":"id-3+mc","hashes":{"sha256":null,"sha512":"ab","sha1":null}})");
}

TEST(ModrinthPackage, OffersADatapackBesideAModAsAFeature) {
    const auto mixed =
        gen_from_modrinth(fabric_mod, {version("1", {{"fabric"}}), version("2", {{"datapack"}})}, {});
    // Neither version has a date, so both keep the order they were given in: index 0 is the fabric
    // file, which asks for no feature, and index 1 is the datapack, which applies only with the
    // feature on.
    EXPECT_THAT(mixed.properties.features, Optional(ElementsAre("datapack")));
    EXPECT_EQ(versions_of(mixed)[0].conditions.features, std::nullopt);
    EXPECT_THAT(versions_of(mixed)[1].conditions.features, Optional(ElementsAre("datapack")));

    // A single file that is both mod and datapack leaves nothing to choose between, so no feature
    // is offered.
    EXPECT_EQ(
        gen_from_modrinth(fabric_mod, {version("1", {{"fabric"}, {"datapack"}})}, {}).properties.features,
        std::nullopt);
}

TEST(ModrinthPackage, TurnsDependenciesIntoRelations) {
    using enum api::DependencyType;
    auto only = version("1", {{"fabric"}});
    // Each entry is a project, a version and a kind. The third has a version but no project and
    // gives no relation. The enumerators brought in above hide the Optional matcher within this
    // test, so Optional means the dependency kind here.
    only.dependencies = {{"Z", "V", Required},
                         {"A", {}, Required},
                         {{}, "V", Required},
                         {"O", {}, Optional},
                         {"I", {}, Incompatible},
                         {"E", {}, Embedded}};
    const auto relations_as = [&](api::ProjectType type) {
        return versions_of(gen_from_modrinth({.project_type = type, .loaders = {{"fabric"}}}, {only}, {}))
            .front()
            .relations;
    };
    // The required ones come out by project, A before Z, and a named version follows as "@~V". The
    // embedded project is absent for a mod.
    EXPECT_EQ(
        json::to_text(relations_as(api::ProjectType::Mod)),
        R"({"dependencies":["modrinth:A","modrinth:Z@~V"],"conflicts":"modrinth:I","recommendations":{"value":"modrinth:O"}})");
    // For a modpack the required and the embedded projects merge into the bundled list, which
    // leaves its dependencies empty.
    EXPECT_THAT(relations_as(api::ProjectType::Modpack).bundled,
                ElementsAre("modrinth:A", "modrinth:E", "modrinth:Z@~V"));
    EXPECT_THAT(relations_as(api::ProjectType::Modpack).dependencies, IsEmpty());
}

TEST(ModrinthPackage, PutsCoreAndCanvasShadersAmongResourcePacks) {
    const api::Project shader{.project_type = api::ProjectType::Shader};
    // Flattens the addons into pairs of version id and kind. The kind sits on the addon and not on
    // the version, so a project with both kinds of file has to be split over several addons.
    const auto kinds_of = [&](std::vector<api::Version> versions) {
        std::vector<std::pair<std::string, PackageType>> kinds;
        // The loop binds to a member of the temporary package, which keeps the whole package alive
        // until the loop ends. A function call put in between would not promise that.
        for (const auto& [id, addon] : gen_from_modrinth(shader, std::move(versions), {}).addons)
            for (const auto& version : addon.versions)
                kinds.emplace_back(*version.version, addon.kind);
        return kinds;
    };
    using enum PackageType;
    using Kinds = std::vector<std::pair<std::string, PackageType>>;
    EXPECT_EQ(kinds_of({version("1", {{"vanilla"}}), version("2", {{"canvas"}, {"vanilla"}})}),
              (Kinds{{"id-1", ResourcePack}, {"id-2", ResourcePack}}));
    EXPECT_EQ(kinds_of({version("1", {{"iris"}}), version("2", {{"optifine"}, {"iris"}})}),
              (Kinds{{"id-1", Shader}, {"id-2", Shader}}));
    // A version is a resource pack only if its loaders are all vanilla or canvas. Version 3 has
    // iris beside vanilla and stays a shader. The order is left open because it follows the keys
    // of the addon map.
    EXPECT_THAT(
        kinds_of(
            {version("1", {{"iris"}}), version("2", {{"canvas"}}), version("3", {{"iris"}, {"vanilla"}})}),
        testing::UnorderedElementsAre(
            std::pair{"id-1", Shader}, std::pair{"id-2", ResourcePack}, std::pair{"id-3", Shader}));
    // Either kind is open to every loader.
    EXPECT_EQ(versions_of(gen_from_modrinth(shader, {version("1", {{"canvas"}})}, {}))
                  .front()
                  .conditions.loaders->size(),
              0U);
}

TEST(ModrinthRepository, FetchesManyProjectsWithAFewRequestsForEachKindOfDocument) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    std::vector<PkgRequest> requests;
    for (int number = 0; number < 250; ++number) {
        const auto id = fmt::format("MOD{:05}", number);
        modrinth.add({.id = id, .versions = {{"1.0"}, {"2.0"}}});
        requests.push_back(PkgRequest::parse("modrinth:" + id));
    }
    PkgRegistry registry{{std::make_shared<ModrinthRepository>(net::HttpClient{})}};
    test::RecordingOutput output;
    // The preload has to come before the gets: it gathers the ids into batches, and the gets below
    // then find their documents at hand. Any get that asked on its own would add to the counts
    // checked at the end.
    registry.preload_packages(requests, output.job());
    for (const auto& request : requests)
        EXPECT_EQ(versions_of(*registry.get(request, output.job())->parse({})).size(), 2U) << request.text();

    // 500 versions in three requests of at most 200, and the projects and their teams in two each.
    std::map<std::string, int> asked;
    // The ids are in the query string, so it is cut off to count the batches of one endpoint
    // together. The map sorts its keys, which gives ElementsAre a fixed order.
    for (const auto& request : web.requests())
        ++asked[request.target.substr(0, request.target.find('?'))];
    EXPECT_THAT(
        asked,
        ElementsAre(std::pair{"/v2/projects", 2}, std::pair{"/v2/teams", 2}, std::pair{"/v2/versions", 3}));
}

TEST(ModrinthRepository, TypesAPluginByItsLoadersThoughTheServerCallsItAMod) {
    test::StandInWeb web;
    test::StandInModrinth{web}
        .add({.id = "PLUG", .slug = "plug", .type = "plugin", .versions = {{.loaders = {"paper", "spigot"}}}})
        .add({.id = "BOTH", .slug = "both", .type = "mod", .versions = {{.loaders = {"fabric", "paper"}}}});
    PkgRegistry registry{{std::make_shared<ModrinthRepository>(net::HttpClient{})}};
    test::RecordingOutput output;
    const auto plugin = registry.get(PkgRequest::parse("plug"), output.job())->parse({});
    EXPECT_EQ(plugin->addons.at("addon").kind, PackageType::Plugin);
    EXPECT_THAT(plugin->properties.supported_sides, Optional(ElementsAre(Side::Server)));
    // A project for both fabric and paper is typed as a mod, so a plugin loader decides only where
    // no mod loader stands beside it.
    EXPECT_EQ(registry.get(PkgRequest::parse("both"), output.job())->parse({})->addons.at("addon").kind,
              PackageType::Mod);
}

TEST(ModrinthRepository, AsksOnceForEachDocumentAndLeavesAResourcePackOpenToEveryLoader) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    modrinth.add(
        {.id = "AABB", .slug = "pretty", .type = "resourcepack", .versions = {{.loaders = {"minecraft"}}}});
    const auto repository = std::make_shared<ModrinthRepository>(net::HttpClient{});
    PkgRegistry registry{{repository}};
    test::RecordingOutput output;

    // Two requests for one project, one of them with a version. Both need the same three
    // documents, so the list of URLs below must not hold any of them twice.
    const std::vector requests{PkgRequest::parse("pretty"), PkgRequest::parse("pretty@1.0")};
    registry.preload_packages(requests, output.job());
    const auto package = registry.get(requests.front(), output.job())->parse({});
    EXPECT_EQ(package->properties.modrinth_id, "AABB");
    // No condition at all, since "minecraft" stands for the plain game and not for a mod loader.
    EXPECT_EQ(versions_of(*package).front().conditions.loaders, std::nullopt);
    EXPECT_THAT(web.requested_urls(),
                testing::UnorderedElementsAre(
                    modrinth.api_url("projects"), modrinth.api_url("versions"), modrinth.api_url("teams")));
    // The projects have to be asked for first, because the ids of the versions and teams are read
    // from that answer. The other two may come in either order.
    EXPECT_EQ(web.requested_urls().front(), modrinth.api_url("projects"));

    EXPECT_THAT(
        test::failure_of([&] { repository->query("ugly", output.job()); }),
        testing::StartsWith("Failed to generate Modrinth package 'ugly': Failed to get Modrinth project: "));
}

TEST(ModrinthRepository, AsksForAVersionThatADependencyNamesAloneOnce) {
    test::StandInWeb web;
    // SODA names FAPIv1 by version alone, twice, and GONE is a version that does not exist, wanted
    // by SODA and by IRIS. A version's id here is the project's id, a v and the number.
    test::StandInModrinth{web}
        .add({.id = "FAPI", .versions = {{"1.0"}, {"2.0"}}})
        .add(
            {.id = "SODA",
             .versions = {{"1.0", {{std::nullopt, "required", "FAPIv1"}, {std::nullopt, "optional", "GONE"}}},
                          {"2.0", {{std::nullopt, "required", "FAPIv1"}}}}})
        .add({.id = "IRIS", .versions = {{"1.0", {{std::nullopt, "optional", "GONE"}}}}});
    PkgRegistry registry{{std::make_shared<ModrinthRepository>(net::HttpClient{})}};
    test::RecordingOutput output;
    // The order matters: SODA makes the repository fetch FAPIv1 as a dependency before FAPI itself
    // is loaded, so that FAPI then has only FAPIv2 left to ask for.
    for (const char* id : {"SODA", "IRIS", "FAPI"})
        EXPECT_FALSE(versions_of(*registry.get(PkgRequest::parse(id), output.job())->parse({})).empty())
            << id;
    // The version fetched earlier for SODA must still appear in FAPI's own list, next to the one
    // fetched later.
    EXPECT_EQ(versions_of(*registry.get(PkgRequest::parse("FAPI"), output.job())->parse({})).size(), 2U);

    // A multiset keeps repeats, which a set would hide. GONE must appear once although two
    // projects want it, so an id without an answer has to be remembered too.
    std::multiset<std::string> asked;
    for (const auto& request : web.requests())
        if (request.target.starts_with("/v2/versions"))
            for (auto& id : json::read_text<std::vector<std::string>>(request.fields.at("ids")))
                asked.insert(std::move(id));
    EXPECT_THAT(asked, ElementsAre("FAPIv1", "FAPIv2", "GONE", "IRISv1", "SODAv1", "SODAv2"));
}

// Modrinth answers a slug in any case with the slug as its author wrote it.
TEST(ModrinthRepository, FindsAProjectBySlugInAnyCase) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    modrinth.add({.id = "AABBCC", .slug = "My_Project"}).add({.id = "DDEEFF", .slug = "needs-it"});
    test::RecordingOutput output;
    for (const char* asked : {"my_project", "MY_PROJECT", "My_Project"}) {
        // A new repository for each spelling, so that a document kept from the last round cannot
        // answer this one.
        const auto repository = std::make_shared<ModrinthRepository>(net::HttpClient{});
        PkgRegistry registry{{repository}};
        const auto request = PkgRequest::parse(std::string{"modrinth:"} + asked);

        // Looked up alone.
        const auto package = repository->query(asked, output.job());
        ASSERT_TRUE(package) << asked;
        EXPECT_THAT(package->aliases, testing::Contains("My_Project")) << asked;

        // And in bulk, ahead of the query, which then asks nothing more.
        web.forget_requests();
        // The second slug is lower-case on the server and asked for in capitals, so the bulk
        // answer has to be matched without regard to case in both directions.
        const std::vector requests{request, PkgRequest::parse("modrinth:NEEDS-IT")};
        registry.preload_packages(requests, output.job());
        EXPECT_EQ(registry.get(request, output.job())->parse({})->properties.modrinth_id, "AABBCC") << asked;
        EXPECT_EQ(registry.get(PkgRequest::parse("modrinth:NEEDS-IT"), output.job())
                      ->parse({})
                      ->properties.modrinth_id,
                  "DDEEFF");
        EXPECT_THAT(web.requested_urls(),
                    testing::UnorderedElementsAre(modrinth.api_url("projects"),
                                                  modrinth.api_url("versions"),
                                                  modrinth.api_url("teams")))
            << asked;
    }
    // An id is not a slug: it is matched as it is.
    EXPECT_THAT(
        test::failure_of([&] { ModrinthRepository{net::HttpClient{}}.query("aabbcc", output.job()); }),
        testing::HasSubstr("Modrinth has no project 'aabbcc'"));
}

// One project's slug may be another's id in small letters; Modrinth takes an id before a slug, and a bulk
// answer holds both projects.
TEST(ModrinthRepository, TakesTheProjectWithTheIdBeforeOneWithThatSlug) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    // The project with the misleading slug is added first, so taking the first match without
    // regard to case would give the wrong answer for "AABBCCDD".
    modrinth.add({.id = "WRONGPRJ", .slug = "aabbccdd", .versions = {{"2.0"}}})
        .add({.id = "AABBCCDD", .slug = "right", .versions = {{"1.0"}}});
    // "AABBCCDD" is an exact id and wins. "AaBbCcDd" is nobody's id as written, so it can only be
    // a slug in another case and finds WRONGPRJ, just as "aabbccdd" does.
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"AABBCCDD", "AABBCCDD"}, {"aabbccdd", "WRONGPRJ"}, {"AaBbCcDd", "WRONGPRJ"}, {"RIGHT", "AABBCCDD"}};
    test::RecordingOutput output;
    for (const auto& [asked, found] : cases) {
        const auto request = PkgRequest::parse(std::string{"modrinth:"} + asked);
        ModrinthRepository alone{net::HttpClient{}};
        // The project's id is the first of the aliases, which lets the lone query be compared with
        // the same expected value as the bulk one.
        EXPECT_EQ(alone.query(asked, output.job())->aliases.front(), found) << asked;

        PkgRegistry registry{{std::make_shared<ModrinthRepository>(net::HttpClient{})}};
        web.forget_requests();
        registry.preload_packages(std::span{&request, 1}, output.job());
        EXPECT_EQ(registry.get(request, output.job())->parse({})->properties.modrinth_id, found) << asked;
        // The bulk answer must settle the match by itself. A fallback to the single-project
        // address would give the right package too and hide a failed match.
        EXPECT_EQ(web.requests_to(modrinth.api_url("project/") + asked).size(), 0U) << asked;
    }
}

TEST(ModrinthRepository, SaysToThePlayerThatAProjectIsMissingWhetherAskedAloneOrInBulk) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    modrinth.add({.id = "AABB", .slug = "lamp", .versions = {{"1"}}});
    test::RecordingOutput output;
    const auto project_url = modrinth.api_url("project/GONE0001");
    // The layers run from the outermost to the server's own sentence, then the status and the
    // address. Through the registry one more layer goes in front, so the same text is used again
    // below.
    const auto chain =
        "Failed to generate Modrinth package 'GONE0001': Failed to get Modrinth project: "
        "Failed to download Modrinth project: Failed to download JSON data: Server reported an "
        "error: Modrinth has no project 'GONE0001': check its id or slug: HTTP status 404 for " +
        project_url;
    const auto alone = [&] { ModrinthRepository{net::HttpClient{}}.query("GONE0001", output.job()); };
    EXPECT_THAT(test::failure_of(alone), testing::StartsWith(chain));
    // The player gets only the sentence that says what to do, without the layers, the status or
    // the address.
    EXPECT_EQ(test::player_sentence_of(alone), "Modrinth has no project 'GONE0001': check its id or slug");

    // Preloaded beside a project that is there: the missing one alone is asked for again, once, and says
    // the same.
    const PkgRequest requests[] = {PkgRequest::parse("modrinth:GONE0001"),
                                   PkgRequest::parse("modrinth:lamp")};
    PkgRegistry registry{{std::make_shared<ModrinthRepository>(net::HttpClient{})}};
    web.forget_requests();
    registry.preload_packages(requests, output.job());
    // The second preload must change nothing: both the project that was found and the one that was
    // missing are already settled.
    registry.preload_packages(requests, output.job());
    const auto preloaded = [&] { registry.get(requests[0], output.job()); };
    EXPECT_THAT(
        test::failure_of(preloaded),
        testing::StartsWith("Failed to get package modrinth:GONE0001 from repository modrinth: " + chain));
    EXPECT_EQ(test::player_sentence_of(preloaded),
              "Modrinth has no project 'GONE0001': check its id or slug");
    registry.get(requests[1], output.job());
    registry.preload_packages(requests, output.job());
    // One request has to serve three preloads and two failing gets, so the missing project's
    // failure is kept and repeated. The lamp came with the single bulk request and never needs its
    // own.
    EXPECT_EQ(web.requests_to(project_url).size(), 1U);
    EXPECT_EQ(web.requests_to(modrinth.api_url("project/lamp")).size(), 0U);
    EXPECT_EQ(web.requests_to(modrinth.api_url("projects")).size(), 1U);
}

TEST(ModrinthRepository, TakesWhatTheApiMayLeaveOutAndRefusesAFileWithNoDigest) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    // Version 1 has a SHA-1 only and leaves out its dependency list, and both are accepted.
    // Version 2 has no digest, so its file could not be checked, and the version is left out while
    // the project still loads.
    modrinth
        .add({.id = "AABB",
              .slug = "lamp",
              .versions = {{.number = "1", .digests = {"sha1"}, .lists_dependencies = false},
                           {.number = "2", .digests = {}}},
              .authors = {"owner", "artist"},
              .gallery = {"https://img/a", "https://img/b"}})
        .add({.id = "CCDD", .slug = "new", .type = "minigame"})
        .add({.id = "EEFF", .slug = "newer", .type = "minigame", .versions = {{.loaders = {"somewhere"}}}});
    const auto repository = std::make_shared<ModrinthRepository>(net::HttpClient{});
    PkgRegistry registry{{repository}};
    test::RecordingOutput output;

    const auto lamp = registry.get(PkgRequest::parse("lamp"), output.job())->parse({});
    ASSERT_EQ(versions_of(*lamp).size(), 1U);
    EXPECT_EQ(versions_of(*lamp)[0].hashes,
              (AddonHashes{.sha1 = hex_digest(DigestKind::Sha1, "lamp-1.jar")}));
    EXPECT_THAT(lamp->meta.gallery, Optional(ElementsAre("https://img/a", "https://img/b")));
    // No picture is marked as featured here, so the first one serves as the banner.
    EXPECT_EQ(lamp->meta.banner, "https://img/a");
    // Listed by name and not in the order they were added.
    EXPECT_THAT(lamp->meta.authors, Optional(ElementsAre("artist", "owner")));
    EXPECT_EQ(lamp->meta.license, "MIT");

    // A type that Modrinth has added since is installed as its loaders say.
    const auto added = registry.get(PkgRequest::parse("new"), output.job())->parse({});
    EXPECT_EQ(added->addons.at("addon").kind, PackageType::Mod);
    EXPECT_EQ(versions_of(*added).size(), 1U);
    // Here neither the type nor the loader is known, so there is no folder to choose. The query
    // has to fail and name the type instead of falling back to a mod.
    EXPECT_EQ(
        test::failure_of([&] { repository->query("newer", output.job()); }),
        "Failed to generate Modrinth package 'newer': Modrinth project newer is of the type 'minigame', "
        "whose files fit no folder of an instance");
}

TEST(ModrinthRepository, ReadsModrinthsNullAsNone) {
    test::StandInWeb web;
    // The first version's game versions and the empty list of hits are both sent as null, where a
    // list would be expected.
    test::StandInModrinth{web}.null_empty_hits().add(
        {.id = "AABB",
         .slug = "lamp",
         .versions = {{.number = "1", .game_versions = {}, .nulls_no_game_versions = true},
                      {.number = "2"}}});
    const auto repository = std::make_shared<ModrinthRepository>(net::HttpClient{});
    PkgRegistry registry{{repository}};
    test::RecordingOutput output;

    // A version for no game version fits no instance, rather than every one, and its project stays
    // installable.
    const auto lamp = registry.get(PkgRequest::parse("lamp"), output.job())->parse({});
    ASSERT_EQ(versions_of(*lamp).size(), 1U);
    EXPECT_EQ(versions_of(*lamp)[0].version, "AABBv2");

    // A search that finds nothing is a result with zero hits and not a failure.
    const auto found = repository->search({.count = 10, .search = "nothing like it"}, output.job()).value();
    EXPECT_THAT(found.results, IsEmpty());
    EXPECT_EQ(found.total_results, 0U);
}

TEST(ModrinthRepository, PreviewsAHitWithItsRealTypeSidesAndNoEmptyIcon) {
    test::StandInWeb web;
    test::StandInModrinth{web}
        .add({.id = "PLUG", .slug = "plug", .type = "plugin", .versions = {{.loaders = {"paper"}}}})
        .add({.id = "PACK", .slug = "pack", .type = "datapack", .versions = {{.loaders = {"datapack"}}}})
        .add({.id = "LAMP",
              .slug = "lamp",
              .client_side = "required",
              .server_side = "unsupported",
              .icon_url = "https://cdn.modrinth.com/lamp.png"});
    ModrinthRepository repository{net::HttpClient{}};
    test::RecordingOutput output;
    const auto found = repository.search({.count = 10}, output.job()).value();
    std::map<std::string, std::tuple<std::vector<PackageType>, std::vector<Side>, std::optional<std::string>>>
        previews;
    // The previews are keyed by the request's text, whose id is the project's id and not its slug.
    // Missing sides are read as an empty list, so they show up as a mismatch below instead of an
    // exception.
    for (const auto& [request, preview] : found.previews)
        previews[PkgRequest::parse(request).id] = {
            preview.props->types,
            preview.props->supported_sides.value_or(std::vector<Side>{}),
            preview.meta->icon};
    using enum PackageType;
    // The plugin is for the server only and the datapack for both sides, although neither project
    // states its sides here. No icon has to be nullopt, which an empty string would not equal.
    EXPECT_EQ(previews.at("PLUG"), std::tuple(std::vector{Plugin}, std::vector{Side::Server}, std::nullopt));
    EXPECT_EQ(previews.at("PACK"),
              std::tuple(std::vector{Datapack}, std::vector{Side::Client, Side::Server}, std::nullopt));
    EXPECT_EQ(previews.at("LAMP"),
              std::tuple(std::vector{Mod},
                         std::vector{Side::Client},
                         std::optional<std::string>{"https://cdn.modrinth.com/lamp.png"}));
}

TEST(ModrinthRepository, PreviewsAHitWithItsAuthorLicenceAndLoaders) {
    test::StandInWeb web;
    test::StandInModrinth{web}.add({.id = "AABB",
                                    .slug = "lamp",
                                    .versions = {{.loaders = {"fabric", "neoforge"}}},
                                    .authors = {"maker", "artist"},
                                    .license = "LGPL-3.0-only"});
    ModrinthRepository repository{net::HttpClient{}};
    test::RecordingOutput output;
    const auto found = repository.search({.count = 10, .types = {PackageType::Mod}}, output.job()).value();
    ASSERT_EQ(found.results.size(), 1U);
    // All three members must be named in a structured binding, so flags is there although nothing
    // reads it.
    const auto& [meta, props, flags] = found.previews.at(found.results.front());
    // A hit carries one author, so the second one is missing from the preview, whereas the full
    // package lists the whole team.
    EXPECT_THAT(meta->authors, Optional(ElementsAre("maker")));
    EXPECT_EQ(meta->license, "LGPL-3.0-only");
    EXPECT_THAT(props->supported_loaders,
                Optional(testing::UnorderedElementsAre(LoaderMatch::FabricLike, Loader::NeoForged)));
}

// As Modrinth's own limiter: a bucket that drains a request at a time, a reset of whole seconds rounded down,
// and the wait that is needed only in a refusal's text.
TEST(ModrinthRepository, WaitsOutTheRateLimitSayingWhyAndForHowLong) {
    using namespace std::chrono_literals;
    test::StandInWeb web;
    // Three packages of three documents each make nine requests against a budget of four, so the
    // repository has to wait at least once.
    test::StandInModrinth modrinth{web, test::ModrinthRateLimit{.budget = 4, .window = 1s}};
    for (const char* id : {"AAAA", "BBBB", "CCCC"})
        modrinth.add({.id = id});
    PkgRegistry registry{{std::make_shared<ModrinthRepository>(net::HttpClient{})}};
    test::RecordingOutput output;

    for (const char* id : {"AAAA", "BBBB", "CCCC"})
        EXPECT_EQ(versions_of(*registry.get(PkgRequest::parse(id), output.job())->parse({})).size(), 1U);
    // A spent bucket is given its time before it is asked again, so that it need hardly ever refuse.
    EXPECT_LE(modrinth.refusal_count(), 1U);
    // Leaving out the refused ones, exactly nine requests were answered: a refusal leads to
    // another try and loses no document.
    EXPECT_EQ(modrinth.request_count() - modrinth.refusal_count(), 9U);
    EXPECT_TRUE(output.has_shown("Warning: api.modrinth.com asks for no more requests for now: waiting 0."));
}

// Its reset is the time until the bucket is empty, some 3 s here, where the refusal asks for at most 1 s,
// which is shown as 1 from 0.995 s on.
TEST(ModrinthRepository, WaitsAsLongAsTheRefusalsTextSaysAndNotTheReset) {
    using namespace std::chrono_literals;
    test::StandInWeb web;
    test::StandInModrinth modrinth{web, test::ModrinthRateLimit{.budget = 3, .window = 3s}};
    modrinth.add({.id = "AAAA"});
    // Another program has spent the bucket.
    const net::HttpClient other;
    // A separate client uses up the budget of 3, so the repository has had no answer that could
    // warn it, and its first request is the one refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(other.send({test::StandInModrinth::api_url("project/AAAA")}, {}).status(), 200);

    ModrinthRepository repository{net::HttpClient{}};
    test::RecordingOutput output;
    EXPECT_EQ(repository.search({.count = 10}, output.job())->results.size(), 1U);
    EXPECT_EQ(modrinth.refusal_count(), 1U);
    EXPECT_TRUE(output.has_shown("asks for no more requests for now: waiting 0.") ||
                output.has_shown("asks for no more requests for now: waiting 1 s"))
        << testing::PrintToString(output.lines());
}

TEST(ModrinthRepository, AWaitForTheRateLimitEndsWithTheWorkAndOneTooLongIsAFailureThatSaysSo) {
    using namespace std::chrono_literals;
    test::StandInWeb web;
    // The first request of the query spends the whole budget, so the second has to wait for the
    // minute to pass. The message shows 61 s, a second more than the window.
    test::StandInModrinth modrinth{web, test::ModrinthRateLimit{.budget = 1, .window = 1min}};
    modrinth.add({.id = "AAAA"});
    ModrinthRepository repository{net::HttpClient{}};
    test::RecordingOutput output;
    test::Background query{"the cancelled query", [&](const std::stop_token& stop) {
                               return repository.query("AAAA", output.job(stop));
                           }};
    // The stop may only come once the wait has begun. Any earlier, and the test could cancel the
    // query at some other point and prove nothing about the wait.
    output.wait_until_shown("waiting 61 s");
    query.request_stop();
    EXPECT_THAT(test::failure_of([&] { query.get(); }), testing::HasSubstr(Error::cancellation().message()));

    // With a budget of 0 even the first request is refused. The window of ten minutes gives the
    // 600 seconds in the message, which is too long to wait, while the 61 s above were accepted.
    test::StandInModrinth closed{web, test::ModrinthRateLimit{.budget = 0, .window = 10min}};
    closed.add({.id = "AAAA"});
    EXPECT_THAT(
        test::failure_of([&] { ModrinthRepository{net::HttpClient{}}.query("AAAA", output.job()); }),
        testing::HasSubstr("HTTP status 429 for https://api.modrinth.com/v2/project/AAAA: the server takes "
                           "no more requests for 600 seconds, longer than the launcher waits for it here; "
                           "api.modrinth.com can be asked again from "));
}

// Each of the requests that make a package, met once by a busy gateway or a dropped connection.
TEST(ModrinthRepository, OneHiccupDoesNotFailTheQuery) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web};
    modrinth.add({.id = "AAAA"});
    // A lone query reads the team from the project's members address, where a preload uses the
    // teams address. Three addresses with two faults each make six rounds.
    for (const auto& url : {test::StandInModrinth::api_url("project/AAAA"),
                            test::StandInModrinth::api_url("versions"),
                            test::StandInModrinth::api_url("project/AAAA/members")})
        for (const auto fault : {test::Fault::Unavailable, test::Fault::Drop}) {
            web.spoil(url, fault);
            // Made anew in each round, so the spoiled address is really asked for and not answered
            // from an earlier round.
            ModrinthRepository repository{net::HttpClient{}};
            test::RecordingOutput output;
            EXPECT_TRUE(repository.query("AAAA", output.job())) << url;
        }
}

} // namespace
} // namespace zorv::pkg
