#pragma once
// Turns a parsed HTML tree, walked in document order, into the text blocks of html_text.h.
// Each HTML parser the engine uses (gumbo on the desktop, the browser's own in the web build)
// walks its tree and tells the collector what it meets, so which elements are read, which
// start a block and how white space collapses are decided once, here.
//
//   HtmlTextCollector c;
//   if (c.open({"p", nullptr, nullptr})) { c.text("Hello"); c.close("p"); }
//   std::vector<TextBlock> blocks = c.take();

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/html_text.h"

namespace engine {

/// An element as the collector needs it: its lower-case tag name and two attributes.
struct HtmlElement {
    std::string_view tag;
    const char* href = nullptr;  ///< null: no href attribute
    const char* alt = nullptr;   ///< null: no alt attribute
};

class HtmlTextCollector {
  public:
    /// The start of an element; true when its children are to be walked (and close() called
    /// after them), false when it is skipped whole (scripts, styles, the head...).
    bool open(const HtmlElement& element);
    /// The end of an element whose open() returned true.
    void close(std::string_view tag);
    /// A text node's text.
    void text(std::string_view text);
    /// The blocks collected, in reading order; the collector starts over.
    std::vector<TextBlock> take();

  private:
    struct ListState {
        bool ordered = false;
        int counter = 0;
    };
    void startBlock(TextBlock::Kind kind, int level, const std::string& marker);
    void flush();

    std::vector<TextBlock> blocks_;
    TextBlock current_;
    std::vector<ListState> lists_;
    std::vector<std::string> links_;
    bool pendingSpace_ = false;
};

/// Parses `html` with the platform's HTML parser and walks its tree into `collector`, within
/// the parser's time and memory of `limits` (the page is within its size and depth already). False
/// with `problem` when the parser gave up; the collector then holds nothing to use.
bool parseHtmlInto(std::string_view html, const HtmlLimits& limits, HtmlTextCollector& collector,
                   std::string& problem);

}  // namespace engine
