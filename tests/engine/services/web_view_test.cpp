/*
 * Checks the web view from address to drawn text, with canned answers in place of the network and
 * a recorder in place of the link opener. A load sends a request, Services::pump() delivers its
 * answer, and the page is then read apart from the frames until waitForPage() sees it done;
 * drawing the scene gives the commands that the tests inspect. With a presenter set, the view
 * hands its address and page area to that instead and fetches nothing. The backends are global, so
 * the fixture swaps them in and out around each test.
 */
#include "engine/services/web_view.h"

#include <gtest/gtest.h>

#include "engine/core/render_queue.h"
#include "engine/headless/headless_network.h"
#include "engine/headless/recording_links.h"
#include "engine/services/services.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

constexpr const char* kPage = "https://maker.test/docs/privacy-mobile.html";

// A page longer than the 800 by 400 view: a heading, a link and enough list items to scroll.
std::string longPage() {
    std::string html =
        "<html><head><title>t</title></head><body><h1>Privacy in our game</h1>"
        "<p>Read <a href=\"terms.html\">our terms</a> first.</p><ul>";
    for (int i = 0; i < 30; ++i) html += "<li>Item number " + std::to_string(i) + "</li>";
    return html + "</ul><p>The last line.</p></body></html>";
}

class WebViewTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        answers = std::make_shared<CannedAnswers>();
        auto client = std::make_unique<CannedHttpClient>(answers);
        auto recorder = std::make_unique<RecordingLinks>();
        // The plain pointers are taken before the owners are moved into the backends, which leaves
        // the unique pointers null. They own nothing and stay valid until TearDown has run.
        http = client.get();
        links = recorder.get();
        ServiceBackends b;
        b.http = std::move(client);
        b.links = std::move(recorder);
        // Keeps the backends that were in place, so that TearDown can put them back for the next
        // test.
        saved = Services::exchange(std::move(b));
    }
    void TearDown() override {
        // The presenter is a local of the test body and is gone by now. If a failed ASSERT left it
        // set, the views destroyed by the reset below would call a dead object, so it is cleared
        // first.
        WebView::setPresenter(nullptr);
        director.reset();
        // Held until the end of this function, so the test's client and link recorder outlive both
        // the views and the base class's teardown.
        ServiceBackends mine = Services::exchange(std::move(saved));
        test::EngineTest::TearDown();
    }

    // The view belongs to the scene, so the returned pointer is good only until director.reset().
    // The load starts before the position and size are set, as an answer is handled only at a
    // later pump.
    WebView* openView(const std::string& url = kPage) {
        Layer* layer = runSceneWithLayer();
        WebView* view = WebView::create();
        view->setUnavailableText("The privacy policy can be read at");
        view->loadURL(url);
        view->setPosition({475.26f, 304.47f});
        view->setContentSize({800, 400});
        view->setScalesPageToFit(true);
        layer->addChild(view);
        return view;
    }

    // Draws one frame of the scene and keeps its text commands. Drawing is also what makes a view
    // call its presenter, so some tests call this just for the frame.
    std::vector<DrawCommand> texts() {
        RenderQueue queue;
        director.visitScene(queue);
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : queue.commands())
            if (c.kind == DrawCommand::Kind::Text) out.push_back(c);
        return out;
    }

    // Matches the whole text of one draw command, not a part of it, so a line broken in two is not
    // found.
    bool showsText(const std::string& text) {
        for (const DrawCommand& c : texts())
            if (c.text == text) return true;
        return false;
    }

    std::shared_ptr<CannedAnswers> answers;
    CannedHttpClient* http = nullptr;
    RecordingLinks* links = nullptr;
    ServiceBackends saved;
};

TEST_F(WebViewTest, LoadsWebPagesOverTheHttpClientAndRecordsEveryAddress) {
    RefPtr<WebView> view = WebView::create();
    EXPECT_EQ(view->getURL(), "");
    EXPECT_EQ(view->pageState(), WebView::PageState::Empty);
    EXPECT_TRUE(view->loadURL("https://maker.test/privacy-mobile.html"));
    EXPECT_TRUE(view->loadURL("http://127.0.0.1:8080/privacy-mobile.html"));
    // A second load replaces the current address at once, while loadedURLs() keeps both. Nothing
    // has been pumped, so the state is still Loading.
    EXPECT_EQ(view->getURL(), "http://127.0.0.1:8080/privacy-mobile.html");
    EXPECT_EQ(view->loadedURLs().size(), 2u);
    ASSERT_EQ(http->sent().size(), 2u);
    EXPECT_EQ(http->sent()[1].url, "http://127.0.0.1:8080/privacy-mobile.html");
    EXPECT_EQ(view->pageState(), WebView::PageState::Loading);
}

TEST_F(WebViewTest, RefusesAddressesThatAreNotWebPages) {
    RefPtr<WebView> view = WebView::create();
    view->loadURL("https://maker.test/a");
    // Two schemes that are not web pages, an empty address, and an https address spoiled by a line
    // feed. A refusal must leave the earlier address, the list and the requests as they were.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "", "https://maker.test/\nx"}) {
        EXPECT_FALSE(view->loadURL(bad)) << bad;
    }
    EXPECT_EQ(view->getURL(), "https://maker.test/a");
    EXPECT_EQ(view->loadedURLs().size(), 1u);
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(log.contains("refused to load", LogLevel::Warning));
}

TEST_F(WebViewTest, DrawsThePageTextInsideItsBoxCentredOnItsPosition) {
    answers->respond(kPage, 200, longPage());
    WebView* view = openView();
    EXPECT_TRUE(showsText("Loading the page..."));
    // The pump only delivers the answer; the page is read after it, so the wait is needed before
    // its text can be drawn.
    Services::pump();
    view->waitForPage();
    ASSERT_EQ(view->pageState(), WebView::PageState::Shown);

    // The position is the centre of the box: 800 by 400 around (475.26, 304.47) spans x from 75.26
    // to 875.26 and y from 104.47 to 504.47.
    Rect box = view->getBoundingBox();
    EXPECT_FLOAT_EQ(box.midX(), 475.26f);
    EXPECT_FLOAT_EQ(box.midY(), 304.47f);
    RenderQueue queue;
    director.visitScene(queue);
    ASSERT_FALSE(queue.commands().empty());
    // The first command is the frame, so the text is drawn over it. Corners 0 and 2 are opposite
    // ones, which is enough to fix the rectangle.
    const DrawCommand& frame = queue.commands().front();
    EXPECT_NEAR(frame.quad.corners[0].x, box.minX(), 1e-3);
    EXPECT_NEAR(frame.quad.corners[0].y, box.minY(), 1e-3);
    EXPECT_NEAR(frame.quad.corners[2].x, box.maxX(), 1e-3);
    EXPECT_NEAR(frame.quad.corners[2].y, box.maxY(), 1e-3);

    std::vector<DrawCommand> lines = texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "Privacy in our game");  // the heading on top, left
    EXPECT_GT(lines.front().style.fontSize, PageStyle{}.bodySize);
    EXPECT_TRUE(showsText("our terms"));
    EXPECT_TRUE(showsText("Item number 0"));
    EXPECT_FALSE(showsText("The last line."));  // below the view until scrolled
    for (const DrawCommand& c : lines)
        for (const Vec2& p : c.quad.corners) {
            // Each corner of each text must lie in the box, so a line that sticks out at the top
            // or bottom fails.
            EXPECT_TRUE(box.containsPoint(p)) << c.text << " at " << p.x << "," << p.y;
        }
}

TEST_F(WebViewTest, WithoutNetworkItSaysWhereThePageCanBeRead) {
    answers->fail(kPage, TransferError::ConnectFailed, "no route");
    WebView* view = openView();
    Services::pump();
    // No wait here: a failed transfer leaves no page to read, so the state is final after the
    // pump.
    EXPECT_EQ(view->pageState(), WebView::PageState::Unavailable);
    EXPECT_TRUE(showsText("The privacy policy can be read at"));
    EXPECT_TRUE(showsText(kPage));
    EXPECT_TRUE(log.contains("could not be fetched", LogLevel::Warning) &&
                log.contains("no route"));
}

TEST_F(WebViewTest, AnErrorStatusOrAPageWithoutTextIsUnavailableToo) {
    // The 404 body has text of its own, so the status alone must rule it out. The 200 page has
    // none, which is known only after reading it, hence the wait below.
    for (auto [status, body] : {std::pair<long, std::string>{404, "<p>Not found</p>"},
                                {200, "<html><head></head></html>"}}) {
        answers->respond(kPage, status, body);
        WebView* view = openView();
        Services::pump();
        view->waitForPage();
        EXPECT_EQ(view->pageState(), WebView::PageState::Unavailable) << status;
        EXPECT_TRUE(showsText("The privacy policy can be read at")) << status;
        // Destroys this round's view, so its text can't satisfy the check of the next round.
        director.reset();
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * std::size_t(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Pages an attacker could serve: deep nesting of each kind, a huge page, and a parser that
// passes its time or memory. The frames never wait for the reading; the page shows its text
// (in part, when it passed a limit), or the line that says where it can be read.
struct HostilePage {
    const char* name;
    std::string html;
    const char* text;    // a block of the page shown, or the line saying where it can be read
    const char* logged;  // a warning the reading leaves
    HtmlLimits limits = {};
};

std::vector<HostilePage> hostilePages() {
    // Stands before the nesting in pages that get cut at the length limit: their last words are
    // lost, but this heading is still there to be shown.
    const std::string intro = "<h1>Our privacy policy</h1>";
    HtmlLimits noTime, noMemory;
    // With a limit of 0 ms any reading takes too long. The page used with it, like the one for the
    // memory limit, has only about 26000 bytes, so its length is not what stops it.
    noTime.maxTime = std::chrono::milliseconds(0);
    noMemory.maxParserBytes = 4096;
    // The length limit is 1048576 bytes. 400000 tags of 3 bytes make 1200000 and pass it, so the
    // end is cut off; 200000 make 600000 and stay below, so that page is read to its last words
    // and only the nesting is limited. The paragraphs of the long text have 23 bytes each, 3450000
    // in all. The last two pages carry their own limits and must end as unavailable.
    return {
        {"400000NestedBold", intro + repeated("<b>", 400000) + "deep", "Our privacy policy",
         "shown in part"},
        {"200000NestedBold", repeated("<b>", 200000) + "bold words", "bold words",
         "nested deeper than 256"},
        {"40000NestedDivs", repeated("<div>", 40000) + "deep words", "deep words",
         "nested deeper than 256"},
        {"100000NestedTableCells", intro + repeated("<table><tr><td>", 100000) + "cell",
         "Our privacy policy", "shown in part"},
        {"4000NestedTables", repeated("<table><tr><td>", 4000) + "cell words", "cell words",
         "nested deeper"},
        {"NestedListsAndSpans", repeated("<ul><li><span>", 30000) + "item words", "item words",
         "nested deeper"},
        {"NestedSpansWithScripts", repeated("<span><script>x()</script>", 3000) + "words", "words",
         "nested deeper"},
        {"4MiBOfText", intro + repeated("<p>Words and words.</p>", 150000), "Our privacy policy",
         "longer than 1048576 bytes"},
        {"ParserOutOfTime", intro + repeated("<p>Words.</p>", 2000),
         "The privacy policy can be read at", "took longer than 0 ms", noTime},
        {"ParserOutOfMemory", intro + repeated("<p>Words.</p>", 2000),
         "The privacy policy can be read at", "needed more than 4096 bytes", noMemory},
    };
}

// Prints the short name in place of the struct's raw bytes.
void PrintTo(const HostilePage& page, std::ostream* os) {
    *os << page.name;
}

// WebViewTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HostilePageTest : public WebViewTest, public ::testing::WithParamInterface<HostilePage> {
  protected:
    void TearDown() override {
        // The limits are static and would otherwise carry over to views in later tests.
        WebView::setPageLimits(HtmlLimits{});
        WebViewTest::TearDown();
    }
};

TEST_P(HostilePageTest, ShowsItsTextOrWhereItCanBeReadWithoutHoldingAFrame) {
    const HostilePage& page = GetParam();
    // Set before the view is opened, so that they are in force when its page is read.
    WebView::setPageLimits(page.limits);
    answers->respond(kPage, 200, page.html);
    WebView* view = openView();
    Services::pump();
    // The page arrived and is being read: the frame goes on, drawing what it drew before.
    EXPECT_EQ(view->pageState(), WebView::PageState::Loading);
    EXPECT_TRUE(showsText("Loading the page..."));
    // The long timeout only keeps a stuck reading from hanging the run; a false result means that
    // it expired.
    ASSERT_TRUE(view->waitForPage(std::chrono::seconds(60)));
    EXPECT_TRUE(log.contains(page.logged, LogLevel::Warning)) << page.logged;
    const PageLayout& layout = view->layout();
    // The expected text also tells which outcome is due: this line means that no page is shown,
    // and the layout must hold just it and the address.
    if (std::string(page.text) == "The privacy policy can be read at") {
        EXPECT_EQ(view->pageState(), WebView::PageState::Unavailable);
        ASSERT_EQ(layout.segments.size(), 2u);
        EXPECT_EQ(layout.segments[0].text, page.text);
        EXPECT_EQ(layout.segments[1].text, kPage);
        return;
    }
    ASSERT_EQ(view->pageState(), WebView::PageState::Shown);
    bool found = false;
    // Compares whole blocks, so the words must form a block of their own, with no tags or
    // neighbours mixed in. Any block will do, since the deepest text comes last.
    for (const TextBlock& b : view->pageBlocks()) found = found || b.plainText() == page.text;
    EXPECT_TRUE(found) << page.text;
    EXPECT_TRUE(showsText(view->pageBlocks()[0].plainText())) << "the page's first line is drawn";
}

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageTest, ::testing::ValuesIn(hostilePages()),
                         [](const auto& info) { return std::string(info.param.name); });

// A view that dies while its page is read leaves the reading behind without waiting for it.
TEST_F(WebViewTest, AViewGoneWhileItsPageIsReadIsNotTouched) {
    // 60000 pieces of 15 bytes make 900000, below the length limit, so the page is not cut short
    // and its reading takes a while.
    answers->respond(kPage, 200, repeated("<table><tr><td>", 60000));
    openView();
    Services::pump();
    // Destroys the view without waiting for its page, so a result that arrives later has no view
    // to go to.
    director.reset();
    answers->respond("https://maker.test/other.html", 200, "<p>Other page</p>");
    WebView* next = openView("https://maker.test/other.html");
    Services::pump();
    // The second page must still be read and shown, which fails if the abandoned reading blocks or
    // disturbs it.
    ASSERT_TRUE(next->waitForPage(std::chrono::seconds(60)));
    EXPECT_EQ(next->pageState(), WebView::PageState::Shown);
}

TEST_F(WebViewTest, DragAndWheelScrollThePageWithinItsLength) {
    answers->respond(kPage, 200, longPage());
    WebView* view = openView();
    Services::pump();
    view->waitForPage();
    // Makes sure that the first drag, 100 units long, is not cut short by the end of the page.
    ASSERT_GT(view->maxScroll(), 100.f);
    // Dragging the page up shows what is below.
    driver.touchDown({400, 200});
    driver.touchMove({400, 300});
    driver.touchUp({400, 300});
    // The y axis points up: moving the finger from 200 to 300 pulls the page up and adds the same
    // 100 to the offset.
    EXPECT_FLOAT_EQ(view->scrollOffset(), 100.f);
    // Another 350 units, from 150 to 500, given in two moves that must add up. Both ends lie
    // inside the view, whose y runs from about 104 to 504.
    driver.touchDown({400, 150});
    driver.touchMove({400, 480});
    driver.touchMove({400, 500});
    driver.touchUp({400, 500});
    // The sum is 100 + 350 = 450, or the end of the page if that comes sooner.
    EXPECT_FLOAT_EQ(view->scrollOffset(), 450.f > view->maxScroll() ? view->maxScroll() : 450.f);
    // The wheel turned towards the user scrolls on; it never passes the end.
    EXPECT_TRUE(WebView::scrollAt({475, 300}, -100.f));
    EXPECT_FLOAT_EQ(view->scrollOffset(), view->maxScroll());
    EXPECT_TRUE(showsText("The last line."));
    EXPECT_FALSE(showsText("Privacy in our game"));
    // A positive amount scrolls back. It is far more than the page's length and must stop at 0.
    EXPECT_TRUE(WebView::scrollAt({475, 300}, 1000.f));
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0.f);
    // Outside the view, or while it is hidden, the wheel is not its.
    EXPECT_FALSE(WebView::scrollAt({20, 20}, -1.f));
    // Only the parent is hidden and the view's own flag is untouched, so the view must look at its
    // ancestors too.
    view->getParent()->setVisible(false);
    EXPECT_FALSE(WebView::scrollAt({475, 300}, -1.f));
    driver.touchDown({400, 200});
    driver.touchMove({400, 300});
    driver.touchUp({400, 300});
    // The same drag gave 100 at the start of this test, so 0 shows that a hidden view takes no
    // touches either.
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0.f);
}

TEST_F(WebViewTest, ATappedLinkGoesToTheLinkOpenerMadeAbsolute) {
    answers->respond(kPage, 200, longPage());
    WebView* view = openView();
    Services::pump();
    view->waitForPage();
    const DrawCommand* link = nullptr;
    // Kept in a local because the link pointer points into it; searching a temporary would leave
    // that pointer dangling.
    std::vector<DrawCommand> lines = texts();
    for (const DrawCommand& c : lines)
        if (c.text == "our terms") link = &c;
    ASSERT_NE(link, nullptr);
    // The midpoint of two opposite corners, so the tap lands in the middle of the link's text.
    Vec2 centre = (link->quad.corners[0] + link->quad.corners[2]) * 0.5f;
    // A drag that starts on the link scrolls and opens nothing.
    driver.touchDown(centre);
    driver.touchMove(centre + Vec2(0, 40));
    driver.touchUp(centre + Vec2(0, 40));
    EXPECT_TRUE(links->opened().empty());
    // The drag moved the page by up to 40 units. Scrolling back to the top puts the link under the
    // computed centre again.
    WebView::scrollAt({475, 300}, 100.f);
    driver.tap(centre);
    ASSERT_EQ(links->opened().size(), 1u);
    // The link in the page is just terms.html; the address it came from supplies the rest.
    EXPECT_EQ(links->opened()[0], "https://maker.test/docs/terms.html");
    driver.tap(centre + Vec2(300, 0));  // beside the link: plain text
    EXPECT_EQ(links->opened().size(), 1u);
}

TEST_F(WebViewTest, AnAnswerForAViewThatIsGoneOrALaterLoadIsDropped) {
    answers->respond(kPage, 200, longPage());
    answers->respond("https://maker.test/other.html", 200, "<p>Other page</p>");
    // Keeps the answers in the client until release(), so both loads are still waiting when the
    // second one replaces the first.
    http->setHolding(true);
    WebView* view = openView();
    view->loadURL("https://maker.test/other.html");
    http->release();
    Services::pump();
    view->waitForPage();
    EXPECT_EQ(view->pageState(), WebView::PageState::Shown);
    // One block only: the first page has a heading and a list, so any of it getting through would
    // raise the count.
    ASSERT_EQ(view->pageBlocks().size(), 1u);
    EXPECT_EQ(view->pageBlocks()[0].plainText(), "Other page");

    view->loadURL(kPage);
    director.reset();  // the view dies with its scene before its answer came
    http->release();
    Services::pump();  // must not touch the dead view
    // Shows that the client is no longer holding the answer, so the test did not pass merely
    // because it never came.
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(WebViewTest, InvisibleOrEmptyViewDrawsNothing) {
    Layer* layer = runSceneWithLayer();
    WebView* view = WebView::create();
    layer->addChild(view);
    RenderQueue queue;
    director.visitScene(queue);
    // The view has been given no size yet, so this is the count for an empty view, which the
    // hidden one must match.
    std::size_t before = queue.commands().size();
    // Without this the second drawing would be added to the first and the counts could not be
    // compared.
    queue.clear();
    view->setContentSize({800, 400});
    view->setVisible(false);
    director.visitScene(queue);
    EXPECT_EQ(queue.commands().size(), before);
}

// Stands for a platform's browser engine: records what it was asked to show.
class RecordingPresenter : public WebViewPresenter {
  public:
    // The view is kept as an address to compare, not to be used later, since it may be destroyed
    // before the record is read.
    struct Shown {
        const WebView* view;
        std::string url;
        Rect page;
    };
    void present(const WebView& view, const std::string& url, const Rect& page) override {
        shown.push_back({&view, url, page});
    }
    void dismiss(const WebView& view) override { dismissed.push_back(&view); }
    std::vector<Shown> shown;
    std::vector<const WebView*> dismissed;
};

TEST_F(WebViewTest, WithAPresenterThePageIsShownByItAndNotFetched) {
    RecordingPresenter presenter;
    // Set before the view is opened, because loadURL would otherwise send a request to the HTTP
    // client.
    WebView::setPresenter(&presenter);
    answers->respond(kPage, 200, longPage());
    WebView* view = openView();
    view->setScale(0.5f);
    Services::pump();
    EXPECT_TRUE(http->sent().empty());  // one fetch only: the presenter's own
    EXPECT_EQ(view->pageState(), WebView::PageState::Presented);
    EXPECT_TRUE(texts().empty());  // frame and white page only, no text of its own

    // The call to texts() above drew the first frame, and that produced this one entry.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].url, kPage);
    // The page inside the frame, in design space: 800 by 400 at half scale around the centre.
    const Rect& page = presenter.shown[0].page;
    EXPECT_NEAR(page.midX(), 475.26f, 1e-3);
    EXPECT_NEAR(page.midY(), 304.47f, 1e-3);
    // The frame takes 3 units on each side before scaling: (800 - 6) / 2 = 397 wide and (400 - 6)
    // / 2 = 197 high.
    EXPECT_NEAR(page.size.width, (800.f - 6.f) / 2.f, 1e-3);
    EXPECT_NEAR(page.size.height, (400.f - 6.f) / 2.f, 1e-3);

    // The presenter's page takes the touches: no drag scrolls, no tap is taken as a link.
    driver.tap({475, 304});
    EXPECT_TRUE(links->opened().empty());

    // A dialog over the view: the page would hide it, so it is not presented meanwhile; an
    // overlay that holds the view (the panel the view is on) leaves it presented.
    auto& modals = director.eventDispatcher().modals();
    // Added beside the view under the same parent, so it does not contain the view and counts as
    // lying over it.
    Node* dialog = Node::create();
    view->getParent()->addChild(dialog);
    modals.push(dialog);
    // Draws a frame; the count below must stay at 1 while the dialog is up.
    texts();
    EXPECT_EQ(presenter.shown.size(), 1u);
    modals.remove(dialog);
    // The parent contains the view, so the next frame presents it again and the count goes to 2.
    modals.push(view->getParent());
    texts();
    EXPECT_EQ(presenter.shown.size(), 2u);
    modals.clear();

    view->setVisible(false);
    texts();
    EXPECT_EQ(presenter.shown.size(), 2u);  // not drawn, not presented
    // Used only as an address to compare after the reset has destroyed the view.
    const WebView* gone = view;
    director.reset();
    // Exactly one dismissal by the time the view is gone, though it was hidden first and then
    // destroyed.
    EXPECT_EQ(presenter.dismissed, std::vector<const WebView*>{gone});
    WebView::setPresenter(nullptr);

    // Without the presenter the next view fetches and draws its text again.
    WebView* next = openView();
    Services::pump();
    next->waitForPage();
    // The first request of the whole test: the presented view sent none.
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(showsText("Privacy in our game"));
}

TEST(ResolveLink, RelativeAndAbsoluteLinks) {
    // The base address ends in #top, which must not appear in the results. "a:b/c" stays as it is
    // because its colon comes before any slash and so ends a scheme, while in "x/y:z" the slash
    // comes first and the link is a relative path. "../" is joined but not folded, and a bare
    // fragment or an empty link gives an empty result.
    struct Case {
        const char* href;
        const char* expected;
    } cases[] = {
        {"https://other.test/x", "https://other.test/x"},
        {"mailto:help@maker.test", "mailto:help@maker.test"},
        {"//cdn.test/a", "https://cdn.test/a"},
        {"/terms.html", "https://maker.test/terms.html"},
        {"terms.html", "https://maker.test/docs/terms.html"},
        {"../up.html", "https://maker.test/docs/../up.html"},
        {"?lang=fr", "https://maker.test/docs/privacy.html?lang=fr"},
        {"#part", ""},
        {"", ""},
        {"a:b/c", "a:b/c"},
        {"x/y:z", "https://maker.test/docs/x/y:z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveLink("https://maker.test/docs/privacy.html#top", c.href), c.expected)
            << c.href;
    // A base with no path has no directory to build on, so a slash is put between the host and the
    // link.
    EXPECT_EQ(resolveLink("https://maker.test", "a.html"), "https://maker.test/a.html");
}

}  // namespace
}  // namespace engine
