/*
 * Feeds HTML strings to htmlToTextBlocks and readHtmlText and checks the flat list of headings,
 * paragraphs and list items that comes back. Most tests go through expectBlocks, which compares
 * kind, level, marker and plain text; the link test compares the runs inside a block instead,
 * because plain text alone would not show an address. The later tests read HtmlText's outcome and
 * reason as well, first with long ordinary pages that must stay whole, then with small limits that
 * cut a page.
 */
#include "engine/services/html_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = TextBlock::Kind;

struct Expected {
    Kind kind;
    int level;
    std::string marker;
    std::string text;
};

// A wrong block count ends only this helper, before the loop can index past the shorter list; the
// calling test goes on to its next statement. The HTML is added to each message because one test
// may call this several times.
void expectBlocks(const std::string& html, const std::vector<Expected>& expected) {
    std::vector<TextBlock> blocks = htmlToTextBlocks(html);
    ASSERT_EQ(blocks.size(), expected.size()) << html;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].kind, expected[i].kind) << html << " block " << i;
        EXPECT_EQ(blocks[i].level, expected[i].level) << html << " block " << i;
        EXPECT_EQ(blocks[i].marker, expected[i].marker) << html << " block " << i;
        EXPECT_EQ(blocks[i].plainText(), expected[i].text) << html << " block " << i;
    }
}

// The title and style in the head yield no block. The line break and three spaces after "keep"
// shrink to one space, and bold text joins its item, giving "two bold". Items of the ordered list
// are numbered from "1.", those of the other list get a bullet.
TEST(HtmlText, HeadingsParagraphsAndListsInReadingOrder) {
    expectBlocks(
        "<!DOCTYPE html><html><head><title>Privacy</title><style>h1{color:red}</style></head><body>"
        "<h1>Privacy</h1><p>We keep\n   nothing.</p><h2>Lists</h2>"
        "<ul><li>one</li><li>two "
        "<b>bold</b></li></ul><ol><li>first</li><li>second</li></ol></body></html>",
        {{Kind::Heading, 1, "", "Privacy"},
         {Kind::Paragraph, 0, "", "We keep nothing."},
         {Kind::Heading, 2, "", "Lists"},
         {Kind::ListItem, 1, "•", "one"},
         {Kind::ListItem, 1, "•", "two bold"},
         {Kind::ListItem, 1, "1.", "first"},
         {Kind::ListItem, 1, "2.", "second"}});
}

TEST(HtmlText, WhatIsNotReadIsLeftOut) {
    // Scripts, styles, the head, forms' controls and comments carry no readable text.
    expectBlocks(
        "<head><title>T</title><script>var a = '<p>no</p>';</script></head>"
        "<body><!-- hidden --><noscript>x</noscript><p>shown</p><button>Press</button>"
        "<template><p>later</p></template></body>",
        {{Kind::Paragraph, 0, "", "shown"}});
}

// Ordinary white space shrinks to one space and is trimmed at both ends, but the no-break space
// from &nbsp; survives. The paragraph of blanks gives no block at all, and <br> reads as a space
// within the same block.
TEST(HtmlText, WhiteSpaceCollapsesAndEntitiesDecode) {
    expectBlocks(
        "<p>  a&amp;b \t\n c&nbsp;d &lt;e&gt; caf&eacute; </p><p>   </p><p>x<br>y</p>",
        {{Kind::Paragraph, 0, "", "a&b c\u00a0d <e> caf\u00e9"}, {Kind::Paragraph, 0, "", "x y"}});
}

// An item's level is the number of lists around it, so "inner" has 2 and "next" falls back to 1.
// The <p> inside the first item opens no Paragraph block of its own.
TEST(HtmlText, NestedListsAndBlocksInsideItems) {
    expectBlocks("<ul><li><p>outer</p><ul><li>inner</li></ul></li><li>next</li></ul>",
                 {{Kind::ListItem, 1, "•", "outer"},
                  {Kind::ListItem, 2, "•", "inner"},
                  {Kind::ListItem, 1, "•", "next"}});
}

TEST(HtmlText, LinksKeepTheirAddressPerRun) {
    std::vector<TextBlock> blocks = htmlToTextBlocks(
        "<p>Read <a href=\"/terms.html\">our terms</a>, or <a>no target</a> here.</p>");
    ASSERT_EQ(blocks.size(), 1u);
    // A link without href is plain text and joins the plain text around it.
    std::vector<TextRun> expected{
        {"Read ", ""}, {"our terms", "/terms.html"}, {", or no target here.", ""}};
    // Runs keep the spaces at their edges, as in "Read ", and the address stays as written, here a
    // relative one.
    EXPECT_EQ(blocks[0].runs, expected);
}

TEST(HtmlText, TextThatIsNotHtmlAndBrokenMarkup) {
    expectBlocks("just words", {{Kind::Paragraph, 0, "", "just words"}});
    // The <li> ends the open paragraph although neither <p> nor <b> was closed, and without any
    // list around it the item still gets level 1 and a bullet.
    expectBlocks("<p>unclosed <b>bold<li>item",
                 {{Kind::Paragraph, 0, "", "unclosed bold"}, {Kind::ListItem, 1, "•", "item"}});
    EXPECT_TRUE(htmlToTextBlocks("").empty());
    // The length 6 is given because a string built from the bare literal would stop at the first
    // zero byte and be empty. Either no block or one block is accepted.
    EXPECT_TRUE(htmlToTextBlocks(std::string("\0\0<p>\0", 6)).size() <= 1u);
}

TEST(HtmlText, DeepNestingDoesNotExhaustTheStack) {
    std::string html;
    for (int i = 0; i < 5000; ++i) html += "<div>";
    html += "deep";
    std::vector<TextBlock> blocks = htmlToTextBlocks(html);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].plainText(), "deep");
}

// Long pages of ordinary markup stay whole: elements whose end tag may be left out, void
// elements, comments and scripts full of tags never count as nesting.
TEST(HtmlText, OrdinaryMarkupIsNeverTakenForDeepNesting) {
    struct Case {
        const char* name;
        std::string piece;
        // How many blocks one repetition adds: a term and its meaning count as two, while the
        // cells of one row share a single block.
        std::size_t blocksPerPiece;
    };
    const Case cases[] = {
        {"unclosed paragraphs", "<p>words", 1},
        {"unclosed list items", "<li>item", 1},
        {"unclosed rows and cells", "<tr><td>a<td>b", 1},
        {"definitions", "<dt>term<dd>meaning", 2},
        {"void elements", "<p>line<br><img alt=x><hr></p>", 1},
        {"comments", "<!-- <div><div><div> --><p>words</p>", 1},
        {"scripts", "<script>'<div><div>'</script><p>words</p>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string html = "<ul><table>";
        for (int i = 0; i < 2000; ++i) html += c.piece;
        HtmlText page = readHtmlText(html);
        EXPECT_EQ(page.outcome, HtmlText::Outcome::Whole) << page.why;
        // For the definitions this is 2000 * 2 = 4000 blocks; a smaller number would mean text was
        // lost or merged.
        EXPECT_EQ(page.blocks.size(), 2000 * c.blocksPerPiece);
    }
}

// Past the depth, tags are left out and their text kept in the deepest element; past the
// size, the rest of the page.
TEST(HtmlText, PastItsLimitsAPageKeepsTheTextWithin) {
    HtmlLimits limits;
    limits.maxDepth = 10;
    limits.maxBytes = 64;
    std::string html = "<p>first</p>";
    // The page is 12 + 10 * 11 + 10 * 12 = 242 bytes long. A limit of 64 leaves 52 bytes after the
    // first paragraph, enough for four whole pieces, so the size cuts the page long before the
    // depth of 10 is reached.
    for (int i = 0; i < 20; ++i) html += "<div>level" + std::to_string(i);
    HtmlText page = readHtmlText(html, limits);
    EXPECT_EQ(page.outcome, HtmlText::Outcome::Cut);
    EXPECT_NE(page.why.find("longer than 64 bytes"), std::string::npos) << page.why;
    ASSERT_GE(page.blocks.size(), 2u);
    EXPECT_EQ(page.blocks[0].plainText(), "first");

    // With room for the whole page, the depth becomes the limit that is hit.
    limits.maxBytes = 1 << 20;
    page = readHtmlText(html, limits);
    EXPECT_NE(page.why.find("nested deeper than 10 elements"), std::string::npos) << page.why;
    std::string all;
    // The space added after each block makes "level9level10" findable only if both texts lie in
    // one block.
    for (const TextBlock& b : page.blocks) all += b.plainText() + " ";
    EXPECT_NE(all.find("level8"), std::string::npos);
    EXPECT_NE(all.find("level9level10"), std::string::npos)
        << "deeper levels join the deepest kept: " << all;
    EXPECT_NE(all.find("level19"), std::string::npos);

    // Past the text that is kept, the rest of the text; a cut tag at the end of the bytes
    // is no text.
    limits.maxTextBytes = 12;
    // "first para" uses 10 of the 12 bytes, which leaves two for the second paragraph: "se".
    page = readHtmlText("<p>first para</p><p>second para</p>", limits);
    EXPECT_NE(page.why.find("more than 12 bytes of text"), std::string::npos) << page.why;
    ASSERT_EQ(page.blocks.size(), 2u);
    EXPECT_EQ(page.blocks[1].plainText(), "se");
    limits = HtmlLimits{};
    // The paragraph takes 12 bytes, so the page ends in the unfinished tag "<b ".
    limits.maxBytes = 15;
    page = readHtmlText("<p>words</p><b class='x'>", limits);
    ASSERT_EQ(page.blocks.size(), 1u);
    EXPECT_EQ(page.blocks[0].plainText(), "words");
}

}  // namespace
}  // namespace engine
