/*
 * Pins how the text helpers treat characters outside ASCII, broken UTF-8, line ends and integer
 * limits.
 */
#include "base/text.h"

#include <gmock/gmock.h>

namespace zorv {
namespace {

using testing::ElementsAre;

TEST(Text, KnowsUnicode) {
    EXPECT_EQ(trim("\u00a0 سلام \u2003\n"), "سلام");
    EXPECT_THAT(split_words(" a\u2003b  c "), ElementsAre("a", "b", "c"));
    EXPECT_EQ(to_lower("ÄΣb"), "äσb");
    // Each broken byte is replaced alone; the blank after the first one stays.
    EXPECT_EQ(to_valid_utf8("a\xd8 b\xff"), "a\uFFFD b\uFFFD");
}

TEST(Text, SplitsLines) {
    EXPECT_THAT(split_lines("a\r\n\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_THAT(split_lines(""), ElementsAre());
}

TEST(Text, ParsesOnlyWholeIntegersInRange) {
    EXPECT_EQ(parse_integer<std::uint8_t>("+255"), 255);
    // 128 is one above the largest std::int8_t.
    for (const auto* text : {"", "+", "+-1", " 1", "1 ", "128", "1.0"})
        EXPECT_EQ(parse_integer<std::int8_t>(text), std::nullopt) << text;
}

} // namespace
} // namespace zorv
