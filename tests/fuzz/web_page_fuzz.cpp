// Feeds arbitrary bytes to the web view's reading of a page: the HTML parser's text blocks,
// then their layout in a width taken from the first byte. Nothing may crash, every block must
// carry text, and every line but a list marker must stay inside the width it was given
// (a single letter wider than the line is the one exception layout allows).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/html_text.h"
#include "engine/services/page_layout.h"

namespace {
engine::Size fixedWidth(const std::string& text, const engine::TextStyle& style) {
    std::size_t points = 0;
    for (unsigned char c : text) points += (c & 0xC0) != 0x80;
    return {float(points) * style.fontSize * 0.5f, style.fontSize * 1.2f};
}

// A list item's marker ("•", "12."), which sits left of the item's text.
bool isMarker(const std::string& text) {
    if (text == "\u2022") return true;
    if (text.size() < 2 || text.back() != '.') return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    float width = 20.f + float(data[0]) * 4.f;
    std::string_view html(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<engine::TextBlock> blocks = engine::htmlToTextBlocks(html);
    for (const engine::TextBlock& b : blocks)
        if (b.plainText().empty()) std::abort();
    engine::PageLayout page = engine::layoutPage(blocks, width, engine::PageStyle{}, fixedWidth);
    float bottom = 0.f;
    for (const engine::PageSegment& s : page.segments) {
        bool oneLetter = fixedWidth(s.text, s.style).width <= s.style.fontSize * 0.5f;
        if (s.box.maxX() > width + 0.01f && !oneLetter && !isMarker(s.text)) std::abort();
        bottom = std::max(bottom, s.box.maxY());
    }
    if (page.height + 0.01f < bottom) std::abort();
    return 0;
}
