#include "engine/services/web_view.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/services/transfer_error.h"

namespace engine {
namespace {

constexpr float kFrame = 3.f;       // frame width in node units
constexpr float kCaption = 28.f;    // height of the address bar

Color4B withOpacity(Color4B c, uint8_t opacity) {
    c.a = static_cast<uint8_t>(c.a * opacity / 255);
    return c;
}

WebViewPresenter* gPresenter = nullptr;

// The axis-aligned bounds of `rect` (node space) in design space.
Rect worldBounds(const Rect& rect, const AffineTransform& toWorld) {
    const Vec2 corners[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()},
                             {rect.minX(), rect.maxY()}};
    Vec2 low = toWorld.apply(corners[0]), high = low;
    for (const Vec2& c : corners) {
        Vec2 p = toWorld.apply(c);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

void WebView::setPresenter(WebViewPresenter* presenter) { gPresenter = presenter; }
WebViewPresenter* WebView::presenter() { return gPresenter; }

WebView::~WebView() {
    if (gPresenter) gPresenter->dismiss(*this);
}

WebView* WebView::create() { return createAutoreleased<WebView>(); }

bool WebView::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool WebView::loadURL(const std::string& url) {
    std::string problem = checkFetchableUrl(url);
    if (!problem.empty()) {
        logWarning("web view: refused to load '%s': %s", url.c_str(), problem.c_str());
        return false;
    }
    url_ = url;
    loaded_.push_back(url);
    logInfo("web view: loading '%s'", url.c_str());
    return true;
}

void WebView::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
    const Size size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const Color4B frame{120, 120, 130, 255};
    const Color4B page{255, 255, 255, 255};
    const Color4B bar{232, 234, 240, 255};
    queue.addColorRect({0, 0, size.width, size.height}, toWorld, withOpacity(frame, opacity));
    const float inner = std::min(kFrame, std::min(size.width, size.height) / 2.f);
    Rect pageRect{inner, inner, size.width - 2 * inner, size.height - 2 * inner};
    queue.addColorRect(pageRect, toWorld, withOpacity(page, opacity));
    if (pageRect.size.height > kCaption && !url_.empty()) {
        Rect barRect{pageRect.minX(), pageRect.maxY() - kCaption, pageRect.size.width, kCaption};
        queue.addColorRect(barRect, toWorld, withOpacity(bar, opacity));
        TextStyle style;
        style.fontSize = 16.f;
        style.color = withOpacity(Color4B{40, 40, 50, 255}, opacity);
        style.alignment = 0;
        queue.addText(url_, style, {barRect.minX() + 8.f, barRect.minY(), barRect.size.width - 16.f, kCaption},
                      toWorld);
    }
    if (gPresenter && !url_.empty()) gPresenter->present(*this, url_, worldBounds(pageRect, toWorld));
}

}  // namespace engine
