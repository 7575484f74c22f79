/*
 * Tests resolve alone, with a fixture that is itself the PackageEvaluator and answers from a map
 * of fake packages. A test fills in relations, properties or failures and calls outcome, which
 * passes the fixture to resolve and turns the answer into a line of ids or an error text. On the
 * way the fixture notes which packages were preloaded together and with what parameters each was
 * evaluated, so tests can check the work done as well as the result. These notes are not cleared
 * between calls of outcome.
 */
#include "pkg/resolver.h"

#include "base/error.h"
#include "base/text.h"
#include "support/base/failure_of.h"

#include <gmock/gmock.h>

#include <map>

namespace zorv::pkg {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

// What the fixture answers for one id. An empty one is a package that exists and relates to
// nothing; failure, if set, is thrown when the package is evaluated, after its properties were
// given.
struct FakePackage {
    PackageRelations relations{};
    PackageProperties properties{};
    std::optional<Error> failure{};
    std::optional<std::string> slug{};
};

// Each package becomes a dependency group of its own, unlike a group that lists several packages
// together.
PackageRelations needs(const Texts& packages) {
    PackageRelations relations;
    for (const std::string& package : packages)
        relations.deps.push_back({{package}});
    return relations;
}

// The true marks the dependency as explicit, so being pulled in by an ordinary dependency does not
// satisfy it.
PackageRelations explicitly_needs(std::string package) {
    return {.deps = {{{std::move(package), true}}}};
}

PackageConfig wanted(std::string_view request) {
    return {.req = PkgRequest::parse(request)};
}

PackageConfig optionally(std::string_view request) {
    return {.req = PkgRequest::parse(request), .optional = true};
}

// PackageEvaluator is a private base, so the tests reach the resolver through outcome, a member
// that may pass *this as the evaluator.
class Resolution : public testing::Test, PackageEvaluator {
protected:
    /// The ids of the packages to install, or the error's text.
    std::string outcome(const std::vector<PackageConfig>& configured) {
        auto resolved = resolve(configured, {}, overrides, *this);
        if (auto* error = std::get_if<ResolutionError>(&resolved)) {
            // Kept beside the text, because the sentence for the player can only be read from the
            // Error itself.
            failure = error->failure();
            return error->text();
        }
        // Set on success only: after a failed call, result still holds what an earlier call left
        // there.
        result = std::get<ResolutionResult>(std::move(resolved));
        Texts ids;
        for (const PkgRequest& package : result.packages)
            ids.push_back(package.id);
        return join(ids, " ");
    }

    // The ids that exist. Only lib has a list of versions, so constraints are tried on it; e and
    // absent are left out, so that asking for them fails.
    std::map<std::string, FakePackage> packages{
        {"a", {}},
        {"b", {}},
        {"c", {}},
        {"d", {}},
        {"lib", {.properties = {.content_versions = Texts{"1", "2", "3", "4"}}}}};
    config::PackageOverrides overrides;
    std::optional<Error> preload_failure;

    ResolutionResult result;
    /// The last outcome's, as it is thrown.
    std::optional<Error> failure;
    // One text for each preload call, its ids in the order given, each followed by a semicolon.
    Texts batches;
    // One entry for each evaluation, in order, so the size of a list tells how often that package
    // was evaluated.
    std::map<std::string, std::vector<EvalParameters>> evaluations;

private:
    void preload_packages(std::span<const PkgRequest> requests) override {
        if (preload_failure)
            throw *preload_failure;
        // The entry is made before the loop, so a call without packages would leave an empty text.
        auto& batch = batches.emplace_back();
        for (const PkgRequest& request : requests)
            batch += request.id + ';';
    }

    /// A release "x" may also be asked for as "file-x".
    PkgRequest get_declarative_request(const PkgRequest& request) override {
        PkgRequest declared = request;
        // Lets two spellings of one version meet: file-2 and 2 both become 2.
        declared.content_version.version = without_prefix(request.content_version.version, "file-");
        // Looks before indexing, because operator[] would add a missing id to the map, and
        // get_package_properties would then find a package that should not exist.
        if (packages.contains(request.id))
            declared.slug = packages[request.id].slug;
        return declared;
    }

    std::shared_ptr<const PackageProperties> get_package_properties(const PkgRequest& request) override {
        if (!packages.contains(request.id))
            throw Error{"No such package"};
        return std::make_shared<PackageProperties>(packages[request.id].properties);
    }

    PackageRelations eval_package(const PkgRequest& request, const EvalParameters& parameters) override {
        // Noted before the failure is thrown, so evaluations that fail are counted too.
        evaluations[request.id].push_back(parameters);
        if (const auto& failure = packages[request.id].failure)
            throw *failure;
        return packages[request.id].relations;
    }
};

// c is wanted by both b and a but is preloaded once, in the batch after theirs. It also needs a
// again, and this cycle must not lead to a second evaluation.
TEST_F(Resolution, FollowsDependenciesInBatchesAndEvaluatesEachPackageOnce) {
    packages["a"].relations = needs({"d", "c"});
    packages["b"].relations = {.bundled = {"c"}};
    packages["c"].relations = needs({"lib", "a"});

    EXPECT_EQ(outcome({wanted("b"), wanted("a")}), "a b c d lib");
    EXPECT_THAT(batches, ElementsAre("b;a;", "c;d;", "lib;"));
    for (const auto& [id, parameters] : evaluations)
        EXPECT_EQ(parameters.size(), 1U) << id;
    EXPECT_EQ(result.packages[2].source_chain(), "a -> c");
    EXPECT_EQ(result.packages_with_source[2].source_chain(), "a => c");
}

// lib is first evaluated under 2+, leaving 2, 3 and 4. The constraints from c then cost one
// evaluation together: 1+ excludes nothing more, 3- removes 4, and ~file-2 only prefers a version,
// 2. What d asks for is already covered, so there is no third.
TEST_F(Resolution, EvaluatesAgainOnlyForANewConstraintAndHonoursThemAll) {
    packages["a"].relations = needs({"b", "lib@2+"});
    packages["b"].relations = needs({"c"});
    packages["c"].relations = needs({"d", "lib@1+", "lib@3-", "lib@~file-2"});
    packages["d"].relations = needs({"lib@2+", "lib@~2", "lib"});

    EXPECT_EQ(outcome({wanted("a")}), "a b lib c d");
    ASSERT_EQ(evaluations["lib"].size(), 2U);
    EXPECT_THAT(evaluations["lib"][0].content_versions, ElementsAre("2", "3", "4"));
    EXPECT_THAT(evaluations["lib"][1].content_versions, ElementsAre("2", "3"));
    EXPECT_THAT(evaluations["lib"][1].preferred_content_versions, ElementsAre("2"));
}

TEST_F(Resolution, AppliesAPackagesSettingsToItAlone) {
    // y is on by default and x comes from the configuration, so a gets both. c has the same
    // properties but turns the defaults off, and ends up with none.
    packages["a"] = {needs({"b"}), {.features = Texts{"x", "y"}, .default_features = Texts{"y"}}};
    packages["c"] = {{}, packages["a"].properties};
    overrides.force = {"b"};
    const PackageConfig configured{.req = PkgRequest::parse("a@9"),
                                   .features = {"x"},
                                   .permissions = config::EvalPermissions::Elevated,
                                   .stability = PackageStability::Stable};

    EXPECT_EQ(outcome({configured, {.req = PkgRequest::parse("c"), .use_default_features = false}}), "a c b");
    const EvalParameters& a = evaluations["a"].back();
    const EvalParameters& b = evaluations["b"].back();
    EXPECT_THAT(a.features, ElementsAre("x", "y"));
    EXPECT_THAT(evaluations["c"].back().features, IsEmpty());
    EXPECT_EQ(std::tuple(a.permissions, a.stability, a.force),
              std::tuple(config::EvalPermissions::Elevated, PackageStability::Stable, false));
    // b is pulled in by a but keeps the default permissions and stability, while the forcing set
    // for b does not reach a.
    EXPECT_EQ(std::tuple(b.permissions, b.stability, b.force),
              std::tuple(config::EvalPermissions::Standard, PackageStability::Latest, true));
}

TEST_F(Resolution, NeverInstallsWhatIsSuppressedOrIncludedInAnotherPackage) {
    // Suppression goes by the id: the entry names version 1, yet requests for d without a version
    // are dropped too.
    overrides.suppress = {"d@1"};
    packages["a"].relations = {.deps = {{{"lib"}, {"d"}}}, .inclusions = {"b", "lib"}};
    packages["c"].relations = {.bundled = {"b", "d"}};

    EXPECT_EQ(outcome({wanted("a"), wanted("b"), wanted("c"), wanted("d")}), "a c");
    // b is in the first batch, since its inclusion in a is known only once a was evaluated. d is
    // not even preloaded.
    EXPECT_THAT(batches, ElementsAre("a;b;c;"));
    // Only a and c are evaluated; b, d and lib drop out before their turn.
    EXPECT_EQ(evaluations.size(), 2U);
}

TEST_F(Resolution, AddsACompatibilityPackageWheneverItsReasonArrives) {
    // Each pair reads as a reason and what it adds. c arrives through b after a was evaluated and
    // must still bring in d; absent never arrives, so that pair adds nothing.
    packages["a"].relations = {.compats = {{"c", "d"}, {"absent", "lib"}}};
    packages["b"].relations = needs({"c"});
    EXPECT_EQ(outcome({wanted("a"), wanted("b")}), "a b c d");
    EXPECT_EQ(result.packages.back().source_chain(), "a -> d");

    // The other order: b is already there when c, which names it as the reason, is evaluated.
    packages["c"].relations = {.compats = {{"b", "lib"}}};
    EXPECT_EQ(outcome({wanted("b")}), "b c lib");
}

TEST_F(Resolution, ListsOnlyTheRecommendationsThatAreNotFollowed) {
    // The true turns a recommendation into advice against a package. With b installed and c and d
    // not, the plain b and the inverted d are followed, which leaves the inverted b and the plain
    // c to be listed.
    packages["a"].relations = {.recommendations = {{"b"}, {"b", true}, {"c"}, {"d", true}}};
    packages["c"].slug = "see";

    EXPECT_EQ(outcome({wanted("a"), wanted("b")}), "a b");
    Texts listed;
    for (const auto& [request, invert] : result.recommendations)
        listed.push_back((invert ? "not " : "") + request.text() + " by " + request.source.parent->id);
    EXPECT_THAT(listed, ElementsAre("not b by a", "see.c by a"));
}

// c counts when it is configured, and also when it is bundled by a, which the player configured.
// An ordinary dependency of a on d is not enough to satisfy b.
TEST_F(Resolution, AnExplicitDependencyMustComeFromThePlayerOrTheirBundles) {
    packages["a"].relations = {.deps = {{{"d"}}}, .bundled = {"c"}};
    packages["b"].relations = explicitly_needs("c");
    EXPECT_EQ(outcome({wanted("b"), wanted("c")}), "b c");
    EXPECT_EQ(outcome({wanted("a"), wanted("b")}), "a b d c");

    packages["b"] = {.relations = explicitly_needs("d"), .slug = "bee"};
    EXPECT_EQ(outcome({wanted("a"), wanted("b")}),
              "When resolving the package bee.b:\nPackage d has been explicitly required by package bee.b. "
              "This means it must be required by the user in their config.");
}

TEST_F(Resolution, AConflictFailsWhicheverPackageComesFirst) {
    packages["a"].relations = {.conflicts = {"c"}};
    packages["b"].relations = needs({"c"});
    packages["d"].relations = {.bundled = {"c"}};
    // The refused package may be configured itself, come as a dependency or come in a bundle. The
    // message then names the package being resolved at that moment, which need not be the one that
    // declares the conflict.
    EXPECT_EQ(outcome({wanted("a"), wanted("c")}),
              "When resolving the package a:\nPackage c is incompatible with the packages a");
    EXPECT_EQ(outcome({wanted("a"), wanted("b")}),
              "When resolving the package b:\nPackage c is incompatible with the packages a");

    packages["b"].relations = {.conflicts = {"c"}};
    // Both a and b refuse c by now, and the message lists them together.
    EXPECT_EQ(outcome({wanted("a"), wanted("b"), wanted("d")}),
              "When resolving the package d:\nPackage c is incompatible with the packages a, b");

    // d bundles the package that it refuses, so it fails on its own.
    packages["d"].relations.conflicts = {"c"};
    EXPECT_EQ(outcome({wanted("d")}),
              "When resolving the package d:\nPackage c is incompatible with the packages d");
}

TEST_F(Resolution, SaysWhyItFails) {
    // 3+ leaves versions 3 and 4 while 2- leaves 1 and 2, so no version satisfies both.
    packages["a"].relations = needs({"lib@3+", "lib@2-"});
    packages["b"].relations = {.extensions = {"c"}};
    packages["d"].failure = Error{"Wrong loader"}.under("Failed to run");

    EXPECT_EQ(outcome({wanted("a")}),
              "When resolving the package lib@2-:\nNo valid versions found for package lib@2-. Constraints: "
              "[Before(\"2\"), After(\"3\")]");
    EXPECT_EQ(outcome({wanted("b")}),
              "The package b extends the functionality of the package c, which is not installed");
    // The same extension resolves once c is installed beside it.
    EXPECT_EQ(outcome({wanted("b"), wanted("c")}), "b c");
    EXPECT_EQ(outcome({wanted("d")}),
              "When resolving the package d:\nFailed to evaluate package d:\nFailed to run: Wrong loader");
    // e is not in the map, so it fails when its properties are asked for, before any evaluation.
    EXPECT_EQ(outcome({wanted("e")}),
              "When resolving the package e:\nFailed to get properties of package e:\nNo such package");
    EXPECT_EQ(
        outcome({{.req = PkgRequest::parse("c"), .features = {"x"}}}),
        "When resolving the package c:\nMiscellaneous error:\nFailed to apply config to parameters: Failed "
        "to calculate features: Configured feature 'x' does not exist");
    // Preloading is asked for even when nothing is configured, so its failure shows with an empty
    // list. The text leaves out the cause, Offline.
    preload_failure = Error{"Offline"};
    EXPECT_EQ(outcome({}), "Failed to preload packages");
}

// The sentence that the failure behind it wrote for the player is what its failure says first.
TEST_F(Resolution, KeepsTheSentenceForThePlayerOfTheFailureBehindIt) {
    packages["a"].relations = needs({"d"});
    packages["d"].failure =
        Error{"HTTP status 503"}.under_for_player("The shop failed").under("Failed to run");
    // The text gives the whole chain from the outside in, while the sentence for the player is
    // taken from the one layer that was marked for it.
    EXPECT_THAT(outcome({wanted("a")}), HasSubstr("Failed to run: The shop failed: HTTP status 503"));
    EXPECT_EQ(failure->player_sentence(), "The shop failed");

    // No Error lies behind a missing extension, so the message of the resolution itself serves as
    // the sentence.
    packages["d"].failure.reset();
    packages["a"].relations = {.extensions = {"c"}};
    outcome({wanted("a")});
    EXPECT_EQ(failure->player_sentence(),
              "The package a extends the functionality of the package c, which is not installed");
}

TEST_F(Resolution, AnOptionalPackageThatFailsIsDroppedWithoutATraceButItsReasonInTheLog) {
    // Its conflict is found only after it has been evaluated.
    packages["b"].relations = {.deps = {{{"lib"}}}, .conflicts = {"d", "a"}};
    packages["a"].relations = {.compats = {{"b", "absent"}}};
    // c refuses b, which is no conflict once b is gone, and brings in d, which b would have
    // refused.
    packages["c"].relations = {.deps = {{{"d"}}}, .conflicts = {"b"}};
    Texts dropped;
    // The log has to be alive while outcome runs. It writes into dropped by reference, so it is
    // declared after that and destroyed before it.
    const DroppedFailureLog log{[&](std::string text) { dropped.push_back(std::move(text)); }};

    EXPECT_EQ(outcome({wanted("a"), optionally("b"), wanted("c"), optionally("e")}), "a c d");
    EXPECT_THAT(result.dropped, ElementsAre(PkgRequest::parse("b"), PkgRequest::parse("e")));
    EXPECT_THAT(dropped,
                testing::UnorderedElementsAre(testing::HasSubstr("package b:\nPackage a is incompatible"),
                                              testing::HasSubstr("package e:\nNo such package")));
}

TEST_F(Resolution, AnOptionalPackageIsAlsoDroppedByALaterConstraint) {
    packages["a"].relations = needs({"b"});
    // lib has versions 1 to 4, so this constraint leaves none. It appears only after a and b were
    // evaluated, when lib was already configured as optional.
    packages["b"].relations = needs({"lib@9"});
    EXPECT_EQ(outcome({wanted("a"), optionally("lib")}), "a b");
}

TEST_F(Resolution, BeingOptionalExcusesNeitherADependencyNorACancellation) {
    // a itself is optional, but e, the dependency that fails, is not, so the whole resolution
    // fails and names e.
    packages["a"].relations = needs({"e"});
    EXPECT_THAT(outcome({optionally("a")}), testing::StartsWith("When resolving the package e:"));

    packages["b"].failure = Error::cancellation();
    // A cancellation leaves resolve as an exception, where other failures of an evaluation come
    // back as a ResolutionError; hence failure_of instead of a comparison with the outcome.
    EXPECT_EQ(test::failure_of([&] { outcome({optionally("b")}); }), Error::cancellation().message());
}

} // namespace
} // namespace zorv::pkg
