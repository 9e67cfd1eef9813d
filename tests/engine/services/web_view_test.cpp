/*
 * Checks which addresses a WebView accepts and what it draws for a page. The address tests call
 * loadURL directly and compare the current address with the recorded history. The drawing tests
 * put the view in a running scene, let the director fill a RenderQueue and inspect the resulting
 * commands.
 */
#include "engine/services/web_view.h"

#include <gtest/gtest.h>

#include "engine/core/render_queue.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class WebViewTest : public test::EngineTest {};

TEST_F(WebViewTest, LoadsWebPagesAndRecordsEveryAddress) {
    RefPtr<WebView> view = WebView::create();
    EXPECT_EQ(view->getURL(), "");
    EXPECT_TRUE(view->loadURL("https://maker.test/privacy-mobile.html"));
    EXPECT_TRUE(view->loadURL("http://127.0.0.1:8080/privacy-mobile.html"));
    EXPECT_EQ(view->getURL(), "http://127.0.0.1:8080/privacy-mobile.html");
    EXPECT_EQ(view->loadedURLs().size(), 2u);
}

TEST_F(WebViewTest, RefusesAddressesThatAreNotWebPages) {
    RefPtr<WebView> view = WebView::create();
    // A good address comes first, so the checks below can show that refusals leave both the
    // current address and the history alone.
    view->loadURL("https://maker.test/a");
    // The last entry starts like a valid address but contains a line feed, so checking the prefix
    // alone is not enough.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "https://maker.test/\nx"}) {
        EXPECT_FALSE(view->loadURL(bad)) << bad;
    }
    EXPECT_EQ(view->getURL(), "https://maker.test/a");
    EXPECT_EQ(view->loadedURLs().size(), 1u);
    EXPECT_TRUE(log.contains("refused to load", LogLevel::Warning));
}

TEST_F(WebViewTest, DrawsAPanelOverItsBoxCentredOnItsPosition) {
    Layer* layer = runSceneWithLayer();
    WebView* view = WebView::create();
    view->loadURL("https://maker.test/privacy-mobile.html");
    view->setPosition({475.26f, 304.47f});
    view->setContentSize({800, 400});
    view->setScalesPageToFit(true);
    layer->addChild(view);
    EXPECT_TRUE(view->scalesPageToFit());

    Rect box = view->getBoundingBox();
    EXPECT_FLOAT_EQ(box.midX(), 475.26f);
    EXPECT_FLOAT_EQ(box.midY(), 304.47f);

    RenderQueue queue;
    director.visitScene(queue);
    const DrawCommand* frame = nullptr;
    const DrawCommand* caption = nullptr;
    for (const DrawCommand& c : queue.commands()) {
        // The box is 800 wide and centred on 475.26, so its left edge lies at 75.26. The limit of
        // 70 skips quads that start further left, and the first match is taken as the frame.
        if (!frame && c.kind == DrawCommand::Kind::ColorQuad && c.quad.corners[0].x > 70.f) frame = &c;
        // Has no first-match test, so the last text command in the queue is the one kept.
        if (c.kind == DrawCommand::Kind::Text) caption = &c;
    }
    ASSERT_NE(frame, nullptr);
    // Corners 0 and 2 lie diagonally opposite, so these four checks fix the whole rectangle.
    EXPECT_NEAR(frame->quad.corners[0].x, box.minX(), 1e-3);
    EXPECT_NEAR(frame->quad.corners[0].y, box.minY(), 1e-3);
    EXPECT_NEAR(frame->quad.corners[2].x, box.maxX(), 1e-3);
    EXPECT_NEAR(frame->quad.corners[2].y, box.maxY(), 1e-3);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "https://maker.test/privacy-mobile.html");
}

TEST_F(WebViewTest, InvisibleOrEmptyViewDrawsNothing) {
    Layer* layer = runSceneWithLayer();
    WebView* view = WebView::create();
    layer->addChild(view);
    RenderQueue queue;
    director.visitScene(queue);
    // The baseline comes from a visible view that was given no size, and includes whatever else
    // the scene draws.
    std::size_t before = queue.commands().size();
    // Without clearing, the second count would include the commands of the first pass.
    queue.clear();
    view->setContentSize({800, 400});
    view->setVisible(false);
    director.visitScene(queue);
    EXPECT_EQ(queue.commands().size(), before);
}

}  // namespace
}  // namespace engine
