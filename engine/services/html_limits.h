#pragma once
// How much of a web page the engine reads, and where a page that passes those bounds is cut.
// Pages come from the network, so their size, their nesting and the parser's time and memory
// are bounded before and while they are parsed:
//
//   HtmlLimits limits;                          // 1 MiB, 256 deep, 256 KiB of text, 32 MiB, 1.5 s
//   BoundedPage page = boundPage(html, limits);  // what of `html` is read
//   parse(page.html);                           // page.why says what was left out

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct HtmlLimits {
    /// Bytes of the page read; the rest is left out.
    std::size_t maxBytes = 1024 * 1024;
    /// Elements open at once; deeper start and end tags are left out (their text is kept).
    int maxDepth = 256;
    /// Bytes of readable text kept (what is laid out and drawn); the rest of the text is left
    /// out. A privacy policy's text is far shorter.
    std::size_t maxTextBytes = 256 * 1024;
    /// Memory the parser may hold while it reads the page.
    std::size_t maxParserBytes = 32 * 1024 * 1024;
    /// Time the parser may take.
    std::chrono::milliseconds maxTime{1500};
    /// When set and true, the parser gives up as soon as it sees it.
    const std::atomic<bool>* abandoned = nullptr;
};

/// The part of a page that is read.
struct BoundedPage {
    std::string html;  ///< the page within the limits
    std::string why;   ///< what was left out; empty when the page is whole
};

/// `html` within the size and depth of `limits`: cut after maxBytes (on a character
/// boundary, before a tag the cut would break), and without the tags of elements deeper than
/// maxDepth (their text stays where it was, inside the deepest element kept; a script or style that
/// deep is left out whole). Nesting is counted as an HTML parser builds it, closely enough to bound
/// it: end tags close what they match, the elements whose end tag may be left out (p, li, td,
/// tr...) are closed by the ones that end them, void elements open nothing, and comments, scripts
/// and other raw text hold no tags.
BoundedPage boundPage(std::string_view html, const HtmlLimits& limits);

}  // namespace engine
