// parseHtmlInto in the web build: the page parsed by the browser's own HTML parser
// (DOMParser), its tree handed over as a list of events and walked into the collector. The
// browser bounds its own parser; the page reaches it cut to the engine's size and depth.
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/services/html_text_collector.h"
#include "engine/web/web_bridge.h"

namespace engine {

bool parseHtmlInto(std::string_view html, const HtmlLimits&, HtmlTextCollector& collector,
                   std::string& problem) {
    std::string page(html);
    std::unique_ptr<char, void (*)(void*)> json(
        salon_web_html_events(page.c_str(), int(page.size())), std::free);
    nlohmann::json events = nlohmann::json::parse(json ? json.get() : "[]", nullptr, false);
    if (!events.is_array()) {
        problem = "the browser's parser gave no page tree";
        return false;
    }
    std::vector<std::string> open;  // tags of the elements opened and not closed
    std::size_t skipping = 0;       // depth of the skipped element being passed over; 0: none
    for (const nlohmann::json& e : events) {
        if (!e.is_array() || e.empty() || !e[0].is_string()) continue;
        const std::string& kind = e[0].get_ref<const std::string&>();
        if (kind == "o") {
            std::string tag = e.size() > 1 && e[1].is_string() ? e[1].get<std::string>() : "";
            open.push_back(tag);
            if (skipping) continue;
            std::string href = e.size() > 2 && e[2].is_string() ? e[2].get<std::string>() : "";
            std::string alt = e.size() > 3 && e[3].is_string() ? e[3].get<std::string>() : "";
            HtmlElement element{tag, e.size() > 2 && e[2].is_string() ? href.c_str() : nullptr,
                                e.size() > 3 && e[3].is_string() ? alt.c_str() : nullptr};
            if (!collector.open(element)) skipping = open.size();
        } else if (kind == "c") {
            if (open.empty()) continue;
            std::string tag = std::move(open.back());
            open.pop_back();
            if (skipping) {
                if (open.size() < skipping) skipping = 0;
                continue;
            }
            collector.close(tag);
        } else if (kind == "t" && !skipping && e.size() > 1 && e[1].is_string()) {
            collector.text(e[1].get_ref<const std::string&>());
        }
    }
    return true;
}

}  // namespace engine
