/*
 * Covers the path from a plugin's description, written in HTML or Markdown, to what the user sees
 * and can open. The parser tests turn source text into a flat list of blocks and check their
 * markup, plain text, list markers, links and pictures, including input made to be refused or cut
 * short. The last tests put a Description in a window and follow its links by mouse and keyboard,
 * reading back the addresses that were opened.
 */
#include "gui/description/description_parser.h"
#include "support/gui/test_window.h"

#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using testing::ElementsAre;

// Joins each block's marker to its markup, so a nested bullet reads "•<i>inner</i>" and a block
// without a marker gives its markup alone.
std::vector<std::string> markup_of(const std::vector<DescriptionBlock>& blocks) {
    std::vector<std::string> markup;
    markup.reserve(blocks.size());
    for (const auto& block : blocks)
        markup.push_back(block.marker + block.markup);
    return markup;
}

// The piece is given its index, so that the repeats can differ from one another where that
// matters.
std::string repeated(const std::function<std::string(int)>& piece, int count) {
    std::string text;
    for (int index = 0; index < count; ++index)
        text += piece(index);
    return text;
}

TEST(Description, AHeadingKeepsItsNestedMarkup) {
    const auto blocks = parse_html_description("<h2>Fast <em>and</em>&nbsp;&nbsp;small</h2>text");
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].heading, 2);
    EXPECT_EQ(blocks[0].plain, "Fast and  small");
    EXPECT_EQ(blocks[1].heading, 0);
}

TEST(Description, MarkdownBecomesListsCodeAndTables) {
    const auto blocks =
        parse_markdown_description("3. one\n   - *inner*\n4. two\n\n```\na < b\n```\n\n|h|\n|---|\n|c|\n");
    // The blocks are "3.", the bullet, "4.", the code and the table: a nested list is no child of
    // its item but a block of its own, told apart by list_depth.
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_EQ(markup_of(blocks)[1], "•<i>inner</i>");
    EXPECT_EQ(blocks[1].list_depth, 2);
    EXPECT_EQ(blocks[2].marker, "4.");
    EXPECT_EQ(blocks[3].kind, DescriptionBlock::Code);
    EXPECT_EQ(blocks[3].plain, "a < b");
    EXPECT_THAT(blocks[4].markup, testing::HasSubstr("<td>c</td>"));
}

TEST(Description, OnlyWebAddressesAndOurOwnTagsSurvive) {
    const auto blocks = parse_html_description(R"(
        <p><a href="file:///etc/passwd">a</a><a href="--new-window">b</a><a>c</a></p>
        <p><img src="file:///secret.png"><img src="/relative.png" alt="d"></p>
        <p style="background-image: url(file:///x);">&lt;img src="file:///x"><script>e</script></p>
        <a href="https://example.com/"><img src="https://example.com/a.svg" width="64" height="50%"></a>)");
    // Refused links leave their text behind, so three of them make "abc". A refused picture leaves
    // its alt text, "d", or nothing. Markup that arrives escaped stays text, and the script's
    // content is dropped. The last block has empty markup because its picture is kept in pictures
    // instead.
    ASSERT_THAT(markup_of(blocks), ElementsAre("abc", "d", "&lt;img src=&quot;file:///x&quot;>", ""));
    const auto& picture = blocks[3].pictures.at(0);
    // The height of "50%" is not a pixel count and comes out as 0, while the plain 64 is taken
    // over.
    EXPECT_EQ(std::tie(picture.link, picture.width, picture.height),
              std::tuple("https://example.com/", 64, 0));
}

TEST(Description, ListsTheLinksOfEachBlockOnceAndInOrder) {
    const auto blocks = parse_html_description(R"(
        <p><a href="https://example.com/a">one <b>bold</b></a> and <a href="https://example.com/b">two</a></p>
        <p><a href="https://example.com/a">again</a></p>)");
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_THAT(blocks[0].links, ElementsAre("https://example.com/a", "https://example.com/b"));
    // The bold part splits the first link into two pieces of markup, yet the address is listed
    // once. The number in the class is the link's index in links, so both pieces carry link0.
    EXPECT_THAT(blocks[0].markup,
                testing::HasSubstr(R"(<b><a class="link0" href="https://example.com/a">bold</a></b>)"));
    EXPECT_THAT(blocks[0].markup,
                testing::HasSubstr(R"(<a class="link1" href="https://example.com/b">two</a>)"));
    EXPECT_THAT(blocks[1].links, ElementsAre("https://example.com/a"));
}

TEST(Description, HostileNestingIsCutShort) {
    const auto deep = repeated([](int) { return "<span>"; }, 40'000);
    // The text before the nesting is kept and everything past the cut, "end" included, is lost.
    EXPECT_THAT(markup_of(parse_html_description("start" + deep + "end")), ElementsAre("start"));

    // Each paragraph makes the parser copy every open formatting element.
    const auto formats = repeated([](int index) { return "<b a=" + std::to_string(index) + ">"; }, 2'000);
    // Every <b> has a different attribute because the HTML standard keeps at most three identical
    // formatting elements open. With 2,000 of them copied into 50,000 paragraphs there would be
    // 100 million elements, so here nothing at all is returned.
    EXPECT_TRUE(
        parse_html_description("<p>" + formats + repeated([](int) { return "<p>x"; }, 50'000)).empty());
}

TEST(Description, DrawingsAndFormulasInTablesDoNotAbortTheParser) {
    // A drawing's text is dropped, while a formula's is kept.
    EXPECT_THAT(markup_of(parse_html_description("a<svg><desc>b</desc></svg><math><mi>c</mi></math>")),
                ElementsAre("ac"));
    for (const auto* html : {"<table><SVG><desc><![CDATA[x]]>y", "<table><math><mi><![CDATA[x]]>y"})
        EXPECT_FALSE(parse_html_description(html).empty()) << html;
}

TEST(Description, ShowsItsTextAndOpensItsLinks) {
    test::TestWindow ui;
    ui.show(
        R"(Description { width: 400; text: "# Title\n\n---\n\n<center><a href='https://example.com/a'>the link</a></center>\n\n"
                                               + "[![](https://example.com/b.png)](https://example.com/b)\n\n    code" })");
    ui.wait_for("Title");
    ui.click("the link");
    ui.click("https://example.com/b");
    // Neither address may reach the list of opened links: one has another scheme, and the other
    // merely contains a web address after two dashes.
    ui.evaluate("Desktop.openLink('file:///bin/sh'); Desktop.openLink('--https://example.com')");
    EXPECT_THAT(ui.opened_links(), ElementsAre("https://example.com/a", "https://example.com/b"));
}

TEST(Description, TabAndShiftTabStepThroughTheLinksAndEnterOpensThem) {
    test::TestWindow ui;
    // The raw string needs its own delimiter, as the link to c ends in the characters that would
    // close a plain one.
    ui.show(
        R"qml(Button { text: "Before" }
               Description { width: 400; text: "[a](https://example.com/a) and [b](https://example.com/b)\n\nplain\n\n[c](https://example.com/c)" }
               Button { text: "After" })qml");
    ui.wait_for("plain");
    ui.press(Qt::Key_Tab);
    EXPECT_EQ(ui.focused(), "Before");
    // Opens three links one after another, then presses the key once more to leave the
    // description. The paragraph without links takes no stop, so any extra one would shift both
    // the opened addresses and the final focus.
    const auto walk = [&](Qt::Key key) {
        for (int link = 0; link < 3; ++link) {
            ui.press(key);
            ui.press(Qt::Key_Return);
        }
        ui.press(key);
    };
    walk(Qt::Key_Tab);
    EXPECT_EQ(ui.focused(), "After");
    // Starts from the button After, where the first walk ended, which is why the links come back
    // as c, b, a.
    walk(Qt::Key_Backtab);
    EXPECT_EQ(ui.focused(), "Before");
    EXPECT_THAT(ui.opened_links(),
                ElementsAre("https://example.com/a",
                            "https://example.com/b",
                            "https://example.com/c",
                            "https://example.com/c",
                            "https://example.com/b",
                            "https://example.com/a"));
}

} // namespace
} // namespace zorv::gui
