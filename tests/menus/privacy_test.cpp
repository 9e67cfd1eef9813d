/*
 * Checks the privacy panel: the web view it opens, the cross that closes it, the flags that change
 * the language and the page address made for a language. PrivacyTest puts the panel on a bare
 * scene whose host layer counts the touches that reach it, and PrivacyPageTest also swaps the HTTP
 * client for one with prepared answers. The setting privacyload links the parts: it must be false
 * for showpolicyBg() to make a web view, and the cross sets it to true. Launch options and the
 * spoken language are shared by the whole process, so the tests put them back when done.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless_network.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"
#include "menus/zintaro_policy.h"
#include "shared/language.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

class PrivacyTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The game's own launch does not run in this fixture, so the resource folders are given by
        // hand.
        FileLookup::instance().setSearchPaths(
            {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
        setLaunchOptions({"", "https://example.org/privacy-mobile.html"});
        Scene* scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        auto* l = EventListenerTouchOneByOne::create();
        // Counts the touch and claims it in one expression, since the raised count is above 0. The
        // host lies under the panel, so a higher count means the panel let the touch through.
        l->onTouchBegan = [this](Touch*, Event*) { return ++hostTouches > 0; };
        director.eventDispatcher().addEventListenerWithSceneGraphPriority(l, host);
        director.runWithScene(scene);
        driver.step();
    }
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }
    // Looked up afresh on each call, because closing the panel takes the view away; null then
    // means that no page is open. It follows panel, so a test must have made one first.
    WebView* webView() const {
        for (Node* n : panel->getChildren())
            if (auto* w = dynamic_cast<WebView*>(n)) return w;
        return nullptr;
    }
    // The setting is cleared before the panel is shown, as a true left from an earlier close would
    // keep the web view from being made.
    zintaroPolicy* open() {
        Services::settings().setBool("privacyload", false);
        panel = zintaroPolicy::createzintaroPolicy(nullptr, host);
        host->addChild(panel, 3);
        panel->showpolicyBg();
        return panel;
    }
    // Both nodes belong to the scene tree; these are plain pointers into it, and panel stays null
    // until a test makes one.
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

    driver.tap({890.f, 552.f});
    EXPECT_TRUE(flag("privacyload"));
    EXPECT_EQ(webView(), nullptr);
    for (Node* n : panel->getChildren()) EXPECT_FALSE(n->isVisible()) << n->className();
    EXPECT_EQ(hostTouches, 2);

    // Set back to false so that a second close would show: the hidden cross must leave it as it
    // is.
    Services::settings().setBool("privacyload", false);
    driver.tap({890.f, 552.f});  // the cross is hidden now
    EXPECT_FALSE(flag("privacyload"));
}

// The panel's page comes over the HTTP client: a canned one for these scenarios, answering
// with the sample privacy page the player serves, or failing as without network.
class PrivacyPageTest : public PrivacyTest {
  protected:
    void SetUp() override {
        PrivacyTest::SetUp();
        // Shared with the client, so a test can still add answers after the client has been handed
        // to the services.
        answers = std::make_shared<CannedAnswers>();
        ServiceBackends b;
        auto client = std::make_unique<CannedHttpClient>(answers);
        // The pointer is taken before the move, which leaves the unique_ptr empty. The object
        // itself stays where it is, so the pointer holds while the services keep this client.
        http = client.get();
        b.http = std::move(client);
        saved = Services::exchange(std::move(b));
    }
    void TearDown() override {
        // The scene goes first, so that its web views are gone before their client is. Only then
        // do the earlier backends return, and the base tear-down runs with them in place.
        director.reset();
        Services::exchange(std::move(saved));
        PrivacyTest::TearDown();
    }
    // A file that cannot be opened gives an empty string and no error, which is why the page test
    // checks for that before using it.
    static std::string samplePage() {
        std::ifstream in(std::string(SALON_SOURCE_DIR) +
                         "/resources/promo-sample/privacy-mobile.html");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::shared_ptr<CannedAnswers> answers;
    CannedHttpClient* http = nullptr;  // owned by the services
    ServiceBackends saved;
};

TEST_F(PrivacyPageTest, TheSamplePageIsShownAsHeadingsParagraphsAndLists) {
    std::string page = samplePage();
    ASSERT_FALSE(page.empty());
    answers->respond("https://example.org/privacy-mobile.html", 200, page);
    open();
    WebView* view = webView();
    ASSERT_NE(view, nullptr);
    driver.step();
    view->waitForPage();
    ASSERT_EQ(view->pageState(), WebView::PageState::Shown);
    const std::vector<TextBlock>& blocks = view->pageBlocks();
    ASSERT_GE(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].kind, TextBlock::Kind::Heading);
    EXPECT_EQ(blocks[0].plainText(), "Privacy in our salon game");
    EXPECT_EQ(blocks[1].kind, TextBlock::Kind::Paragraph);
    int items = 0, headings = 0;
    for (const TextBlock& b : blocks) {
        // A comparison adds 1 when it holds and 0 when it does not, so both kinds are counted in
        // one pass.
        items += b.kind == TextBlock::Kind::ListItem;
        headings += b.kind == TextBlock::Kind::Heading;
        EXPECT_EQ(b.plainText().find("font:"), std::string::npos) << "the style sheet is not text";
    }
    EXPECT_EQ(items, 7);
    EXPECT_EQ(headings, 4);
    EXPECT_GT(view->maxScroll(), 0.f) << "the page is longer than the panel";
    // A drag over the page scrolls it; the panel stays open.
    driver.touchDown({480, 200});
    // The y axis points up: the finger rises from 200 to 300, the page follows it, and the offset
    // grows by the same 100. The page must be at least that much longer than the view.
    driver.touchMove({480, 300});
    driver.touchUp({480, 300});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 100.f);
    EXPECT_FALSE(flag("privacyload"));
}

TEST_F(PrivacyPageTest, WithoutNetworkThePanelSaysWhereThePolicyCanBeRead) {
    answers->fail("https://example.org/privacy-mobile.html", TransferError::ConnectFailed);
    open();
    WebView* view = webView();
    ASSERT_NE(view, nullptr);
    driver.step();
    EXPECT_EQ(view->pageState(), WebView::PageState::Unavailable);
    EXPECT_EQ(view->unavailableText(), "The privacy policy can be read at");
    const PageLayout& layout = view->layout();
    ASSERT_EQ(layout.segments.size(), 2u);
    EXPECT_EQ(layout.segments[0].text, "The privacy policy can be read at");
    EXPECT_EQ(layout.segments[1].text, "https://example.org/privacy-mobile.html");
}

// The panel in every language: its words, the page asked for in that language, and the English
// page when the server has none in it.
TEST_F(PrivacyPageTest, ThePanelSpeaksTheChildsLanguage) {
    const struct {
        const char *code, *loading, *readAt, *address;
    } cases[] = {
        {"en", "Loading the page...", "The privacy policy can be read at",
         "https://example.org/privacy-mobile.html"},
        {"es", "Cargando la página...", "La política de privacidad se puede leer en",
         "https://example.org/es/privacy-mobile.html"},
        {"fr", "Chargement de la page...", "La politique de confidentialité peut être lue sur",
         "https://example.org/fr/privacy-mobile.html"},
        {"de", "Die Seite wird geladen...", "Die Datenschutzerklärung steht unter",
         "https://example.org/de/privacy-mobile.html"},
        {"pt", "Carregando a página...", "A política de privacidade pode ser lida em",
         "https://example.org/pt/privacy-mobile.html"},
    };
    for (const auto& c : cases) {
        salon::speakLanguage(c.code, FileLookup::instance());
        // Holding back the answers before the panel opens keeps the view in its loading state, so
        // the loading words are its only segment. The words for a failed load can be read without
        // a failure.
        http->setHolding(true);
        open();
        WebView* view = webView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getURL(), c.address) << c.code;
        ASSERT_EQ(view->layout().segments.size(), 1u) << c.code;
        EXPECT_EQ(view->layout().segments[0].text, c.loading) << c.code;
        EXPECT_EQ(view->unavailableText(), c.readAt) << c.code;
        // The panel leaves before the held request is let go, so the answer comes when its view is
        // no longer on the scene and the next round starts with a new panel.
        panel->removeFromParent();
        http->setHolding(false);
        http->release();
        driver.step();
    }
    salon::speakLanguage("en", FileLookup::instance());
}

TEST_F(PrivacyPageTest, AServerWithoutThePageInTheLanguageGivesTheEnglishOne) {
    answers->respond("https://example.org/de/privacy-mobile.html", 404, "not here");
    answers->respond("https://example.org/privacy-mobile.html", 200, samplePage());
    salon::speakLanguage("de", FileLookup::instance());
    open();
    // Two requests follow one another here, the German page with its 404 and then the English one,
    // so the client is given two steps.
    driver.step();
    driver.step();
    WebView* view = webView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->waitForPage());
    EXPECT_EQ(view->loadedURLs(),
              (std::vector<std::string>{"https://example.org/de/privacy-mobile.html",
                                        "https://example.org/privacy-mobile.html"}));
    EXPECT_EQ(view->pageState(), WebView::PageState::Shown);
    salon::speakLanguage("en", FileLookup::instance());
}

// The folder goes in front of the last part of the path, and query and fragment stay behind it:
// /legal/privacy.html?app=1#top in pt becomes /legal/pt/privacy.html?app=1#top. An address without
// a path gains a slash first, so example.org?x=1 in es becomes example.org/es/?x=1. Both en and it
// leave the address unchanged.
TEST(PrivacyAddressTest, TheLanguageIsAFolderInFrontOfThePage) {
    const struct {
        const char *configured, *code, *address;
    } cases[] = {
        {"https://example.org/privacy-mobile.html", "fr",
         "https://example.org/fr/privacy-mobile.html"},
        {"https://example.org/legal/privacy.html?app=1#top", "pt",
         "https://example.org/legal/pt/privacy.html?app=1#top"},
        {"https://example.org", "de", "https://example.org/de/"},
        {"https://example.org?x=1", "es", "https://example.org/es/?x=1"},
        {"https://example.org/privacy-mobile.html", "en",
         "https://example.org/privacy-mobile.html"},
        {"https://example.org/privacy-mobile.html", "it",
         "https://example.org/privacy-mobile.html"},
        {"", "de", "https://www.zorbeta.net/de/privacy-mobile.html"},
    };
    for (const auto& c : cases) {
        setLaunchOptions({"", c.configured});
        EXPECT_EQ(zintaroPolicy::privacyAddress(c.code), c.address)
            << c.configured << " in " << c.code;
    }
    // This test has no fixture to clear the options after it, so it does so itself.
    setLaunchOptions({});
}

TEST_F(PrivacyTest, AFlagTappedSpeaksItsLanguageAndStoresIt) {
    salon::speakLanguage("en", FileLookup::instance());
    open();
    for (const std::string& code : salon::spokenLanguages())
        ASSERT_NE(panel->flagOf(code), nullptr) << code;
    EXPECT_EQ(panel->flagOf("en")->getScale(), 1.f) << "the language spoken shows its flag whole";
    EXPECT_LT(panel->flagOf("fr")->getScale(), 1.f);
    const Size size = panel->flagOf("fr")->getContentSize();
    // The content size is in the flag's own unscaled space, so half of it, converted through the
    // flag, is its centre on the screen even while the flag is drawn smaller.
    driver.tap(panel->flagOf("fr")->convertToWorldSpace({size.width / 2, size.height / 2}));
    EXPECT_EQ(salon::currentLanguage(), "fr");
    EXPECT_EQ(text("language"), "fr");
    // The language's folder stands in front of the other search paths, so its own recording is
    // found before the common one of the same name.
    EXPECT_EQ(FileLookup::instance().searchPaths().front(), "languages/fr/");
    EXPECT_EQ(FileLookup::instance().find("sounds/welcome.mp3").key,
              "languages/fr/sounds/welcome.mp3");
    EXPECT_EQ(webView()->getURL(), "https://example.org/fr/privacy-mobile.html");
    EXPECT_EQ(webView()->unavailableText(), "La politique de confidentialité peut être lue sur");
    EXPECT_EQ(panel->flagOf("fr")->getScale(), 1.f);
    EXPECT_FALSE(flag("privacyload")) << "a flag does not close the panel";
    salon::speakLanguage("en", FileLookup::instance());
}

// Builds the panel by hand because open() would write the setting back to false, and true is the
// case under test.
TEST_F(PrivacyTest, NoWebViewWhenThePageWasAlreadyClosed) {
    Services::settings().setBool("privacyload", true);
    panel = zintaroPolicy::createzintaroPolicy(nullptr, host);
    host->addChild(panel, 3);
    panel->showpolicyBg();
    EXPECT_EQ(webView(), nullptr);
}

}  // namespace
}  // namespace game::test
