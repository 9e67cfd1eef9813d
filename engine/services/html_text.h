#pragma once
// The readable text of a web page: headings, paragraphs and list items, each a run of words
// with the link they belong to. The page is parsed by an HTML5 parser, never by hand (gumbo on
// the desktop, the browser's own in the web build; html_text_collector.h reads their trees);
// scripts, styles, the head and other content that is not read are left out; white space is
// collapsed as a browser does.
//
//   std::vector<TextBlock> blocks = htmlToTextBlocks(body);
//   for (const TextBlock& b : blocks) ... b.kind, b.level, b.marker, b.runs ...

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Words that share one link target (href empty: plain text).
struct TextRun {
    std::string text;  ///< collapsed white space, UTF-8
    std::string href;  ///< the link's address as written in the page, or empty
    bool operator==(const TextRun&) const = default;
};

/// One block of readable text.
struct TextBlock {
    enum class Kind { Heading, Paragraph, ListItem };
    Kind kind = Kind::Paragraph;
    int level = 0;        ///< Heading: 1 to 6; ListItem: nesting depth from 1; else 0
    std::string marker;   ///< ListItem: "•" or "3." for ordered lists; else empty
    std::vector<TextRun> runs;
    /// The block's text without links (runs joined).
    std::string plainText() const;
};

/// The blocks of `html`, in reading order. Blocks without any visible text are dropped; a
/// page that is not HTML at all gives its text as paragraphs.
std::vector<TextBlock> htmlToTextBlocks(std::string_view html);

}  // namespace engine
