#include "base/text_tail.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// However the text arrives, what is kept is the same end of it, wrapped around the room as often as it takes.
TEST(TextTail, KeepsTheSameEndWhateverThePiecesItArrivesIn) {
    std::string text;
    for (int line = 0; line < 200; ++line)
        text += "line " + std::to_string(line) + "\n";
    const std::string expected = "line 194\nline 195\nline 196\nline 197\nline 198\nline 199\n";
    for (const std::size_t piece : {1, 3, 7, 50, 64, 1000, 5000}) {
        TextTail tail{60};
        for (std::size_t at = 0; at < text.size(); at += piece)
            tail.append(std::string_view{text}.substr(at, piece));
        const auto kept = std::move(tail).take();
        EXPECT_EQ(kept.text, expected) << piece;
        EXPECT_EQ(kept.size, text.size()) << piece;
        EXPECT_FALSE(kept.whole) << piece;
    }

    TextTail passed{60};
    passed.pass_over(1000);
    passed.append("a\nb");
    EXPECT_EQ(std::move(passed).take().text, "b");
    TextTail small{60};
    small.append("just this");
    const auto whole = std::move(small).take();
    EXPECT_EQ(whole.text, "just this");
    EXPECT_TRUE(whole.whole);
}

} // namespace
} // namespace zorv
