/*
 * Checks that an asset index read straight from its text agrees with one read through a parsed
 * tree. Each case sends one text down both ways and compares the outcomes, which are either the
 * index written out again or the message of the failure, so faulty input must be refused in the
 * same words too. The array form of the index, in which a record is a list of its fields, is
 * checked separately.
 */
#include "base/json/form.h"
#include "game/asset_index.h"
#include "support/base/failure_of.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

namespace zorv::game {
namespace {

constexpr std::string_view hash = "0123456789abcdef0123456789abcdef01234567";

// What is given as `after` lands behind the closing brace of the objects and must bring its own
// comma: no objects and `, "virtual": false` give `{"objects": {}, "virtual": false}`.
std::string index_of(std::string_view objects, std::string_view after = "") {
    return fmt::format(R"({{"objects": {{{}}}{}}})", objects, after);
}

// The size is text and goes in without quotes, so that a case can write what no integer would
// hold, such as "-0", "5.0" or a quoted "5".
std::string entry(std::string_view name, std::string_view size = "5", std::string_view extra = "") {
    return fmt::format(R"("{}": {{"hash": "{}", "size": {}{}}})", name, hash, size, extra);
}

// Folds success and failure into one string, so that a single comparison covers both.
std::string outcome(const std::function<AssetIndex()>& read) {
    std::string text;
    const auto failure = test::failure_of([&] { text = json::to_text(read()); });
    return failure == "no failure" ? text : failure;
}

// The index is read straight from its text, which must come to what the tree gives, and leave to the tree,
// which names it, whatever it does not take exactly so.
TEST(AssetIndexes, ReadStraightFromTheTextAsFromTheTree) {
    // `is_straight` tells whether the direct reader takes the text itself, not whether the text is
    // valid: a name given twice is left to the tree, which accepts it. The largest size is 2^64 -
    // 1, and the case after it in value is one more. The cut at 40 characters falls inside the
    // hash, 12 digits in.
    const struct {
        std::string_view name;
        std::string text;
        bool is_straight;
    } cases[] = {
        {"ordinary",
         index_of(entry("minecraft/sounds/a.ogg") + ", " + entry("minecraft/sounds/b.ogg", "0")),
         true},
        {"names with escapes and beyond ASCII",
         index_of(entry(R"(sounds/\"\u00e9t\u00e9\"\\.ogg)") + ", " + entry("звуки/音.ogg") + ", " +
                  R"("h": {"h\u0061sh": "a", "size": 1})"),
         true},
        {"the largest size", index_of(entry("a", "18446744073709551615")), true},
        {"keys that it does not know",
         index_of(entry("a", "5", R"(, "extra": {"deep": [true, null, -1.5e3]})"), R"(, "virtual": false)"),
         true},
        {"no objects", index_of(""), true},
        {"assets mapped to resources", index_of(entry("a"), R"(, "map_to_resources": true)"), true},
        {"assets mapped to resources first", R"({"map_to_resources": false, "objects": {}})", true},
        // The tree keeps the later.
        {"a name given twice", index_of(entry("a", "1") + ", " + entry("a", "2")), false},
        // "-0" is an unsigned zero there, and a record may be an array of its fields.
        {"a size of minus zero", index_of(entry("a", "-0")), false},
        {"an entry as an array", index_of(R"("a": ["ab", 3])"), false},
        {"a missing hash", index_of(R"("a": {"size": 3})"), false},
        {"a hash given twice", index_of(entry("a", "5", R"(, "hash": "ab")")), false},
        {"a size as a string", index_of(entry("a", R"("5")")), false},
        {"a size past 64 bits", index_of(entry("a", "18446744073709551616")), false},
        {"a negative size", index_of(entry("a", "-1")), false},
        {"a size with a fraction", index_of(entry("a", "5.0")), false},
        {"no objects at all", R"({"map_to_resources": true})", false},
        {"objects of null", R"({"objects": null})", false},
        {"assets mapped to resources by null", index_of("", R"(, "map_to_resources": null)"), false},
        {"a list", "[]", false},
        {"a fault in a key that it does not know", index_of(entry("a", "5", R"(, "extra": [tru])")), false},
        {"a control character in a name", index_of(entry("a\tb")), false},
        {"something after it", index_of(entry("a")) + " {}", false},
        {"a cut", index_of(entry("a")).substr(0, 40), false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        const auto& text = example.text;
        const auto by_tree = outcome([&] { return json::read<AssetIndex>(json::parse(text)); });
        EXPECT_EQ(outcome([&] { return json::read_text<AssetIndex>(text); }), by_tree);
        const auto straight = json::read_straight<AssetIndex>(text);
        // Checked apart from the result above, which would also be right if the direct reader
        // declined everything and the tree did all the work.
        EXPECT_EQ(straight.has_value(), example.is_straight);
        if (straight) {
            // Had the tree refused the text, `by_tree` would be a message, so this also catches a
            // direct reader that accepts too much.
            EXPECT_EQ(json::to_text(*straight), by_tree);
        }
    }
}

// Whether assets are mapped to resources came later, and is read by key alone.
TEST(AssetIndexes, InArrayFormHoldTheirObjectsOnly) {
    // The only element of the outer list is the objects, and an asset's list holds its hash and
    // then its size.
    EXPECT_EQ(outcome([] { return json::read_text<AssetIndex>(R"([{"a": ["ab", 3]}])"); }),
              R"({"objects":{"a":{"hash":"ab","size":3}}})");
    // The second element would be a valid value under its key, yet here the length alone is
    // refused.
    EXPECT_THAT(outcome([] { return json::read_text<AssetIndex>(R"([{}, true])"); }),
                testing::HasSubstr("invalid length 2, expected struct AssetIndex with 1 element"));
}

} // namespace
} // namespace zorv::game
