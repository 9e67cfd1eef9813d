/*
 * Opens the policy panel over a host layer that counts the touches reaching it, then checks the
 * web view the panel adds, what a tap on the cross does, and the case where the page was closed
 * before. Panel and tests share the setting "privacyload": while it is false showpolicyBg() adds
 * the web view, and a tap on the cross turns it true. SetUp stores the page address in the launch
 * options and runs the host's scene before a test opens the panel.
 */
#include <gtest/gtest.h>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"
#include "menus/zintaro_policy.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

class PrivacyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        FileLookup::instance().setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
        setLaunchOptions({"", "https://example.org/privacy-mobile.html"});
        Scene* scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        // The count is at least 1 after the increment, so the host claims each touch that gets to
        // it. A touch swallowed by the panel would leave the count unchanged.
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) { return ++hostTouches > 0; };
        director.eventDispatcher().addEventListenerWithSceneGraphPriority(l, host);
        director.runWithScene(scene);
        driver.step();
    }
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }
    // Looks at the panel's direct children only and gives null when none is a web view. Ask again
    // after a close instead of keeping the pointer.
    WebView* webView() const {
        for (Node* n : panel->getChildren())
            if (auto* w = dynamic_cast<WebView*>(n)) return w;
        return nullptr;
    }
    zintaroPolicy* open() {
        // Must come before showpolicyBg(): with the flag already true no web view is added.
        Services::settings().setBool("privacyload", false);
        panel = zintaroPolicy::createzintaroPolicy(nullptr, host);
        host->addChild(panel, 3);
        panel->showpolicyBg();
        return panel;
    }
    Layer* host = nullptr;
    zintaroPolicy* panel = nullptr;
    int hostTouches = 0;
};

TEST_F(PrivacyTest, PanelShowsThePageInAFittedWebView) {
    open();
    WebView* view = webView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getURL(), "https://example.org/privacy-mobile.html");
    EXPECT_TRUE(view->scalesPageToFit());
    EXPECT_EQ(view->getContentSize(), Size(800, 400));
    EXPECT_EQ(view->getPosition(), Vec2(475.26f, 304.47f));
}

TEST_F(PrivacyTest, CrossClosesOnceAndOtherTouchesPassThrough) {
    open();
    driver.tap({480, 320});  // not the cross
    EXPECT_FALSE(flag("privacyload"));
    EXPECT_NE(webView(), nullptr);
    EXPECT_EQ(hostTouches, 1) << "the panel never claims a touch";

    driver.tap({926.2f, 45.63f});
    EXPECT_TRUE(flag("privacyload"));
    EXPECT_EQ(webView(), nullptr);
    for (Node* n : panel->getChildren()) EXPECT_FALSE(n->isVisible()) << n->className();
    // One touch from the first tap and one from the cross, so even the tap that closes the panel
    // goes on to the host.
    EXPECT_EQ(hostTouches, 2);

    // Set back to false so that a second close, which would write true, could be seen.
    Services::settings().setBool("privacyload", false);
    driver.tap({926.2f, 45.63f});  // the cross is hidden now
    EXPECT_FALSE(flag("privacyload"));
}

TEST_F(PrivacyTest, NoWebViewWhenThePageWasAlreadyClosed) {
    Services::settings().setBool("privacyload", true);
    panel = zintaroPolicy::createzintaroPolicy(nullptr, host);
    host->addChild(panel, 3);
    panel->showpolicyBg();
    EXPECT_EQ(webView(), nullptr);
}

}  // namespace
}  // namespace game::test
