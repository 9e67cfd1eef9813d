// What the pages an attacker could serve cost the game: each is answered to a real web view
// on the headless services, and the frames run (fetch results pumped, the scene stepped and
// drawn) until the page shows or is given up on. For each: the page's size, how long until
// the panel showed it, the longest frame meanwhile (the frame that lays the text out
// included), how much the process's peak memory grew, and what the panel shows.
//
//   build/release/bench/services/bench_hostile_pages [NAME...]

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/headless/headless_driver.h"
#include "engine/headless/headless_services.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * std::size_t(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

struct Page {
    const char* name;
    std::function<std::string()> html;
};

const std::vector<Page>& pages() {
    static const std::vector<Page> list = {
        {"privacy-sample",
         [] {
             std::ifstream in(std::string(SALON_SOURCE_DIR) +
                              "/resources/promo-sample/privacy-mobile.html");
             return std::string(std::istreambuf_iterator<char>(in), {});
         }},
        {"400000-nested-b", [] { return repeated("<b>", 400000) + "text"; }},
        {"200000-nested-b", [] { return repeated("<b>", 200000) + "text"; }},
        {"40000-nested-div", [] { return repeated("<div>", 40000) + "text"; }},
        {"100000-nested-cells", [] { return repeated("<table><tr><td>", 100000) + "text"; }},
        {"4000-nested-tables", [] { return repeated("<table><tr><td>", 4000) + "text"; }},
        {"3.3MB-of-paragraphs", [] { return repeated("<p>Words and words.</p>", 150000); }},
        {"misnested-formatting", [] { return repeated("<b><i>x</b></i>", 100000); }},
        {"reopened-formatting",
         [] {
             std::string html;
             for (int i = 0; i < 200; ++i) html += "<b id=" + std::to_string(i) + ">";
             return "<p>" + html + repeated("</p><p>x", 50000);
         }},
        {"200000-unclosed-links", [] { return repeated("<a href=x>y", 200000); }},
    };
    return list;
}

// The process's peak resident memory in KiB, after setting the peak to what is held now.
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void measure(const Page& page) {
    using namespace engine;
    Director& director = Director::instance();
    director.reset();
    HeadlessDriver driver(director);
    HeadlessServices services;
    const std::string url = "https://maker.test/privacy-mobile.html";
    const std::string html = page.html();
    services.answers().respond(url, 200, html);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    driver.step();
    resetPeak();
    const long before = peakKiB();
    WebView* view = WebView::create();
    view->setUnavailableText("The privacy policy can be read at");
    view->setContentSize({800, 400});
    view->setPosition({475.26f, 304.47f});
    layer->addChild(view);
    const Clock::time_point start = Clock::now();
    view->loadURL(url);
    double longest = 0;
    int frames = 0;
    // Frames at 30 a second: each pumps the results, steps the scene and draws it.
    while (view->pageState() == WebView::PageState::Loading &&
           Clock::now() - start < std::chrono::seconds(30)) {
        Clock::time_point frameStart = Clock::now();
        Services::pump();
        driver.step();
        RenderQueue queue;
        director.visitScene(queue);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        longest = std::max(longest, ms);
        ++frames;
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(33333));
    }
    // The frame that lays the page out.
    Clock::time_point frameStart = Clock::now();
    driver.step();
    RenderQueue queue;
    director.visitScene(queue);
    longest = std::max(
        longest, std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    const double shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long grown = peakKiB() - before;
    std::string first;
    for (const DrawCommand& c : queue.commands())
        if (c.kind == DrawCommand::Kind::Text) {
            first = c.text;
            break;
        }
    const char* state = view->pageState() == WebView::PageState::Shown ? "shown" : "unavailable";
    std::printf(
        "%-22s %9zu B  %8.1f ms to show  %4d frames, longest %6.2f ms  peak +%6.1f MB  %s: "
        "\"%.40s\"\n",
        page.name, html.size(), shownMs, frames, longest, grown / 1024.0, state, first.c_str());
    director.reset();
}

}  // namespace

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    std::vector<std::string> wanted(argv + 1, argv + argc);
    for (const Page& page : pages())
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), page.name) != wanted.end())
            measure(page);
    return 0;
}
