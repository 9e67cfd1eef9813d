#include "engine/services/html_text_collector.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

template <std::size_t N>
bool isOneOf(std::string_view tag, const std::array<std::string_view, N>& tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Elements whose content is never read as text.
constexpr std::array<std::string_view, 14> kSkipped = {
    "head", "script", "style",  "template", "noscript", "iframe", "object",
    "svg",  "math",   "canvas", "select",   "textarea", "button", "input"};

// Elements that start a new block of text (what a browser lays out as a block).
constexpr std::array<std::string_view, 27> kBlocks = {
    "p",          "div", "section", "article", "header",     "footer",  "main",    "nav", "aside",
    "blockquote", "pre", "address", "figure",  "figcaption", "table",   "tr",      "dl",  "dt",
    "dd",         "hr",  "body",    "form",    "fieldset",   "details", "summary", "ul",  "ol"};

int headingLevel(std::string_view tag) {
    if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') return tag[1] - '0';
    return 0;
}

const std::string kNoLink;

// Keeps the first `maxBytes` of the blocks' text (cut between characters); true when some of
// it was left out.
bool keepText(std::vector<TextBlock>& blocks, std::size_t maxBytes) {
    std::size_t left = maxBytes;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::vector<TextRun>& runs = blocks[b].runs;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            std::string& text = runs[r].text;
            if (text.size() <= left) {
                left -= text.size();
                continue;
            }
            std::size_t n = left;
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
            text.resize(n);
            runs.resize(text.empty() ? r : r + 1);
            blocks.resize(runs.empty() ? b : b + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<TextBlock> htmlToTextBlocks(std::string_view html) {
    return readHtmlText(html).blocks;
}

HtmlText readHtmlText(std::string_view html, const HtmlLimits& limits) {
    BoundedPage bounded = boundPage(html, limits);
    HtmlText page;
    HtmlTextCollector collector;
    std::string problem;
    if (!parseHtmlInto(bounded.html, limits, collector, problem)) {
        page.outcome = HtmlText::Outcome::GaveUp;
        page.why = problem;
        return page;
    }
    page.blocks = collector.take();
    if (keepText(page.blocks, limits.maxTextBytes)) {
        if (!bounded.why.empty()) bounded.why += ", and ";
        bounded.why += "more than " + std::to_string(limits.maxTextBytes) + " bytes of text";
    }
    if (!bounded.why.empty()) {
        page.outcome = HtmlText::Outcome::Cut;
        page.why = bounded.why;
    }
    return page;
}

std::string TextBlock::plainText() const {
    std::string text;
    for (const TextRun& r : runs) text += r.text;
    return text;
}

bool HtmlTextCollector::open(const HtmlElement& e) {
    if (isOneOf(e.tag, kSkipped)) return false;
    if (e.tag == "br") {
        pendingSpace_ = true;
        return false;
    }
    if (e.tag == "img") {
        // Pictures are not shown; their description is part of the text.
        if (e.alt) text(e.alt);
        return false;
    }
    if (int level = headingLevel(e.tag)) {
        startBlock(TextBlock::Kind::Heading, level, "");
    } else if (e.tag == "li") {
        std::string marker = "•";
        if (!lists_.empty() && lists_.back().ordered)
            marker = std::to_string(++lists_.back().counter) + ".";
        startBlock(TextBlock::Kind::ListItem, int(std::max<std::size_t>(lists_.size(), 1)), marker);
    } else if (isOneOf(e.tag, kBlocks)) {
        // A block inside a list item continues the item's text on a new block of its own.
        startBlock(TextBlock::Kind::Paragraph, 0, "");
    }
    if (e.tag == "ul" || e.tag == "ol") lists_.push_back({e.tag == "ol", 0});
    if (e.tag == "a") links_.push_back(e.href ? e.href : "");
    return true;
}

void HtmlTextCollector::close(std::string_view tag) {
    if (tag == "a" && !links_.empty()) links_.pop_back();
    if ((tag == "ul" || tag == "ol") && !lists_.empty()) lists_.pop_back();
    if (headingLevel(tag) || tag == "li" || isOneOf(tag, kBlocks))
        startBlock(TextBlock::Kind::Paragraph, 0, "");
}

std::vector<TextBlock> HtmlTextCollector::take() {
    flush();
    lists_.clear();
    links_.clear();
    return std::move(blocks_);
}

// Ends the block being filled and starts one of `kind`.
void HtmlTextCollector::startBlock(TextBlock::Kind kind, int level, const std::string& marker) {
    // A paragraph opening right at the start of a heading or list item is part of it.
    if (kind == TextBlock::Kind::Paragraph && current_.runs.empty() && current_.kind != kind)
        return;
    flush();
    current_.kind = kind;
    current_.level = level;
    current_.marker = marker;
}

void HtmlTextCollector::flush() {
    while (!current_.runs.empty() && current_.runs.back().text.empty()) current_.runs.pop_back();
    if (!current_.runs.empty()) blocks_.push_back(std::move(current_));
    current_ = TextBlock{};
    pendingSpace_ = false;
}

// Appends text, collapsing every stretch of white space to one space between words.
void HtmlTextCollector::text(std::string_view text) {
    const std::string& href = links_.empty() ? kNoLink : links_.back();
    for (char c : text) {
        if (isSpace(c)) {
            pendingSpace_ = true;
            continue;
        }
        if (current_.runs.empty() || current_.runs.back().href != href) {
            if (pendingSpace_ && !current_.runs.empty()) current_.runs.back().text += ' ';
            current_.runs.push_back({"", href});
        } else if (pendingSpace_ && !current_.runs.back().text.empty()) {
            current_.runs.back().text += ' ';
        }
        pendingSpace_ = false;
        current_.runs.back().text += c;
    }
}

}  // namespace engine
