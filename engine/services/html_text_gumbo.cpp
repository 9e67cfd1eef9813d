// htmlToTextBlocks on the desktop: the page parsed by gumbo, its tree walked into the collector.
#include <gumbo.h>

#include <memory>

#include "engine/services/html_text_collector.h"

namespace engine {
namespace {

HtmlElement elementOf(const GumboElement& e) {
    const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href");
    const GumboAttribute* alt = gumbo_get_attribute(&e.attributes, "alt");
    return {gumbo_normalized_tagname(e.tag), href ? href->value : nullptr, alt ? alt->value : nullptr};
}

// The tree is walked with an explicit stack, so deep or hostile nesting never runs the C++
// stack out (gumbo itself caps nothing).
void walk(const GumboNode* document, HtmlTextCollector& collector) {
    struct Frame {
        const GumboNode* node;
        unsigned next;  // index of the next child to visit
    };
    std::vector<Frame> stack{{document, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const GumboVector& children =
            f.node->type == GUMBO_NODE_DOCUMENT ? f.node->v.document.children : f.node->v.element.children;
        if (f.next >= children.length) {
            const GumboNode* done = f.node;
            stack.pop_back();
            if (done->type == GUMBO_NODE_ELEMENT) collector.close(gumbo_normalized_tagname(done->v.element.tag));
            continue;
        }
        const GumboNode* child = static_cast<const GumboNode*>(children.data[f.next++]);
        switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE: collector.text(child->v.text.text); break;
            case GUMBO_NODE_ELEMENT:
                if (collector.open(elementOf(child->v.element))) stack.push_back({child, 0});
                break;
            default: break;
        }
    }
}

}  // namespace

std::vector<TextBlock> htmlToTextBlocks(std::string_view html) {
    std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
        [](GumboOutput* o) { gumbo_destroy_output(&kGumboDefaultOptions, o); });
    if (!output) return {};
    HtmlTextCollector collector;
    walk(output->document, collector);
    return collector.take();
}

}  // namespace engine
