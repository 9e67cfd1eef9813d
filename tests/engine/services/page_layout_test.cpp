/*
 * Checks how layoutPage turns text blocks into placed, styled segments, using a made-up font so
 * that expected positions can be worked out by hand. Each test builds blocks, passes them with a
 * line width, a PageStyle and fixedWidth as the measuring function, and then reads the returned
 * page. The texts helper reduces a page to its segment strings, so line breaks are compared first
 * and boxes and styles afterwards. No font or renderer is involved, and the tests share no state.
 */
#include "engine/services/page_layout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every code point 10 units wide, lines 20 units high per 18 units of font size.
Size fixedWidth(const std::string& text, const TextStyle& style) {
    std::size_t points = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a letter of several
    // bytes counts once: "é" is two bytes but measures 10 units at size 18.
    for (unsigned char c : text) points += (c & 0xC0) != 0x80;
    return {float(points) * 10.f * style.fontSize / 18.f, 20.f * style.fontSize / 18.f};
}

TextBlock paragraph(std::vector<TextRun> runs) {
    return {TextBlock::Kind::Paragraph, 0, "", std::move(runs)};
}

std::vector<std::string> texts(const PageLayout& page) {
    std::vector<std::string> out;
    for (const PageSegment& s : page.segments) out.push_back(s.text);
    return out;
}

TEST(PageLayout, WordsWrapAtSpacesWithinTheWidth) {
    PageLayout page =
        layoutPage({paragraph({{"aaa bbb ccc dddd e", ""}})}, 80.f, PageStyle{}, fixedWidth);
    // "aaa bbb" takes 70 units and another word would pass 80, while "ccc dddd" takes exactly 80
    // and still fits. The space at a break belongs to neither segment.
    EXPECT_EQ(texts(page), (std::vector<std::string>{"aaa bbb", "ccc dddd", "e"}));
    for (const PageSegment& s : page.segments) EXPECT_LE(s.box.maxX(), 80.f) << s.text;
    EXPECT_FLOAT_EQ(page.segments[1].box.minY(), 20.f);
    EXPECT_FLOAT_EQ(page.segments[2].box.minY(), 40.f);
    EXPECT_FLOAT_EQ(page.height, 70.f);  // three lines and half a line after the paragraph
}

TEST(PageLayout, AWordWiderThanTheLineBreaksWhereItFits) {
    PageLayout page =
        layoutPage({paragraph({{"x abcdefghij", ""}})}, 40.f, PageStyle{}, fixedWidth);
    // The long word first moves to a line of its own and is then cut every four letters, 40 units
    // each, so "x" stays alone.
    EXPECT_EQ(texts(page), (std::vector<std::string>{"x", "abcd", "efgh", "ij"}));
    // Even a line too narrow for one letter takes one letter per line, so layout ends.
    page = layoutPage({paragraph({{"\u00e9\u00e9", ""}})}, 1.f, PageStyle{}, fixedWidth);
    EXPECT_EQ(texts(page), (std::vector<std::string>{"\u00e9", "\u00e9"}));
}

TEST(PageLayout, LinksAreSegmentsOfTheirOwnPlacedAfterTheTextBeforeThem) {
    PageLayout page = layoutPage({paragraph({{"see ", ""}, {"the terms", "/t"}, {" now", ""}})},
                                 500.f, PageStyle{}, fixedWidth);
    ASSERT_EQ(texts(page), (std::vector<std::string>{"see", "the terms", "now"}));
    EXPECT_EQ(page.segments[1].href, "/t");
    EXPECT_FLOAT_EQ(page.segments[1].box.minX(), 40.f);  // after "see "
    EXPECT_FLOAT_EQ(page.segments[1].box.size.width, 90.f);
    // "see " ends at 40 and the link at 130; the space that opens the last run adds 10 but is left
    // out of its text.
    EXPECT_FLOAT_EQ(page.segments[2].box.minX(), 140.f);  // after "see the terms "
    EXPECT_EQ(page.segments[1].style.color, PageStyle{}.link);
    EXPECT_EQ(page.segments[0].style.color, PageStyle{}.body);
}

TEST(PageLayout, HeadingsAreLargerAndListItemsHangFromTheirMarker) {
    PageStyle style;
    std::vector<TextBlock> blocks{{TextBlock::Kind::Heading, 1, "", {{"Title", ""}}},
                                  paragraph({{"body", ""}}),
                                  {TextBlock::Kind::Heading, 2, "", {{"Part", ""}}},
                                  {TextBlock::Kind::ListItem, 1, "•", {{"aaa bbb", ""}}}};
    PageLayout page = layoutPage(blocks, 80.f, style, fixedWidth);
    // At size 18 "aaa bbb" is 70 wide and would fit in 80, but the item's text starts at the
    // indent, and what remains is too narrow for both words.
    ASSERT_EQ(texts(page), (std::vector<std::string>{"Title", "body", "Part", "•", "aaa", "bbb"}));
    EXPECT_EQ(page.segments[0].style.fontSize, style.headingSizes[0]);
    EXPECT_EQ(page.segments[0].style.color, style.headings[0]);
    EXPECT_EQ(page.segments[2].style.fontSize, style.headingSizes[1]);
    EXPECT_EQ(page.segments[1].style.fontSize, style.bodySize);
    EXPECT_GT(page.segments[2].box.minY(),
              page.segments[1].box.maxY());  // a gap before the heading
    const PageSegment& marker = page.segments[3];
    EXPECT_LT(marker.box.minX(), style.indent);
    EXPECT_FLOAT_EQ(page.segments[4].box.minX(), style.indent);
    EXPECT_FLOAT_EQ(page.segments[5].box.minX(), style.indent);  // the second line hangs too
    EXPECT_FLOAT_EQ(page.segments[4].box.minY(), marker.box.minY());
}

TEST(PageLayout, NothingToLayOut) {
    EXPECT_TRUE(layoutPage({}, 100.f, PageStyle{}, fixedWidth).segments.empty());
    // A paragraph without runs must yield no segment, not an empty one.
    EXPECT_FLOAT_EQ(layoutPage({paragraph({})}, 100.f, PageStyle{}, fixedWidth).segments.size(),
                    0.f);
}

}  // namespace
}  // namespace engine
