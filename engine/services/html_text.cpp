#include "engine/services/html_text.h"

#include <gumbo.h>

#include <memory>

namespace engine {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Elements whose content is never read as text.
bool isSkipped(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_HEAD: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT: case GUMBO_TAG_SVG:
        case GUMBO_TAG_MATH: case GUMBO_TAG_CANVAS: case GUMBO_TAG_SELECT: case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_BUTTON: case GUMBO_TAG_INPUT:
            return true;
        default:
            return false;
    }
}

// Elements that start a new block of text (what a browser lays out as a block).
bool isBlock(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_MAIN: case GUMBO_TAG_NAV:
        case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE: case GUMBO_TAG_ADDRESS:
        case GUMBO_TAG_FIGURE: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_TABLE: case GUMBO_TAG_TR:
        case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_HR: case GUMBO_TAG_BODY:
        case GUMBO_TAG_FORM: case GUMBO_TAG_FIELDSET: case GUMBO_TAG_DETAILS: case GUMBO_TAG_SUMMARY:
        case GUMBO_TAG_UL: case GUMBO_TAG_OL:
            return true;
        default:
            return false;
    }
}

int headingLevel(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_H1: return 1;
        case GUMBO_TAG_H2: return 2;
        case GUMBO_TAG_H3: return 3;
        case GUMBO_TAG_H4: return 4;
        case GUMBO_TAG_H5: return 5;
        case GUMBO_TAG_H6: return 6;
        default: return 0;
    }
}

// The tree is walked with an explicit stack of lists, so deep or hostile nesting never runs
// the C++ stack out (gumbo itself caps nothing).
class Collector {
public:
    std::vector<TextBlock> take() {
        flush();
        return std::move(blocks_);
    }

    void walk(const GumboNode* root) {
        struct Frame {
            const GumboNode* node;
            unsigned next;  // index of the next child to visit
        };
        std::vector<Frame> stack;
        enter(root);
        if (root->type == GUMBO_NODE_ELEMENT || root->type == GUMBO_NODE_DOCUMENT) stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            const GumboVector& children =
                f.node->type == GUMBO_NODE_DOCUMENT ? f.node->v.document.children : f.node->v.element.children;
            if (f.next >= children.length) {
                const GumboNode* done = f.node;
                stack.pop_back();
                leave(done);
                continue;
            }
            const GumboNode* child = static_cast<const GumboNode*>(children.data[f.next++]);
            if (enter(child)) stack.push_back({child, 0});
        }
    }

private:
    struct ListState {
        bool ordered = false;
        int counter = 0;
    };

    // Handles the start of `node`; true when its children are to be visited.
    bool enter(const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_DOCUMENT: return true;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE: addText(node->v.text.text); return false;
            case GUMBO_NODE_ELEMENT: break;
            default: return false;
        }
        GumboTag tag = node->v.element.tag;
        if (isSkipped(tag)) return false;
        if (tag == GUMBO_TAG_BR) {
            pendingSpace_ = true;
            return false;
        }
        if (tag == GUMBO_TAG_IMG) {
            // Pictures are not shown; their description is part of the text.
            if (const GumboAttribute* alt = gumbo_get_attribute(&node->v.element.attributes, "alt")) addText(alt->value);
            return false;
        }
        if (int level = headingLevel(tag)) {
            startBlock(TextBlock::Kind::Heading, level, "");
        } else if (tag == GUMBO_TAG_LI) {
            std::string marker = "•";
            if (!lists_.empty() && lists_.back().ordered) marker = std::to_string(++lists_.back().counter) + ".";
            startBlock(TextBlock::Kind::ListItem, int(std::max<std::size_t>(lists_.size(), 1)), marker);
        } else if (isBlock(tag)) {
            // A block inside a list item continues the item's text on a new block of its own.
            startBlock(TextBlock::Kind::Paragraph, 0, "");
        }
        if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) lists_.push_back({tag == GUMBO_TAG_OL, 0});
        if (tag == GUMBO_TAG_A) {
            const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href");
            links_.push_back(href ? href->value : "");
        }
        return true;
    }

    void leave(const GumboNode* node) {
        if (node->type != GUMBO_NODE_ELEMENT) return;
        GumboTag tag = node->v.element.tag;
        if (tag == GUMBO_TAG_A && !links_.empty()) links_.pop_back();
        if ((tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) && !lists_.empty()) lists_.pop_back();
        if (headingLevel(tag) || tag == GUMBO_TAG_LI || isBlock(tag)) startBlock(TextBlock::Kind::Paragraph, 0, "");
    }

    // Ends the block being filled and starts one of `kind`.
    void startBlock(TextBlock::Kind kind, int level, const std::string& marker) {
        // A paragraph opening right at the start of a heading or list item is part of it.
        if (kind == TextBlock::Kind::Paragraph && current_.runs.empty() && current_.kind != kind) return;
        flush();
        current_.kind = kind;
        current_.level = level;
        current_.marker = marker;
    }

    void flush() {
        while (!current_.runs.empty() && current_.runs.back().text.empty()) current_.runs.pop_back();
        if (!current_.runs.empty()) blocks_.push_back(std::move(current_));
        current_ = TextBlock{};
        pendingSpace_ = false;
    }

    // Appends text, collapsing every stretch of white space to one space between words.
    void addText(const char* text) {
        const std::string& href = links_.empty() ? kNoLink : links_.back();
        for (const char* p = text; *p; ++p) {
            if (isSpace(*p)) {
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
            current_.runs.back().text += *p;
        }
    }

    static inline const std::string kNoLink;
    std::vector<TextBlock> blocks_;
    TextBlock current_;
    std::vector<ListState> lists_;
    std::vector<std::string> links_;
    bool pendingSpace_ = false;
};

}  // namespace

std::string TextBlock::plainText() const {
    std::string text;
    for (const TextRun& r : runs) text += r.text;
    return text;
}

std::vector<TextBlock> htmlToTextBlocks(std::string_view html) {
    std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
        [](GumboOutput* o) { gumbo_destroy_output(&kGumboDefaultOptions, o); });
    if (!output) return {};
    Collector collector;
    collector.walk(output->document);
    return collector.take();
}

}  // namespace engine
