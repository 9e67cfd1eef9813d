/*
 * Flows text blocks into positioned segments, top to bottom, within a given width. layoutPage()
 * picks style and indent for a block, wordsOf() splits its runs into words, and a LineBuilder
 * packs these into lines using the caller's measurer. page.height doubles as the cursor: it is the
 * y of the line being filled, and it grows as lines and gaps are added.
 */
#include "engine/services/page_layout.h"

#include <algorithm>

namespace engine {
namespace {

struct Word {
    std::string text;
    // Points into the block's run, so the blocks must outlive the layout of their words.
    const std::string* href;
    bool spaceBefore;
};

std::vector<Word> wordsOf(const TextBlock& block) {
    std::vector<Word> words;
    // Carried from run to run: "foo" and "bar" in adjoining runs stay glued unless a space lies
    // between them. Several spaces count as one, and those before the first word are dropped.
    bool space = false;
    for (const TextRun& run : block.runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == ' ') {
                space = true;
                ++i;
                continue;
            }
            std::size_t end = run.text.find(' ', i);
            if (end == std::string::npos) end = run.text.size();
            words.push_back({run.text.substr(i, end - i), &run.href, space && !words.empty()});
            space = false;
            i = end;
        }
    }
    return words;
}

// The end of the code point starting at `i`.
std::size_t nextCodePoint(const std::string& s, std::size_t i) {
    // Steps over the UTF-8 continuation bytes (10xxxxxx), so a character is not split in the
    // middle.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Builds the lines of one block.
class LineBuilder {
  public:
    LineBuilder(PageLayout& page, const TextMeasurer& measure, TextStyle style, Color4B linkColor,
                float left, float width)
        : page_(page),
          measure_(measure),
          style_(std::move(style)),
          link_(linkColor),
          left_(left),
          width_(std::max(1.f, width)) {
        // A capital and a descender stand for the usual line height, so lines are evenly spaced
        // whatever letters they hold.
        lineHeight_ = measure_("Ag", style_).height;
    }

    float lineHeight() const { return lineHeight_; }

    void add(const Word& w) {
        std::string joined = text_.empty() ? w.text : text_ + (w.spaceBefore ? " " : "") + w.text;
        // The whole joined line is measured, not the word alone, so the space and any kerning
        // count toward the width.
        if (!text_.empty() && measure_(joined, style_).width > width_) {
            endLine();
            joined = w.text;
        }
        if (text_.empty() && measure_(joined, style_).width > width_) {
            addLongWord(w);
            return;
        }
        append(w, joined);
    }

    /// Commits the line being filled; y moves down one line.
    void endLine() {
        if (text_.empty()) return;
        // One segment per stretch with the same link target. A stretch runs to where the next one
        // starts, or to the end of the line.
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            std::size_t begin = starts_[i].first;
            std::size_t end = i + 1 < starts_.size() ? starts_[i + 1].first : text_.size();
            std::string piece = text_.substr(begin, end - begin);
            while (!piece.empty() && piece.back() == ' ') piece.pop_back();
            if (piece.empty()) continue;
            PageSegment s;
            s.text = piece;
            s.href = *starts_[i].second;
            s.style = style_;
            if (!s.href.empty()) s.style.color = link_;
            // Measured from the line's start, including the space that was trimmed off the
            // previous piece, so the gap between the two remains.
            float x = begin == 0 ? 0.f : measure_(text_.substr(0, begin), style_).width;
            Size size = measure_(piece, style_);
            s.box = Rect(left_ + x, page_.height, size.width, std::max(size.height, lineHeight_));
            page_.segments.push_back(std::move(s));
        }
        page_.height += lineHeight_;
        text_.clear();
        starts_.clear();
    }

  private:
    void append(const Word& w, const std::string& joined) {
        // Where the word begins in the joined line: "ab" plus "cd" gives "ab cd", 5 - 2 = 3. The
        // space before it thus belongs to the previous stretch.
        std::size_t start = text_.empty() ? 0 : joined.size() - w.text.size();
        // Link targets are compared by content when the pointers differ, so neighbouring runs with
        // the same target share one segment.
        if (starts_.empty() ||
            (starts_.back().second != w.href && *starts_.back().second != *w.href))
            starts_.push_back({start, w.href});
        text_ = joined;
    }

    // A word wider than the line: as many code points per line as fit, at least one.
    void addLongWord(const Word& w) {
        std::size_t i = 0;
        while (i < w.text.size()) {
            // The first code point is taken without measuring, so the loop moves on even when the
            // line is narrower than one character.
            std::size_t end = nextCodePoint(w.text, i);
            while (end < w.text.size()) {
                std::size_t further = nextCodePoint(w.text, end);
                if (measure_(w.text.substr(i, further - i), style_).width > width_) break;
                end = further;
            }
            append(Word{w.text.substr(i, end - i), w.href, false}, w.text.substr(i, end - i));
            i = end;
            // The last piece stays on the open line, so the next word can follow it there.
            if (i < w.text.size()) endLine();
        }
    }

    PageLayout& page_;
    const TextMeasurer& measure_;
    TextStyle style_;
    Color4B link_;
    float left_, width_;
    float lineHeight_ = 0.f;
    std::string text_;                                                // the line so far
    std::vector<std::pair<std::size_t, const std::string*>> starts_;  // where each link run starts
};

}  // namespace

PageLayout layoutPage(const std::vector<TextBlock>& blocks, float width, const PageStyle& style,
                      const TextMeasurer& measure) {
    PageLayout page;
    page.width = width;
    for (const TextBlock& block : blocks) {
        TextStyle text;
        text.alignment = 0;
        text.fontSize = style.bodySize;
        text.color = style.body;
        float left = 0.f;
        if (block.kind == TextBlock::Kind::Heading) {
            // The clamp keeps the index into headingSizes between 0 and 2; levels 2 and 3 share
            // the second colour.
            int level = std::clamp(block.level, 1, 3);
            text.fontSize = style.headingSizes[level - 1];
            text.color = style.headings[level == 1 ? 0 : 1];
        } else if (block.kind == TextBlock::Kind::ListItem) {
            left = style.indent * float(std::clamp(block.level, 1, 8));
        }
        // Deep indents stop at half the page, which leaves the other half for text.
        left = std::min(left, width / 2.f);
        LineBuilder lines(page, measure, text, style.link, left, width - left);
        // The gap above a heading is left out at the top of the page, where no segment precedes
        // it.
        if (block.kind == TextBlock::Kind::Heading && !page.segments.empty())
            page.height += lines.lineHeight() * style.headingGap;
        if (!block.marker.empty()) {
            PageSegment marker;
            marker.text = block.marker;
            marker.style = text;
            Size size = measure(block.marker, text);
            // The height is not advanced, so the marker shares the first text line. With an indent
            // of 20 at level 1, the text starts at 20 and the marker at 5.
            marker.box = Rect(std::max(0.f, left - style.indent * 0.75f), page.height, size.width,
                              std::max(size.height, lines.lineHeight()));
            page.segments.push_back(std::move(marker));
        }
        for (const Word& w : wordsOf(block)) lines.add(w);
        // The last line has no following word to push it out, so it is committed here, before the
        // paragraph gap is added.
        lines.endLine();
        page.height += lines.lineHeight() * style.paragraphGap;
    }
    return page;
}

}  // namespace engine
