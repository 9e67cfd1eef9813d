#include "engine/services/html_limits.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace engine {
namespace {

template <std::size_t N>
bool isOneOf(std::string_view tag, const std::array<std::string_view, N>& tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Elements that never have content.
constexpr std::array<std::string_view, 18> kVoid = {
    "area", "base",  "br",     "col",   "embed", "hr",     "img",      "input",   "link",
    "meta", "param", "source", "track", "wbr",   "keygen", "basefont", "bgsound", "frame"};

// Elements whose content is raw text up to their own end tag.
constexpr std::array<std::string_view, 8> kRawText = {"script",  "style",    "xmp",      "iframe",
                                                      "noembed", "noframes", "textarea", "title"};

// Start tags that close an open paragraph.
constexpr std::array<std::string_view, 37> kClosesParagraph = {
    "address", "article", "aside",    "blockquote", "center",   "details", "dialog",  "dir",
    "div",     "dl",      "fieldset", "figcaption", "figure",   "footer",  "header",  "hgroup",
    "main",    "menu",    "nav",      "ol",         "p",        "section", "summary", "ul",
    "h1",      "h2",      "h3",       "h4",         "h5",       "h6",      "pre",     "listing",
    "form",    "table",   "hr",       "xmp",        "plaintext"};

constexpr std::array<std::string_view, 1> kParagraph = {"p"};

// Elements past which an implied end looks no further down the open elements.
constexpr std::array<std::string_view, 12> kScopeBoundaries = {
    "table",   "td",     "th",       "caption", "button", "object",
    "marquee", "applet", "template", "html",    "svg",    "math"};

// The elements a start tag ends when one of them is open (in its scope), and what stops the
// search: <li> ends an open <li> of its own list, <td> an open <td> or <th> of its row...
struct ImpliedEnd {
    std::string_view tag;
    std::array<std::string_view, 3> ends;
    std::array<std::string_view, 4> stops;
};
constexpr std::array<ImpliedEnd, 14> kImpliedEnds = {{
    {"li", {"li"}, {"ul", "ol", "menu", "table"}},
    {"dt", {"dt", "dd"}, {"dl", "table"}},
    {"dd", {"dt", "dd"}, {"dl", "table"}},
    {"td", {"td", "th"}, {"tr", "table"}},
    {"th", {"td", "th"}, {"tr", "table"}},
    {"tr", {"tr"}, {"table", "thead", "tbody", "tfoot"}},
    {"thead", {"thead", "tbody", "tfoot"}, {"table"}},
    {"tbody", {"thead", "tbody", "tfoot"}, {"table"}},
    {"tfoot", {"thead", "tbody", "tfoot"}, {"table"}},
    {"option", {"option"}, {"select", "datalist"}},
    {"optgroup", {"option", "optgroup"}, {"select"}},
    {"rb", {"rb", "rt", "rp"}, {"ruby"}},
    {"rt", {"rb", "rt", "rp"}, {"ruby"}},
    {"rp", {"rb", "rt", "rp"}, {"ruby"}},
}};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Pos of the first case-insensitive `needle` at or after `from`; npos when none.
std::size_t findFolded(std::string_view text, std::string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && lower(text[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

class NestingCounter {
  public:
    std::size_t depth() const { return open_.size(); }

    void end(const std::string& tag) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i] == tag) {
                open_.resize(i);
                return;
            }
        }
    }

    void start(const std::string& tag) {
        if (isOneOf(tag, kClosesParagraph)) endWithin(kParagraph, kScopeBoundaries);
        for (const ImpliedEnd& rule : kImpliedEnds)
            if (rule.tag == tag) endWithin(rule.ends, rule.stops);
    }

    void push(std::string tag) { open_.push_back(std::move(tag)); }

    bool inForeignContent() const {
        return std::any_of(open_.begin(), open_.end(),
                           [](const std::string& t) { return t == "svg" || t == "math"; });
    }

  private:
    template <std::size_t A, std::size_t B>
    void endWithin(const std::array<std::string_view, A>& ends,
                   const std::array<std::string_view, B>& stops) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (isOneOf(open_[i], ends)) {
                open_.resize(i);
                return;
            }
            if (isOneOf(open_[i], stops)) return;
        }
    }

    std::vector<std::string> open_;
};

// The end of the tag whose attributes start at `i` (the '>' or the page's end), quotes kept
// together; `selfClosing` tells whether it ended in "/>".
std::size_t tagEnd(std::string_view html, std::size_t i, bool& selfClosing) {
    char quote = 0;
    for (; i < html.size(); ++i) {
        char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > 0 && html[i - 1] == '/';
            return i;
        }
    }
    return html.size();
}

}  // namespace

BoundedPage boundPage(std::string_view html, const HtmlLimits& limits) {
    BoundedPage bounded;
    std::string_view page = html;
    if (page.size() > limits.maxBytes) {
        std::size_t n = limits.maxBytes;
        // Not inside a UTF-8 character.
        for (int back = 0;
             back < 3 && n > 0 && (static_cast<unsigned char>(page[n]) & 0xC0) == 0x80; ++back)
            --n;
        page = page.substr(0, n);
        // Nor inside a tag: the half of one would be read as text.
        std::size_t lastOpen = page.rfind('<');
        if (lastOpen != std::string_view::npos &&
            page.find('>', lastOpen) == std::string_view::npos)
            page = page.substr(0, lastOpen);
        bounded.why = "longer than " + std::to_string(limits.maxBytes) + " bytes";
    }
    const std::size_t maxDepth = std::size_t(std::max(limits.maxDepth, 0));
    NestingCounter nesting;
    std::map<std::string, std::size_t, std::less<>> tooDeep;  // start tags left out, by name
    std::size_t leftOut = 0;
    std::string& out = bounded.html;
    out.reserve(page.size());
    std::size_t i = 0;
    while (i < page.size()) {
        std::size_t lt = page.find('<', i);
        if (lt == std::string_view::npos || lt + 1 >= page.size()) break;
        out.append(page.substr(i, lt - i));
        i = lt;
        char next = page[lt + 1];
        std::size_t end = lt + 1;  // the tag is page[lt, end)
        if (page.compare(lt, 4, "<!--") == 0) {
            std::size_t close = page.find("-->", lt + 4);
            end = close == std::string_view::npos ? page.size() : close + 3;
        } else if (next == '!' || next == '?') {
            std::size_t close = page.find('>', lt);
            end = close == std::string_view::npos ? page.size() : close + 1;
        } else if (next == '/' || isLetter(next)) {
            bool closing = next == '/';
            std::size_t n = lt + (closing ? 2 : 1);
            std::string tag;
            while (n < page.size() && !isSpace(page[n]) && page[n] != '/' && page[n] != '>')
                tag += lower(page[n++]);
            bool selfClosing = false;
            end = std::min(page.size(), tagEnd(page, n, selfClosing) + 1);
            if (closing) {
                auto deep = tooDeep.find(tag);
                if (deep != tooDeep.end() && deep->second > 0) {
                    --deep->second;  // the end of an element left out
                    i = end;
                    continue;
                }
                nesting.end(tag);
            } else if (tag == "plaintext") {
                end = page.size();  // the rest of the page is text
            } else if (!tag.empty()) {
                nesting.start(tag);
                bool opens = !isOneOf(tag, kVoid) && !(selfClosing && nesting.inForeignContent());
                std::size_t rawEnd = end;
                if (opens && isOneOf(tag, kRawText)) {
                    std::size_t close = findFolded(page, "</" + tag, end);
                    rawEnd = close == std::string_view::npos ? page.size() : close;
                }
                if (opens && nesting.depth() >= maxDepth) {
                    // Left out with its end tag; a script or style that deep goes whole.
                    ++leftOut;
                    ++tooDeep[tag];
                    i = rawEnd;
                    continue;
                }
                if (opens) nesting.push(tag);
                end = rawEnd;  // raw text is copied as it is; its end tag is read as any other
            }
        }
        out.append(page.substr(lt, end - lt));
        i = end;
    }
    if (i < page.size()) out.append(page.substr(i));
    if (leftOut) {
        if (!bounded.why.empty()) bounded.why += ", and ";
        bounded.why += "nested deeper than " + std::to_string(maxDepth) + " elements (" +
                       std::to_string(leftOut) + " tags left out)";
    }
    return bounded;
}

}  // namespace engine
