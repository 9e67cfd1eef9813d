/*
 * Shows a web page inside the game as scrollable text, or hands its area to a presenter when one
 * is set. loadURL starts an HTTP request, received passes the body to a background reader,
 * pickUpReading takes the finished text blocks, and layout arranges them when drawing, scrolling
 * or a tap next asks. state_ decides what is laid out, and a change of state or text must clear
 * layoutValid_ so that the cached layout is rebuilt. The presenter, page limits, measurer and list
 * of live views are shared between views and have no lock.
 */
#include "engine/services/web_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/modal_overlays.h"
#include "engine/core/render_queue.h"
#include "engine/core/touch.h"
#include "engine/services/link_gate.h"
#include "engine/services/page_reader.h"
#include "engine/services/services.h"
#include "engine/services/transfer_error.h"

namespace engine {

// Ties one request to its view. The view keeps the shared_ptr and the response callback only a
// weak one, so dropping it makes a late answer do nothing.
struct WebView::Pending {
    WebView* view;
};

namespace {

constexpr float kFrame = 3.f;       // frame width in node units
constexpr float kPadding = 18.f;    // between the frame and the text
constexpr float kScrollbar = 6.f;   // width of the scroll bar, right of the text
constexpr float kTapSlop = 10.f;    // a finger moving less than this is a tap
constexpr float kWheelStep = 48.f;  // node units per step of the mouse wheel
constexpr const char* kReadingKey = "webViewReading";

const Color4B kFrameColor{120, 120, 130, 255};
const Color4B kPageColor{255, 255, 255, 255};
const Color4B kTrackColor{232, 228, 238, 255};
const Color4B kThumbColor{160, 150, 180, 255};

Color4B withOpacity(Color4B c, uint8_t opacity) {
    // The product is computed as int, so it cannot overflow a byte: alpha 128 at opacity 128 gives
    // 16384 / 255 = 64.
    c.a = static_cast<uint8_t>(c.a * opacity / 255);
    return c;
}

// Not owned: a presenter must outlive the views that use it, or be replaced first, since even a
// view's destructor calls it.
WebViewPresenter* gPresenter = nullptr;

// The axis-aligned bounds of `rect` (node space) in design space.
Rect worldBounds(const Rect& rect, const AffineTransform& toWorld) {
    const Vec2 corners[4] = {{rect.minX(), rect.minY()},
                             {rect.maxX(), rect.minY()},
                             {rect.maxX(), rect.maxY()},
                             {rect.minX(), rect.maxY()}};
    // Starting from a real corner keeps the origin out of the bounds. All corners are compared
    // because under rotation any of them can be the outermost.
    Vec2 low = toWorld.apply(corners[0]), high = low;
    for (const Vec2& c : corners) {
        Vec2 p = toWorld.apply(c);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Views in order of creation; init adds a view and the destructor removes it, so the pointers stay
// valid.
std::vector<WebView*>& liveViews() {
    static std::vector<WebView*> views;
    return views;
}

HtmlLimits& limitsOfPages() {
    static HtmlLimits limits;
    return limits;
}

TextMeasurer& pageMeasurer() {
    static TextMeasurer measurer;
    return measurer;
}

Size measureText(const std::string& text, const TextStyle& style) {
    return pageMeasurer() ? pageMeasurer()(text, style) : Label::measure(text, style);
}

}  // namespace

// Makes a link absolute against the page it stands on, or returns an empty string when it leads
// nowhere else (empty or "#part") or the page address has no scheme. On a page with path
// /help/a.html?x=1, "b.html" becomes /help/b.html, "/b" becomes /b and "?y=2" becomes
// /help/a.html?y=2, each after the page's origin.
std::string resolveLink(const std::string& pageUrl, const std::string& href) {
    if (href.empty() || href[0] == '#') return "";
    std::size_t colon = href.find(':');
    std::size_t firstSlash = href.find_first_of("/?#");
    // A colon marks a scheme only before the first slash, query or fragment: "mailto:me" is
    // already absolute, while "a/b:c" is a relative path.
    if (colon != std::string::npos && colon > 0 &&
        (firstSlash == std::string::npos || colon < firstSlash)) {
        bool scheme = std::all_of(href.begin(), href.begin() + long(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
        if (scheme) return href;
    }
    std::size_t schemeEnd = pageUrl.find("://");
    if (schemeEnd == std::string::npos) return "";
    // The page lends only its scheme and colon here, as the link brings its own two slashes.
    if (href.rfind("//", 0) == 0) return pageUrl.substr(0, schemeEnd + 1) + href;
    std::size_t pathStart = pageUrl.find('/', schemeEnd + 3);
    std::string origin = pageUrl.substr(0, pathStart);
    if (href[0] == '/') return origin + href;
    // The path begins with a slash even for a bare host, so the rfind below finds one and keeps
    // the directory part.
    std::string path = pathStart == std::string::npos ? "/" : pageUrl.substr(pathStart);
    // The query goes first, since a slash inside it would otherwise be taken for the end of the
    // directory.
    path = path.substr(0, path.find_first_of("?#"));
    if (href[0] == '?') return origin + path + href;
    return origin + path.substr(0, path.rfind('/') + 1) + href;
}

void WebView::setPresenter(WebViewPresenter* presenter) {
    gPresenter = presenter;
}
WebViewPresenter* WebView::presenter() {
    return gPresenter;
}

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

bool WebView::init() {
    setAnchorPoint({0.5f, 0.5f});
    // The view claims the touches on it but lets them go on to the listeners below, as the
    // game's panels expect to see every touch.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    // A cancelled touch ends the drag without the tap that touchEnded could make.
    listener->onTouchCancelled = [this](Touch*, Event*) { dragId_ = -1; };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    liveViews().push_back(this);
    return true;
}

WebView::~WebView() {
    // A response or reading that finishes later must not reach the destroyed view.
    if (pending_) pending_->view = nullptr;
    if (reading_) reading_->abandon();
    auto& views = liveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // The presenter is told about every view that goes away, whether or not its page was ever
    // presented.
    if (gPresenter) gPresenter->dismiss(*this);
}

void WebView::setPageLimits(const HtmlLimits& limits) {
    // Limits are read when a body is handed to the reader, so a change affects the pages read
    // after it.
    limitsOfPages() = limits;
}
const HtmlLimits& WebView::pageLimits() {
    return limitsOfPages();
}

void WebView::setTextMeasurer(TextMeasurer measurer) {
    // Pages already laid out keep their old measurements until their layout is next rebuilt.
    pageMeasurer() = std::move(measurer);
}

void WebView::setUnavailableText(std::string text) {
    unavailableText_ = std::move(text);
    layoutValid_ = false;
}

void WebView::setLoadingText(std::string text) {
    loadingText_ = std::move(text);
    layoutValid_ = false;
}

bool WebView::loadURL(const std::string& url, const std::string& fallbackUrl) {
    std::string problem = checkFetchableUrl(url);
    // A refused address returns before anything is changed, so the page shown or loading goes on
    // as it was.
    if (!problem.empty()) {
        logWarning("web view: refused to load '%s': %s", url.c_str(), problem.c_str());
        return false;
    }
    url_ = url;
    // A fallback equal to the address is dropped, as a missing page would only be asked for again.
    fallback_ = fallbackUrl == url ? "" : fallbackUrl;
    loaded_.push_back(url);
    logInfo("web view: loading '%s'", url.c_str());
    if (pending_) pending_->view = nullptr;  // an earlier load's answer is not wanted any more
    pending_.reset();
    stopReading();
    blocks_.clear();
    layoutValid_ = false;
    scroll_ = 0.f;
    if (gPresenter) {  // the platform's browser loads the page itself: no second fetch here
        state_ = PageState::Presented;
        return true;
    }
    pending_ = std::make_shared<Pending>(Pending{this});
    state_ = PageState::Loading;
    HttpRequest request;
    request.url = url;
    request.tag = "web view";
    // The callback holds no owning pointer, so an answer that comes after another load or after
    // the view's end finds no Pending and stops here.
    request.onResponse = [weak = std::weak_ptr<Pending>(pending_)](const HttpResponse& r) {
        std::shared_ptr<Pending> p = weak.lock();
        if (!p || !p->view) return;
        p->view->received(r.succeeded, r.statusCode, std::string(r.body.begin(), r.body.end()),
                          r.errorMessage.empty() ? transferErrorName(r.error) : r.errorMessage);
    };
    Services::http().send(std::move(request));
    return true;
}

void WebView::received(bool succeeded, long status, std::string body, const std::string& why) {
    pending_.reset();
    layoutValid_ = false;
    // Only 404 and 410 mean that the page does not exist; a time-out or a server error shows the
    // unavailable text even when a fallback is set.
    if (!succeeded && (status == 404 || status == 410) && !fallback_.empty()) {
        logInfo("web view: '%s' has no such page (%ld); loading '%s'", url_.c_str(), status,
                fallback_.c_str());
        // loadURL overwrites fallback_ and goes on using its argument afterwards, so it must be
        // given a copy.
        const std::string fallback = fallback_;
        loadURL(fallback);
        return;
    }
    if (!succeeded) {
        logWarning("web view: '%s' could not be fetched: %s", url_.c_str(), why.c_str());
        state_ = PageState::Unavailable;
        return;
    }
    // The page is read off the main thread; the frames go on meanwhile, the view still saying
    // it is loading, and the text is picked up in the first frame after it is ready.
    reading_ = readPageLater(std::move(body), limitsOfPages());
    // The key lets pickUpReading and stopReading take this job off again.
    schedule([this](float) { pickUpReading(); }, 0.f, kReadingKey);
}

void WebView::stopReading() {
    if (!reading_) return;
    reading_->abandon();
    reading_.reset();
    unschedule(kReadingKey);
}

void WebView::pickUpReading() {
    if (!reading_ || !reading_->ready()) return;
    // The result is taken once; clearing reading_ makes further calls return at the top.
    HtmlText text = reading_->take();
    reading_.reset();
    unschedule(kReadingKey);
    layoutValid_ = false;
    blocks_ = std::move(text.blocks);
    // Checked before the empty case so that the log carries the reader's reason. Blocks stored
    // here are not shown, as layout uses them only in the Shown state.
    if (text.outcome == HtmlText::Outcome::GaveUp) {
        logWarning("web view: '%s' could not be read: %s", url_.c_str(), text.why.c_str());
        state_ = PageState::Unavailable;
        return;
    }
    if (blocks_.empty()) {
        logWarning("web view: '%s' has no readable text", url_.c_str());
        state_ = PageState::Unavailable;
        return;
    }
    if (text.outcome == HtmlText::Outcome::Cut)
        logWarning("web view: '%s' is shown in part: it is %s", url_.c_str(), text.why.c_str());
    logInfo("web view: '%s' shown (%zu blocks)", url_.c_str(), blocks_.size());
    state_ = PageState::Shown;
}

// Waits for the reading only, not for the request: with no reading under way it returns true at
// once. It picks the text up itself, without waiting for the next frame.
bool WebView::waitForPage(std::chrono::milliseconds timeout) {
    if (reading_ && !reading_->wait(timeout)) return false;
    pickUpReading();
    return true;
}

Rect WebView::viewport() const {
    const Size size = getContentSize();
    float inset = kFrame + kPadding;
    // The scroll bar and a gap of 4 are reserved even for a short page, so the text width does not
    // depend on the page's height. A view of 400 by 300 has an inset of 21 and leaves 348 by 258.
    return Rect(inset, inset, std::max(0.f, size.width - 2 * inset - kScrollbar - 4.f),
                std::max(0.f, size.height - 2 * inset));
}

const PageLayout& WebView::layout() {
    float width = viewport().size.width;
    // Line breaks depend on the width, so a resize is noticed here without anyone clearing
    // layoutValid_; a change of height alone keeps the layout.
    if (layoutValid_ && width == layoutWidth_) return layout_;
    layoutValid_ = true;
    layoutWidth_ = width;
    std::vector<TextBlock> blocks;
    switch (state_) {
        case PageState::Shown:
            blocks = blocks_;
            break;
        case PageState::Loading:
            blocks.push_back({TextBlock::Kind::Paragraph, 0, "", {{loadingText_, ""}}});
            break;
        case PageState::Unavailable:
            blocks.push_back(
                {TextBlock::Kind::Paragraph, 0, "", {{unavailableText_ + " ", ""}, {url_, url_}}});
            break;
        case PageState::Empty:
        case PageState::Presented:
            break;
    }
    layout_ = width > 0.f ? layoutPage(blocks, width, PageStyle{}, measureText) : PageLayout{};
    // A new layout may be shorter than the old one, so the scroll is pulled back to its end.
    scroll_ = std::clamp(scroll_, 0.f, std::max(0.f, layout_.height - viewport().size.height));
    return layout_;
}

float WebView::maxScroll() {
    return std::max(0.f, layout().height - viewport().size.height);
}

void WebView::scrollBy(float distance) {
    scroll_ = std::clamp(scroll_ + distance, 0.f, maxScroll());
}

bool WebView::visibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isRunning();
}

bool WebView::containsWorldPoint(const Vec2& world) const {
    Vec2 p = convertToNodeSpace(world);
    const Size size = getContentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= size.width && p.y <= size.height &&
           size.width > 0.f && size.height > 0.f;
}

bool WebView::scrollAt(const Vec2& worldPoint, float wheelSteps) {
    auto& views = liveViews();
    // Later views are tried first, so where two overlap the one created last scrolls.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        WebView* v = *it;
        if (!v->visibleInTree() || !v->containsWorldPoint(worldPoint)) continue;
        // A positive step moves towards the top of the page, so one step takes 48 off the scroll.
        // The result is true even when the page has no room to move.
        v->scrollBy(-wheelSteps * kWheelStep);
        return true;
    }
    return false;
}

bool WebView::touchBegan(Touch* touch) {
    if (state_ == PageState::Presented) return false;  // the presenter's page takes its own touches
    // One finger at a time: while dragId_ holds a touch, further ones are not claimed, and -1
    // means that none is held.
    if (dragId_ >= 0 || !visibleInTree() || !containsWorldPoint(touch->getLocation())) return false;
    dragId_ = touch->getId();
    dragStart_ = convertToNodeSpace(touch->getLocation());
    dragScroll_ = scroll_;
    dragMoved_ = false;
    return true;
}

void WebView::touchMoved(Touch* touch) {
    if (touch->getId() != dragId_) return;
    Vec2 now = convertToNodeSpace(touch->getLocation());
    float dy = now.y - dragStart_.y, dx = now.x - dragStart_.x;
    // Once past the slop the touch stays a drag, even if the finger comes back to where it began,
    // so it cannot end as a tap.
    if (std::hypot(dx, dy) > kTapSlop) dragMoved_ = true;
    // Measured from the scroll at the start of the touch, so moves do not add up errors. Node y
    // grows upwards: from 100, a finger 30 higher gives 130, and the text follows the finger.
    if (dragMoved_) scroll_ = std::clamp(dragScroll_ + dy, 0.f, maxScroll());
}

void WebView::touchEnded(Touch* touch) {
    if (touch->getId() != dragId_) return;
    // Applies the last position while dragId_ still matches; after the reset touchMoved would
    // ignore it.
    touchMoved(touch);
    dragId_ = -1;
    if (!dragMoved_) tapAt(convertToNodeSpace(touch->getLocation()));
}

void WebView::tapAt(const Vec2& p) {
    const Rect view = viewport();
    const PageLayout& page = layout();
    // Page coordinates: x from the text's left edge, y down from the page's top.
    Vec2 onPage(p.x - view.minX(), view.maxY() - p.y + scroll_);
    for (const PageSegment& s : page.segments) {
        if (s.href.empty() || !s.box.containsPoint(onPage)) continue;
        std::string target = resolveLink(url_, s.href);
        // A link within the page, such as "#part", does nothing when tapped.
        if (target.empty()) return;
        logInfo("web view: link '%s' tapped", target.c_str());
        openLinkOutOfGame(target);
        return;
    }
}

void WebView::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
    const Size size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    queue.addColorRect({0, 0, size.width, size.height}, toWorld, withOpacity(kFrameColor, opacity));
    // In a view narrower than two frames the frame shrinks to half its size, so the page rectangle
    // never gets a negative width or height.
    const float inner = std::min(kFrame, std::min(size.width, size.height) / 2.f);
    const Rect pageRect{inner, inner, size.width - 2 * inner, size.height - 2 * inner};
    queue.addColorRect(pageRect, toWorld, withOpacity(kPageColor, opacity));
    if (state_ == PageState::Presented) {
        // The presenter's page lies over everything drawn, so while a modal overlay that does not
        // hold the view (a dialog, a gate) is on top the page stays hidden and the overlay shows.
        const Node* top = Director::instance().eventDispatcher().modals().top();
        if (gPresenter && (!top || ModalOverlays::isWithin(this, top)))
            gPresenter->present(*this, url_, worldBounds(pageRect, toWorld));
        return;
    }
    const Rect view = viewport();
    if (view.isEmpty()) return;
    const PageLayout& page = layout();
    // Only whole lines are drawn: a line cut by the view's edge waits for the scroll.
    for (const PageSegment& s : page.segments) {
        // Distance from the top of the text area down to the line; the half unit allowed below
        // absorbs rounding, so that a line exactly at an edge is not dropped.
        float top = s.box.minY() - scroll_;
        if (top < -0.5f || top + s.box.size.height > view.size.height + 0.5f) continue;
        TextStyle style = s.style;
        style.color = withOpacity(style.color, opacity);
        queue.addText(s.text, style,
                      {view.minX() + s.box.minX(), view.maxY() - top - s.box.size.height,
                       s.box.size.width, s.box.size.height},
                      toWorld);
        if (!s.href.empty()) {  // links are underlined
            queue.addColorRect(
                {view.minX() + s.box.minX(), view.maxY() - top - s.box.size.height + 1.f,
                 s.box.size.width, 1.5f},
                toWorld, style.color);
        }
    }
    if (page.height > view.size.height) {
        Rect track{view.maxX() + 4.f, view.minY(), kScrollbar, view.size.height};
        queue.addColorRect(track, toWorld, withOpacity(kTrackColor, opacity));
        // The thumb takes the visible share of the track, but at least 24 so that it stays
        // visible. For 258 shown of 1032 the share is 0.25 and the thumb 64.5; at a scroll of 387
        // out of 774 it has gone half of the remaining 193.5.
        float shown = view.size.height / page.height;
        float thumbHeight = std::max(24.f, track.size.height * shown);
        float along = maxScroll() > 0.f ? scroll_ / maxScroll() : 0.f;
        float thumbTop = track.maxY() - (track.size.height - thumbHeight) * along;
        queue.addColorRect({track.minX(), thumbTop - thumbHeight, kScrollbar, thumbHeight}, toWorld,
                           withOpacity(kThumbColor, opacity));
    }
}

}  // namespace engine
