// parseHtmlInto on the desktop: the page parsed by gumbo, its tree walked into the collector.
//
// gumbo bounds neither its time nor its memory (nested tables grow it quadratically) and frees
// its tree recursively, so it allocates from a budget of our own: every block is counted and
// linked in a list, and when the budget or the time runs out the allocator jumps out of the
// parse. The tree, whole or half built, is then freed by walking that list, never by gumbo.
#include <gumbo.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdlib>

#include "engine/services/html_text_collector.h"

namespace engine {
namespace {

HtmlElement elementOf(const GumboElement& e) {
    const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href");
    const GumboAttribute* alt = gumbo_get_attribute(&e.attributes, "alt");
    return {gumbo_normalized_tagname(e.tag), href ? href->value : nullptr,
            alt ? alt->value : nullptr};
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
        const GumboVector& children = f.node->type == GUMBO_NODE_DOCUMENT
                                          ? f.node->v.document.children
                                          : f.node->v.element.children;
        if (f.next >= children.length) {
            const GumboNode* done = f.node;
            stack.pop_back();
            if (done->type == GUMBO_NODE_ELEMENT)
                collector.close(gumbo_normalized_tagname(done->v.element.tag));
            continue;
        }
        const GumboNode* child = static_cast<const GumboNode*>(children.data[f.next++]);
        switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                collector.text(child->v.text.text);
                break;
            case GUMBO_NODE_ELEMENT:
                if (collector.open(elementOf(child->v.element))) stack.push_back({child, 0});
                break;
            default:
                break;
        }
    }
}

// The parser's memory: blocks with a header that links them, counted against a limit.
struct Budget {
    struct alignas(std::max_align_t) Header {
        Header* prev;
        Header* next;
        std::size_t size;
    };
    std::size_t used = 0;
    std::size_t limit = 0;
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* abandoned = nullptr;
    unsigned calls = 0;
    Header* blocks = nullptr;
    enum class Stop { None, Memory, Time, Abandoned } stop = Stop::None;
    std::jmp_buf escape;

    ~Budget() {
        while (blocks) {
            Header* h = blocks;
            blocks = h->next;
            std::free(h);
        }
    }
};

// Checks the clock every so many allocations: gumbo allocates all along its work.
constexpr unsigned kClockEvery = 64;

void* budgetAllocate(void* userdata, std::size_t size) {
    auto* b = static_cast<Budget*>(userdata);
    if (size > b->limit - std::min(b->used, b->limit))
        b->stop = Budget::Stop::Memory;
    else if (b->abandoned && b->abandoned->load(std::memory_order_relaxed))
        b->stop = Budget::Stop::Abandoned;
    else if (++b->calls % kClockEvery == 0 && std::chrono::steady_clock::now() > b->deadline)
        b->stop = Budget::Stop::Time;
    void* raw =
        b->stop == Budget::Stop::None ? std::malloc(sizeof(Budget::Header) + size) : nullptr;
    if (!raw) {
        if (b->stop == Budget::Stop::None) b->stop = Budget::Stop::Memory;
        std::longjmp(b->escape, 1);
    }
    auto* h = static_cast<Budget::Header*>(raw);
    h->prev = nullptr;
    h->next = b->blocks;
    h->size = size;
    if (b->blocks) b->blocks->prev = h;
    b->blocks = h;
    b->used += size + sizeof(Budget::Header);
    return h + 1;
}

void budgetFree(void* userdata, void* ptr) {
    if (!ptr) return;
    auto* b = static_cast<Budget*>(userdata);
    auto* h = static_cast<Budget::Header*>(ptr) - 1;
    if (h->prev)
        h->prev->next = h->next;
    else
        b->blocks = h->next;
    if (h->next) h->next->prev = h->prev;
    b->used -= h->size + sizeof(Budget::Header);
    std::free(h);
}

// The parse, in a frame of its own holding nothing with a destructor, which the allocator can
// jump out of.
bool parseWithin(Budget* budget, const GumboOptions* options, const char* html, std::size_t size,
                 GumboOutput** output) {
    if (setjmp(budget->escape) != 0) return false;
    *output = gumbo_parse_with_options(options, html, size);
    return true;
}

}  // namespace

bool parseHtmlInto(std::string_view html, const HtmlLimits& limits, HtmlTextCollector& collector,
                   std::string& problem) {
    Budget budget;
    budget.limit = limits.maxParserBytes;
    budget.deadline = std::chrono::steady_clock::now() + limits.maxTime;
    budget.abandoned = limits.abandoned;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = budgetAllocate;
    options.deallocator = budgetFree;
    options.userdata = &budget;
    options.max_errors = 64;  // the page's mistakes are not kept
    GumboOutput* output = nullptr;
    if (!parseWithin(&budget, &options, html.data(), html.size(), &output) || !output) {
        switch (budget.stop) {
            case Budget::Stop::Time:
                problem =
                    "the parser took longer than " + std::to_string(limits.maxTime.count()) + " ms";
                break;
            case Budget::Stop::Abandoned:
                problem = "abandoned";
                break;
            default:
                problem = "the parser needed more than " + std::to_string(limits.maxParserBytes) +
                          " bytes";
                break;
        }
        return false;  // the budget frees what was built
    }
    walk(output->document, collector);
    return true;  // the tree goes with the budget
}

}  // namespace engine
