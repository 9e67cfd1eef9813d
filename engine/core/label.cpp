/*
 * Keeps a text node's box in step with its text and font size. Changes to either go through
 * remeasure(), which asks the installed measurer for a size or falls back to an estimate built
 * from line and character counts. The measurer is shared by all labels, while draw() only queues
 * the stored text with a faded copy of its style.
 */
#include "engine/core/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
Label::Measurer& installedMeasurer() {
    static Label::Measurer m;
    return m;
}

// Counts code points, not bytes, so accented text is not measured too wide.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is the two bytes C3 A9
    // and counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

Label* Label::create(const std::string& text, float fontSize) {
    return createAutoreleased<Label>(text, std::string(), fontSize);
}

Label* Label::createWithFont(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAutoreleased<Label>(text, fontFile, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    style_.fontFile = fontFile;
    setFontSize(fontSize);
    text_ = text;
    remeasure();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    remeasure();
}

void Label::setFontSize(float size) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negative sizes.
    if (!(size > 0.f) || !std::isfinite(size)) {
        logError("Label: font size %g refused; using 24", double(size));
        size = 24.f;
    }
    style_.fontSize = size;
    remeasure();
}

// Labels already measured keep their size until their text or font size is next set; installing a
// measurer does not revisit them.
Label::Measurer Label::setMeasurer(Measurer m) {
    Measurer previous = std::move(installedMeasurer());
    installedMeasurer() = std::move(m);
    return previous;
}

const Label::Measurer& Label::measurer() {
    return installedMeasurer();
}

Size Label::measure(const std::string& text, const TextStyle& style) {
    if (installedMeasurer()) return installedMeasurer()(text, style);
    // Estimate: an average glyph is a little over half the font size wide.
    std::size_t lines = 1, longest = 0, current = 0, start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The end of the text closes the last line just as a newline does, so a trailing newline
        // adds an empty line. "ab\nabcd" at size 24 has 2 lines and a longest of 4, giving 53 by
        // 58 after rounding up.
        if (i == text.size() || text[i] == '\n') {
            current = codePoints(text.substr(start, i - start));
            longest = std::max(longest, current);
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    }
    return {std::ceil(float(longest) * style.fontSize * 0.55f),
            std::ceil(float(lines) * style.fontSize * 1.2f)};
}

void Label::remeasure() {
    setContentSize(text_.empty() ? Size() : measure(text_, style_));
}

void Label::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
    TextStyle style = style_;
    // Scales the alpha of the copy, so repeated draws do not fade the stored colour: alpha 128 at
    // opacity 128 gives 64.
    style.color.a = uint8_t(unsigned(style.color.a) * opacity / 255);
    queue.addText(text_, style, Rect(0, 0, getContentSize().width, getContentSize().height),
                  toWorld);
}

}  // namespace engine
