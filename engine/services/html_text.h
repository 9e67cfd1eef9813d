#pragma once
// The readable text of a web page: headings, paragraphs and list items, each a run of words
// with the link they belong to. The page is parsed by an HTML5 parser, never by hand (gumbo on
// the desktop, the browser's own in the web build; html_text_collector.h reads their trees);
// scripts, styles, the head and other content that is not read are left out; white space is
// collapsed as a browser does.
//
//   std::vector<TextBlock> blocks = htmlToTextBlocks(body);
//   for (const TextBlock& b : blocks) ... b.kind, b.level, b.marker, b.runs ...
//
// A page from the network is read within bounds (html_limits.h): readHtmlText() reads at most
// the part of the page within them, and gives up (no blocks) when the parser passes its time
// or memory.

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/html_limits.h"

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
    int level = 0;       ///< Heading: 1 to 6; ListItem: nesting depth from 1; else 0
    std::string marker;  ///< ListItem: "•" or "3." for ordered lists; else empty
    std::vector<TextRun> runs;
    /// The block's text without links (runs joined).
    std::string plainText() const;
};

/// The text of a page read within bounds.
struct HtmlText {
    enum class Outcome {
        Whole,   ///< the whole page was read
        Cut,     ///< the page within the limits was read, the rest left out (`why` says what)
        GaveUp,  ///< the parser passed its time or memory, or was abandoned: no blocks
    };
    Outcome outcome = Outcome::Whole;
    std::vector<TextBlock> blocks;
    std::string why;  ///< what was left out, or why nothing was read
};

/// The blocks of `html` read within `limits`.
HtmlText readHtmlText(std::string_view html, const HtmlLimits& limits = {});

/// The blocks of `html`, in reading order (readHtmlText with the default limits). Blocks without
/// any visible text are dropped; a page that is not HTML at all gives its text as paragraphs.
std::vector<TextBlock> htmlToTextBlocks(std::string_view html);

}  // namespace engine
