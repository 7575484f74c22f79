/*
 * Follows a declarative package from its JSON text to the addons, relations and notices that an
 * evaluation yields. The format tests call DeclarativePackage directly, for what it writes back,
 * what it refuses and how it renames a request. The evaluation tests use a fixture that runs whole
 * package texts against the bench's instance, which is a Fabric client on Minecraft 1.20. They
 * steer it through the shared `parameters`, which keep their values between calls within one test,
 * so several steps reset them first.
 */
#include "pkg/declarative.h"
#include "support/base/failure_of.h"
#include "support/pkg/evaluation_bench.h"

#include <gmock/gmock.h>

namespace zorv::pkg {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Cases = std::initializer_list<std::pair<std::string, std::string>>;

// Pastes both arguments in as raw JSON, so they may hold several comma-separated items or
// deliberately wrong ones: with_versions("[]") gives a version list that holds an empty array.
std::string with_versions(const std::string& versions, const std::string& properties = "") {
    return R"({"properties":{)" + properties + R"(},"addons":{"a":{"kind":"mod","versions":[)" + versions +
           "]}}}";
}

TEST(DeclarativeFormat, IsWrittenInItsShortestForm) {
    // Each text is read, written and parsed again, so only content and key order are compared, not
    // spacing. Unknown keys, nulls and empty lists drop out, a list of one becomes its bare value,
    // and enumerations given by index come back by name, as kind 4 does as "shader". An addon id
    // that occurs twice keeps its later value.
    for (
        const auto& [text, written] : Cases{
            {R"({"meta":{"long_description_format":"h_t_m_l"},"relations":{"bundled":[]},"other":1})", "{}"},
            {R"({"meta":{"long_description_format":null,"name":"n"}})", R"({"meta":{"name":"n"}})"},
            {R"({"meta":{"categories":[8],"authors":["x"]}})",
             R"({"meta":{"authors":["x"],"categories":["compatability"]}})"},
            {R"({"meta":{"downloads":4294967295},"properties":{"open_source":null}})",
             R"({"meta":{"downloads":4294967295}})"},
            {R"({"relations":{"dependencies":["a"],"compats":[["a","b"]],"recommendations":["c",true]}})",
             R"({"relations":{"dependencies":"a","compats":["a","b"],"recommendations":{"value":"c","invert":true}}})"},
            {R"({"addons":{"a":["mod"],"a":{"kind":4}},"conditional_rules":[{}]})",
             R"({"addons":{"a":{"kind":"shader"}},"conditional_rules":[{"properties":{}}]})"},
            {with_versions(
                 R"({"url":"u","loaders":[],"side":"client","hashes":{"sha1":"x"}},{"hashes":[null,"y"]})"),
             R"({"addons":{"a":{"kind":"mod","versions":[{"side":"client","url":"u"},)"
             R"({"hashes":{"sha256":null,"sha512":"y","sha1":null}}]}}})"},
            {with_versions(R"({"url":"u","size":12},{"size":null,"version":"1"})"),
             R"({"addons":{"a":{"kind":"mod","versions":[{"url":"u","size":12},{"version":"1"}]}}})"},
        })
        EXPECT_EQ(json::to_text(json::parse(DeclarativePackage::deserialize(text).serialize())), written);
}

TEST(DeclarativeFormat, RefusesWhatIsMalformed) {
    // Several rows sit just past a limit: 4294967296 is one more than the largest u32, which the
    // test above accepts, and category 41 is one past the last index. A whole number written as
    // 12.0 is still refused. A repeated key within a version is an error, unlike a repeated addon
    // id. The lambda rebinds `text` in its capture because not every compiler lets a structured
    // binding be captured directly.
    for (
        const auto& [text, message] : Cases{
            {R"({"meta":null})", "invalid type"},
            {R"({"meta":{"authors":"x"}})", "invalid type"},
            {R"({"meta":{"categories":[41]}})", "0 <= i < 41"},
            {R"({"meta":{"downloads":4294967296}})", "expected u32"},
            {R"({"meta":{"downloads":-1}})", "expected u32"},
            {R"({"meta":{"downloads":12.0}})", "expected u32"},
            {R"({"properties":{"types":null}})", "invalid type: null"},
            {R"({"meta":[null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null]})",
             "invalid length 19, expected struct PackageMetadata with 20 elements"},
            {R"({"properties":{"supported_operating_systems":["macos"]}})", "unknown variant `macos`"},
            {R"({"addons":{"a":{}}})", "missing field `kind`"},
            {R"({"relations":{"compats":["a","b","c"]}})", "untagged enum DeserListOrSingle"},
            {with_versions(R"({"loaders":"fabric","loaders":"quilt"})"), "duplicate field `loaders`"},
            {with_versions("[]"), "invalid type"},
            {with_versions(R"({"size":-1})"), "expected u64"},
            {with_versions(R"({"size":"12"})"), "expected u64"},
        })
        EXPECT_THAT(test::failure_of([&text = text] { DeclarativePackage::deserialize(text); }),
                    HasSubstr(message));
}

TEST(DeclarativeFormat, TranslatesARequestToContentVersions) {
    // "c1" is both a content version of the package and the id of a version whose content version
    // is c0. The last request below keeps it as c1, so a known content version wins over an id.
    auto document = DeclarativePackage::deserialize(with_versions(
        R"({"version":"2.0","content_versions":["c2","c3"]},{"version":"c1","content_versions":"c0"})",
        R"("content_versions":["c1"])"));
    document.meta.slug = "slug";
    // The slug takes the place of the part before the dot, or is added when there is none, and a
    // repository prefix stays. The id 2.0 stands for c2, the first of its two content versions,
    // and is replaced at the end of a range as well.
    for (const auto& [request, declared] :
         Cases{{"r:old.x", "r:slug.x"}, {"x@~2.0", "slug.x@~c2"}, {"x@c1..2.0", "slug.x@c1..c2"}})
        EXPECT_EQ(document.declared_form(PkgRequest::parse(request)).text(), declared);
}

// GoogleTest builds a new fixture for each test, so changed parameters never reach the next test.
struct DeclarativeEvaluation : testing::Test, test::EvaluationBench {
    EvalData install(const std::string& text) { return evaluate(text, PackageContentType::Declarative); }

    /// The address of the version that is chosen, or the failure.
    std::string chosen(const std::string& text) {
        std::string url;
        // The url is copied out inside the attempt, so a failure while evaluating comes back as
        // text instead of ending the test. It reads the first addon only and expects a remote one.
        const auto failure =
            attempt([&] { url = std::get<RemoteAddon>(install(text).addons.at(0).location).url; });
        return failure ? failure->one_line() : url;
    }
};

TEST_F(DeclarativeEvaluation, SkipsVersionsWhoseConditionsFail) {
    parameters.features = {"on"};
    parameters.stability = PackageStability::Stable;
    // Each condition alone must rule out the only version. "1.13-" means 1.13 or older, `features`
    // needs every feature it lists while only "on" is set, and an empty `loaders` list fits no
    // loader, unlike leaving the key out.
    for (const std::string condition : {R"("minecraft_versions":["1.13-","1.21"])",
                                        R"("side":"server")",
                                        R"("loaders":"forgelike")",
                                        R"("loaders":[])",
                                        R"("stability":"latest")",
                                        R"("features":["on","off"])",
                                        R"("operating_systems":"unix")",
                                        R"("architectures":"arm")",
                                        R"("languages":"persian")"})
        EXPECT_THAT(chosen(with_versions(R"({"url":"u",)" + condition + "}")),
                    testing::StartsWith("No valid addon version found: Package main:extra has no version for "
                                        "Minecraft 1.20 and Fabric"))
            << condition;

    // Here every condition holds at once. In the lists it is enough that one entry fits: 1.20
    // fails "1.7" but falls under "1.13+". A bare string serves as a list of one.
    EXPECT_EQ(chosen(with_versions(
                  R"({"url":"u","minecraft_versions":["1.7","1.13+"],"side":"client","stability":"stable",
        "loaders":["forge","fabric"],"features":"on","operating_systems":["windows","linux"],"architectures":"x86_64",
        "languages":"american_english"})")),
              "u");
}

TEST_F(DeclarativeEvaluation, ChoosesTheNewestReleaseMadeForTheFewestLoaders) {
    // The package lists its content versions from oldest to newest. "three" is the newest but made
    // for Forge, and of the two entries for version 2 the one for Fabric alone beats the wider
    // "fabriclike". "unknown" names a content version that the package does not list, and it loses
    // as well.
    const auto text = with_versions(R"(
        {"url":"unknown","content_versions":"9"},
        {"url":"one","content_versions":"1","version":"id1"},
        {"url":"two, broad","content_versions":"2","loaders":"fabriclike"},
        {"url":"two","content_versions":"2","loaders":"fabric"},
        {"url":"three","content_versions":"3","loaders":"forge"})",
                                    R"("content_versions":["1","2","3"])");
    EXPECT_EQ(chosen(text), "two");
    EXPECT_EQ(install(text).content_version, "2");

    // Preference goes before age: 3 has nothing for Fabric, so the other preferred version, 1,
    // wins over the newer 2.
    parameters.preferred_content_versions = {"3", "1"};
    EXPECT_EQ(chosen(text), "one");
    parameters.preferred_content_versions = {"2", "1"};
    EXPECT_EQ(chosen(text), "two");

    // Assigning a whole new value also clears the preferences set above. A version can be asked
    // for by its id, and "id1" leads to content version 1.
    parameters = {.content_versions = {"id1"}};
    EXPECT_EQ(chosen(text), "one");
    // Version 3 exists for Forge only, so asking for it without force still ends at the best fit
    // for Fabric.
    parameters = {.content_versions = {"3"}};
    EXPECT_EQ(chosen(text), "two");

    // Force drops the loader condition, so the requested version 3 is taken although it is for
    // Forge. It still has to exist, and it has to be named, as the next two steps show.
    parameters.force = true;
    EXPECT_EQ(chosen(text), "three");
    parameters.content_versions = {"4"};
    EXPECT_EQ(chosen(text), "No valid addon version found: Package main:extra has no version 4");
    parameters.content_versions = {};
    EXPECT_EQ(chosen(text), "Force override set on package without specifying a version");
}

TEST_F(DeclarativeEvaluation, GathersRelationsFromThePackageItsRulesAndItsChosenVersions) {
    // The first rule needs both of its conditions, and no instance is client and server at once,
    // so its notice must not appear. The second has no conditions and therefore applies. The
    // optional addon has no versions and is passed over without a failure, as is the one meant for
    // servers.
    const auto data = install(R"({
        "relations": {"explicit_dependencies": "e", "dependencies": "a"},
        "conditional_rules": [
            {"conditions": [{"side": "client"}, {"side": "server"}], "properties": {"notices": "never"}},
            {"properties": {"notices": "rule", "relations": {"dependencies": "b"}}}],
        "addons": {
            "bundle": {"kind": "bundle", "versions": [{"notices": "version", "relations": {"inclusions": "c"}}]},
            "optional": {"kind": "mod", "optional": true},
            "server": {"kind": "mod", "conditions": [{"side": "server"}]}}})");
    // A bundle adds no addon of its own, yet the notices and relations of its chosen version still
    // count.
    EXPECT_TRUE(data.addons.empty());
    EXPECT_THAT(data.notices, ElementsAre("rule", "version"));
    // Each dependency forms a group of its own, and the explicit one is marked with true.
    EXPECT_EQ(data.relations,
              (PackageRelations{.deps = {{{"a"}}, {{"b"}}, {{"e", true}}}, .inclusions = {"c"}}));

    // Empty notices count towards the limit of ten too.
    EXPECT_EQ(chosen(with_versions(R"({"url":"u","notices":["","","","","","","","","","",""]})")),
              "Max number of notices was exceded (>10)");
}

TEST_F(DeclarativeEvaluation, ChecksThatThePackageSupportsTheInstance) {
    const std::string version = R"({"url":"u","version":"1"})";
    for (const auto& [properties, outcome] : Cases{
             {R"("supported_versions":["1.21+"])", "Package does not support this Minecraft version"},
             {R"("supported_loaders":["quilt"])",
              "Package does not support this loader, Fabric: it is for quilt"},
             {R"("supported_operating_systems":["mac_o_s"])",
              "Package does not support your operating system"},
             {R"("supported_architectures":["arm"])", "Package does not support your system architecture"},
             {R"("supported_loaders":[])", "u"},
         }) {
        parameters = {};
        EXPECT_EQ(chosen(with_versions(version, properties)), outcome);
        // Naming the version and forcing it skips the support checks, so every row now ends at
        // "u". In the unforced run an empty `supported_loaders` already means no restriction.
        parameters = {.content_versions = {"1"}, .force = true};
        EXPECT_EQ(chosen(with_versions(version, properties)), "u");
    }
    parameters = {};
    // A package for the other side yields nothing instead of failing. The unsupported architecture
    // would fail by itself, as in the rows above, so the side is settled first.
    EXPECT_TRUE(
        install(with_versions(version, R"("supported_sides":["server"],"supported_architectures":["arm"])"))
            .addons.empty());
}

} // namespace
} // namespace zorv::pkg
