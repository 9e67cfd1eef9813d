#pragma once
// Lays the text blocks of a page out in lines of a given width: words wrap at spaces, a word
// wider than the line is broken where it fits, headings are larger, list items hang from
// their marker. Pure layout: sizes come from a measurer, so the same code serves the real font
// (desktop) and any stand-in (tests).
//
//   PageLayout page = layoutPage(htmlToTextBlocks(html), 760.f, PageStyle{}, Label::measure);
//   for (const PageSegment& s : page.segments) ... s.box (y grows downwards from the top) ...

#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/render_queue.h"
#include "engine/services/html_text.h"

namespace engine {

/// Measures `text` set in `style` (design units), as Label::measure does.
using TextMeasurer = std::function<Size(const std::string& text, const TextStyle& style)>;

/// Sizes and colours of a laid-out page.
struct PageStyle {
    float bodySize = 18.f;                       ///< paragraphs and list items
    float headingSizes[3] = {27.f, 22.f, 19.f};  ///< h1, h2, h3 and deeper
    Color4B body{61, 43, 79, 255};
    Color4B headings[2] = {{214, 70, 120, 255}, {70, 110, 205, 255}};  ///< h1; h2 and deeper
    Color4B link{30, 90, 210, 255};
    float paragraphGap = 0.5f;  ///< space after a block, in lines of its size
    float headingGap = 0.6f;    ///< extra space before a heading that is not first
    float indent = 26.f;        ///< a list item's text from its marker, per nesting level
};

/// One piece of a line drawn in one style: a run's words on that line.
struct PageSegment {
    std::string text;
    std::string href;  ///< the link it belongs to, or empty
    TextStyle style;   ///< left aligned
    Rect box;          ///< x from the left edge, y from the top edge down to the box's top
};

struct PageLayout {
    std::vector<PageSegment> segments;
    float height = 0.f;  ///< from the top to below the last line
    float width = 0.f;   ///< the width it was laid out for
};

/// Lays `blocks` out `width` wide with `style`, measuring with `measure`.
PageLayout layoutPage(const std::vector<TextBlock>& blocks, float width, const PageStyle& style,
                      const TextMeasurer& measure);

}  // namespace engine
