#pragma once
// A web view node: shows the page at an address inside its content rectangle.
//
//   WebView* view = WebView::create();
//   view->loadURL(privacyPageUrl);
//   view->setPosition({475.26f, 304.47f});
//   view->setContentSize({800, 400});
//   view->setScalesPageToFit(true);
//   panel->addChild(view, 0);
//
// There is no browser engine on the desktop or headless: the node draws a page panel (a
// white page with a frame and the address as its caption) and keeps every address it was
// asked to load, for tests and reports. Only http and https pages load; other addresses are
// refused and logged. The anchor point is the centre.
//
// A platform that has a browser engine (the web build) installs a WebViewPresenter: every
// frame a web view is drawn it is told the address and the page's rectangle in design space,
// and it shows the real page there; a view that is destroyed is dismissed.

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class WebView;

/// Shows the pages of web views with the platform's browser engine.
class WebViewPresenter {
public:
    virtual ~WebViewPresenter() = default;
    /// `view` was drawn this frame showing `url` over `pageRect` (design space, axis aligned).
    virtual void present(const WebView& view, const std::string& url, const Rect& pageRect) = 0;
    /// `view` is going away.
    virtual void dismiss(const WebView& view) = 0;
};

class WebView : public Node {
public:
    /// Installs the presenter of every web view (null: none, the page panel only).
    static void setPresenter(WebViewPresenter* presenter);
    static WebViewPresenter* presenter();
    ~WebView() override;

    /// An empty web view (no page); autoreleased.
    static WebView* create();
    bool init() override;

    /// Loads the page at `url`. False (logged, nothing loaded) for an address that is not
    /// http or https.
    bool loadURL(const std::string& url);
    /// The address of the page shown ("" before the first load).
    const std::string& getURL() const { return url_; }
    /// Every address loaded, in order.
    const std::vector<std::string>& loadedURLs() const { return loaded_; }
    /// When true the page is scaled to fit the content size.
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    /// Whether the page is scaled to fit.
    bool scalesPageToFit() const { return scalesPageToFit_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "webView"; }

private:
    std::string url_;
    std::vector<std::string> loaded_;
    bool scalesPageToFit_ = false;
};

}  // namespace engine
