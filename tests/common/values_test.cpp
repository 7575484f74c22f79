/*
 * Checks the small value types: loader names and the families that match them, identifiers,
 * version order and lists that may be written as a single element. Most tests read JSON and write
 * it again, which shows at once which spellings are accepted and which one is written. The last
 * test walks a type's known keys instead of reading values.
 */
#include "base/json/record.h"
#include "common/identifier.h"
#include "common/launcher_version.h"
#include "common/list_or_single.h"
#include "common/loader.h"
#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(Loader, UnknownNamesAreKeptAndKnownOnesWrittenOneWay) {
    // "neoforge" is another spelling of neoforged. "Fabric" differs from the known name by its
    // capital, so it is kept as an unknown loader. The object form with null stands for the bare
    // name.
    const auto matches = json::read_text<std::vector<LoaderMatch>>(
        R"(["neoforge", "Fabric", {"quilt": null}, {"bukkit": null}])");
    EXPECT_EQ(json::to_text(matches), R"(["neoforged","Fabric","quilt","bukkit"])");
    EXPECT_NE(Loader::from_str("Fabric"), Loader::Fabric);
    EXPECT_NE(Loader::from_str("a"), Loader::from_str("b"));
    // The object form holds for known loaders only and with nothing but null. bukkit passes in a
    // LoaderMatch above but is refused as a Loader.
    for (const char* bad : {"3", R"({"unheard": null})", R"({"fabric": 1})", R"({"bukkit": null})"})
        EXPECT_THAT(test::failure_of([&] { json::read_text<Loader>(bad); }),
                    StartsWith("data did not match any variant of untagged enum Loader"))
            << bad;
}

TEST(Loader, AFamilyMatchesItsMembersAndEverythingMatchesAny) {
    EXPECT_THAT(LoaderMatch::from_str("forgelike").expand(), ElementsAre(Loader::Forge, Loader::SpongeForge));
    EXPECT_TRUE(LoaderMatch::from_str("fabriclike").matches(Loader::Quilt));
    // The match is on the exact loader unless a family is named: fabriclike covers Quilt, fabric
    // does not.
    EXPECT_FALSE(LoaderMatch::from_str("fabric").matches(Loader::Quilt));
    EXPECT_TRUE(LoaderMatch::from_str("fabric").matches(Loader::Any));
    // Matching goes one way: the loader Any fits a match for fabric, but the match "any" does not
    // take Fabric.
    EXPECT_FALSE(LoaderMatch::from_str("any").matches(Loader::Fabric));
}

TEST(Identifier, IsSafeAsAFolderName) {
    EXPECT_TRUE(is_valid_identifier("my-Pack_1.0"));
    // Only ASCII is accepted, so an accented letter fails as control characters do, and the names
    // that mean this folder or its parent are refused though dots are allowed.
    for (const char* bad : {"", ".", "..", "my pack", "a/b", "a\\b", "a:b", "é", "a\x01", "a\x7f"})
        EXPECT_FALSE(is_valid_identifier(bad)) << bad;
}

TEST(CompareVersions, NumbersRankAsNumbersAndAboveWords) {
    // Case is ignored, or BETA would sort before alpha. A word after the number ranks below the
    // bare number, the v in front does not count, and 0.10 is above 0.9. The last number does not
    // fit 64 bits and must still rank highest.
    const char* const ascending[]{"0.0.0",
                                  "0.0.1-alpha",
                                  "0.0.1-BETA",
                                  "0.0.1-beta2",
                                  "0.0.1",
                                  "v0.9",
                                  "0.10",
                                  "99999999999999999999999"};
    // Each pair is compared in both directions, 28 pairs for 8 versions, so an order that is not
    // consistent shows up.
    for (const auto* later = std::begin(ascending); later != std::end(ascending); ++later)
        for (const auto* earlier = std::begin(ascending); earlier != later; ++earlier)
            EXPECT_TRUE(std::is_lt(compare_versions(*earlier, *later)) &&
                        std::is_gt(compare_versions(*later, *earlier)))
                << *earlier << ' ' << *later;
    // Leading zeros and missing trailing parts make no difference.
    EXPECT_TRUE(std::is_eq(compare_versions("1.02", "1.2.0")));
    // A version that is only a word ranks below numbers, so it never looks like an update.
    EXPECT_FALSE(is_newer_than_launcher("tomorrow"));
    EXPECT_FALSE(is_newer_than_launcher(launcher_version));
}

TEST(DeserListOrSingle, OneElementIsWrittenBare) {
    using List = DeserListOrSingle<std::string>;
    // A list of one and a bare element become the same text; an empty list stays a list.
    EXPECT_EQ(json::to_text(json::read_text<std::vector<List>>(R"(["a", ["b"], ["c", "d"], []])")),
              R"(["a","b",["c","d"],[]])");
    // null is refused, not read as an empty list.
    EXPECT_THAT(test::failure_of([] { json::read_text<List>("null"); }),
                StartsWith("data did not match any variant of untagged enum DeserListOrSingle"));
}

struct Pick {
    std::string name;
};

// The one key is required, so each walk below has exactly one key to report.
json::Form<Pick> describe(json::Tag<Pick>) {
    return json::record("Pick", json::required("name", &Pick::name));
}

// Given bare or in a list, a record's keys are met, so that a test of a fixture's keys sees them.
TEST(DeserListOrSingle, AWalkMeetsTheKeysOfItsRecordsBareOrListed) {
    for (const auto* const text : {R"({})", R"([{}])"}) {
        json::KeyWalk walk;
        json::walk_keys<DeserListOrSingle<Pick>>(json::parse(text), {}, walk);
        // The key is reported once, though the type can take the record in two shapes.
        EXPECT_THAT(walk.unset(), ElementsAre("name")) << text;
    }
}

} // namespace
} // namespace zorv
