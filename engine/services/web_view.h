#pragma once
// A web view node: shows the readable text of the page at an address inside its content
// rectangle.
//
//   WebView* view = WebView::create();
//   view->setUnavailableText("The privacy policy can be read at");
//   view->loadURL(privacyPageUrl);
//   view->setPosition({475.26f, 304.47f});
//   view->setContentSize({800, 400});
//   view->setScalesPageToFit(true);
//   panel->addChild(view, 0);
//
// The page is fetched with the engine's HTTP client (Services::http(): its time-outs, size
// cap and address rules) and parsed as HTML (gumbo) off the main thread, within bounds of
// size, nesting, time and memory (page_reader.h, html_limits.h: a page past its size or depth
// shows its text up to there; one the parser gives up on is unavailable, below); its
// headings, paragraphs and list items
// are laid out in the view's width with the game's font and drawn on a white page. Pages
// longer than the view scroll: a finger dragged over the view, or the mouse wheel over it
// (scrollAt, called by the desktop input). A tap on a link hands the link's address, made
// absolute against the page's, to openLinkOutOfGame() (link_gate.h: the game's gate,
// then the link opener). While the page is on its way the view
// says so; when it cannot be fetched (no network, an error status, no readable text) the view
// shows one line: the unavailable text and the address. Only http and https pages load; other
// addresses are refused and logged. The anchor point is the centre.
//
// A platform that has a browser engine of its own (the web build) installs a
// WebViewPresenter: the view then fetches nothing and draws only its frame and white page, and
// every frame it is drawn the presenter is told the address and the page's rectangle in design
// space and shows the real page there (not while a modal overlay that does not hold the view is
// on top: the real page would lie over it); a view that is destroyed is dismissed.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/services/html_text.h"
#include "engine/services/page_layout.h"

namespace engine {

class EventListenerTouchOneByOne;
class PageReading;
class Touch;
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
    /// Presented: the installed presenter shows the page (nothing is fetched or laid out).
    enum class PageState { Empty, Loading, Shown, Unavailable, Presented };

    /// Installs the presenter of every web view (null: none, the text view draws the page).
    /// Views load through the presenter from their next loadURL on.
    static void setPresenter(WebViewPresenter* presenter);
    static WebViewPresenter* presenter();

    /// An empty web view (no page); autoreleased.
    static WebView* create();
    bool init() override;
    ~WebView() override;

    /// Starts loading the page at `url`. False (logged, nothing loaded) for an address that
    /// is not http or https. A response to an earlier load that arrives later is dropped.
    /// When the server has no page at `url` (404 or 410) and `fallbackUrl` is given, that page
    /// is loaded instead, once (a page in the reader's language, else the one every server has).
    bool loadURL(const std::string& url, const std::string& fallbackUrl = "");
    /// The address of the page shown ("" before the first load).
    const std::string& getURL() const { return url_; }
    /// Every address loaded, in order.
    const std::vector<std::string>& loadedURLs() const { return loaded_; }
    /// When true the page is scaled to fit the content size (its text is laid out in the
    /// view's width, never wider).
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    /// Whether the page is scaled to fit.
    bool scalesPageToFit() const { return scalesPageToFit_; }
    /// What the view says before the address when the page cannot be had.
    void setUnavailableText(std::string text);
    const std::string& unavailableText() const { return unavailableText_; }
    /// What the view says while the page is on its way.
    void setLoadingText(std::string text);
    const std::string& loadingText() const { return loadingText_; }

    /// Blocks until the page that arrived is read (or `timeout` passed) and shows it, for
    /// tests and tools; frames never wait for a page. True when no reading is left.
    bool waitForPage(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// Where the page is: nothing asked, on its way (fetched or being read), shown, or not to
    /// be had.
    PageState pageState() const { return state_; }
    /// The text blocks of the page shown (empty unless Shown).
    const std::vector<TextBlock>& pageBlocks() const { return blocks_; }
    /// The page as laid out for the current size (laid out on demand).
    const PageLayout& layout();
    /// How far the page is scrolled down, in node units (0: its top shows).
    float scrollOffset() const { return scroll_; }
    /// The largest scroll offset for the current size.
    float maxScroll();
    /// Scrolls by `distance` node units (positive: further down the page), kept in range.
    void scrollBy(float distance);

    /// Scrolls the topmost running, visible web view under `worldPoint` by `wheelSteps` steps
    /// of the mouse wheel (positive: towards the top of the page, as SDL reports a wheel
    /// turned away from the user). False when no web view is there.
    static bool scrollAt(const Vec2& worldPoint, float wheelSteps);
    /// The bounds every view reads its pages within (html_limits.h; the defaults unless set).
    static void setPageLimits(const HtmlLimits& limits);
    static const HtmlLimits& pageLimits();
    /// The measurer for laying pages out (empty: Label::measure). Renderers that draw text
    /// with a real font but leave labels on the estimate set theirs here, so lines fit.
    static void setTextMeasurer(TextMeasurer measurer);

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "webView"; }

  private:
    struct Pending;
    void received(bool succeeded, long status, std::string body, const std::string& why);
    void pickUpReading();
    void stopReading();
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    bool visibleInTree() const;
    bool containsWorldPoint(const Vec2& world) const;
    Rect viewport() const;
    void tapAt(const Vec2& nodePoint);

    std::string url_;
    std::vector<std::string> loaded_;
    bool scalesPageToFit_ = false;
    std::string unavailableText_ = "This page can be read at";
    std::string loadingText_ = "Loading the page...";
    std::string fallback_;  // loaded when the server has no page at url_
    PageState state_ = PageState::Empty;
    std::vector<TextBlock> blocks_;
    PageLayout layout_;
    bool layoutValid_ = false;
    float layoutWidth_ = -1.f;
    float scroll_ = 0.f;
    std::shared_ptr<Pending> pending_;      // the load in flight; its handler holds it weakly
    std::shared_ptr<PageReading> reading_;  // the page being read off the main thread
    // The finger dragging the page.
    int dragId_ = -1;
    Vec2 dragStart_;
    float dragScroll_ = 0.f;
    bool dragMoved_ = false;
};

/// Makes `href` from the page at `pageUrl` absolute: kept when it has a scheme, else resolved
/// against the page's scheme, host and folder. Empty for a link within the page ("#part") or
/// an empty one.
std::string resolveLink(const std::string& pageUrl, const std::string& href);

}  // namespace engine
