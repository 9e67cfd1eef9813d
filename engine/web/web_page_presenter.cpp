/*
 * Keeps one numbered browser frame for each web view. present() shows or moves it and marks it
 * drawn, and frameEnded() hides those left unmarked, so it must run once after each frame's
 * drawing.
 */
#include "engine/web/web_page_presenter.h"

#include "engine/core/director.h"
#include "engine/core/view.h"
#include "engine/web/web_bridge.h"

namespace engine {

WebPagePresenter::WebPagePresenter() {
    WebView::setPresenter(this);
}

WebPagePresenter::~WebPagePresenter() {
    // Another presenter may have been installed since; that one is left in place.
    if (WebView::presenter() == this) WebView::setPresenter(nullptr);
    for (auto& [view, frame] : frames_) salon_web_frame_hide(frame.key, 1);
}

void WebPagePresenter::present(const WebView& view, const std::string& url, const Rect& r) {
    Frame& frame = frames_[&view];
    // Keys start at 1, so 0 means a frame just added to the map.
    if (!frame.key) frame.key = ++nextKey_;
    frame.drawn = true;
    frame.shown = true;
    Size design(960, 640);
    if (View* v = Director::instance().getOpenGLView()) design = v->getDesignResolutionSize();
    salon_web_frame_show(frame.key, url.c_str(), r.minX(), r.minY(), r.size.width, r.size.height,
                         design.width, design.height);
}

void WebPagePresenter::dismiss(const WebView& view) {
    auto it = frames_.find(&view);
    if (it == frames_.end()) return;
    salon_web_frame_hide(it->second.key, 1);
    frames_.erase(it);
}

void WebPagePresenter::frameEnded() {
    for (auto& [view, frame] : frames_) {
        // Testing shown as well makes the hide call once, not every frame the view stays undrawn.
        if (!frame.drawn && frame.shown) {
            salon_web_frame_hide(frame.key, 0);
            frame.shown = false;
        }
        frame.drawn = false;
    }
}

std::size_t WebPagePresenter::shownCount() const {
    std::size_t n = 0;
    for (const auto& [view, frame] : frames_) n += frame.shown ? 1 : 0;
    return n;
}

}  // namespace engine
