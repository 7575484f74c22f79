/*
 * Checks how a version pattern is parsed, written back and applied to a list of known versions. A
 * text is tried against the rules in a fixed order, and a backslash takes away a sign's special
 * meaning. Selection goes by position in the known list, oldest first, and not by comparing
 * version numbers.
 */
#include "common/version_pattern.h"

#include <gmock/gmock.h>

namespace zorv {
namespace {

using Texts = std::vector<std::string>;

TEST(VersionPattern, TheFirstRuleThatFitsDecidesWhatATextMeans) {
    // The order shows where two rules could fit: the leading ~ beats the trailing +, so "~1.20+"
    // prefers "1.20+", and the trailing + beats the dots, so "1.18..1.20+" is everything after
    // "1.18..1.20". More than one ".." makes no range.
    const std::pair<const char*, const char*> cases[]{
        {"latest", "Latest(None)"},
        {"Latest", R"(Single("Latest"))"},
        {"*", "Any"},
        {"", R"(Single(""))"},
        {"+", R"(After(""))"},
        {"1.20-", R"(Before("1.20"))"},
        {R"(1.20\+)", R"(Single("1.20+"))"},
        {"~1.20+", R"(Prefer("1.20+"))"},
        {"1.18..1.20+", R"(After("1.18..1.20"))"},
        {"1.18..1.20", R"(Range("1.18", "1.20"))"},
        {R"(1.18\..1.20)", R"(Single("1.18..1.20"))"},
        {"1..2..3", R"(Single("1..2..3"))"},
        {"..", R"(Range("", ""))"},
    };
    for (const auto& [text, meaning] : cases) {
        const auto pattern = VersionPattern::from_str(text);
        EXPECT_EQ(pattern.debug_text(), meaning);
        EXPECT_EQ(pattern.to_string(), text);
    }
}

TEST(VersionPattern, ASingleVersionReadsBackAsItselfWhateverItLooksLike) {
    // Each of these would mean something else if written as it stands, "latest" for example the
    // newest version, so writing has to escape them.
    for (const char* version : {"latest", "*", "~1", "1+", "-", "a..b", "a...b", "~a..b-"}) {
        const auto pattern = VersionPattern::single(version);
        EXPECT_EQ(json::read_text<VersionPattern>(json::to_text(pattern)), pattern) << version;
    }
}

TEST(VersionPattern, SelectsByPlaceInTheKnownVersions) {
    const Texts known{"1.18", "1.19", "1.20"};
    // Both ends of a range must be known and in order: "1.17..1.19" selects nothing because 1.17
    // is not in the list, although 1.18 lies between. A preferred version that is missing leaves
    // the whole list.
    const std::pair<const char*, Texts> cases[]{
        {"1.19", {"1.19"}},
        {"latest", {"1.20"}},
        {"1.19-", {"1.18", "1.19"}},
        {"1.19+", {"1.19", "1.20"}},
        {"1.18..1.19", {"1.18", "1.19"}},
        {"1.20..1.18", {}},
        {"1.17..1.19", {}},
        {"1.21+", {}},
        {"1.21-", {}},
        {"~1.21", known},
        {"*", known},
    };
    for (const auto& [text, selected] : cases) {
        const auto pattern = VersionPattern::from_str(text);
        EXPECT_EQ(pattern.matching_versions(known), selected) << text;
        // The two ways of asking must agree. 1.21 is not known, so no pattern here may match it.
        for (const char* version : {"1.18", "1.19", "1.20", "1.21"})
            EXPECT_EQ(pattern.matches(version, known), std::ranges::count(selected, version) == 1)
                << text << ' ' << version;
        EXPECT_EQ(pattern.matching_versions({}), Texts{}) << text;
    }
    // A single version is the exception: it matches its own text even when it is not in the list.
    EXPECT_TRUE(VersionPattern::single("1.21").matches("1.21", known));
}

} // namespace
} // namespace zorv
