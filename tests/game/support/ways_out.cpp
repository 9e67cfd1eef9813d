/*
 * Lists the ways a tap can lead out of the game, as pairs of steps that a test runs in order:
 * reach launches and opens the right screen, take makes the tap that asks for the link. The
 * privacy page is a canned answer, set up before the launch, and its link is found by drawing the
 * scene and looking for its text. Taps are aimed at the centres of nodes, except on the first
 * more-games tile, which has a fixed point.
 */
#include "tests/game/support/ways_out.h"

#include <gtest/gtest.h>

#include "engine/core/render_queue.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"

namespace game::test {

using namespace engine;

namespace {
/// The main menu with every button armed.
void toMenu(GameTest& t) {
    t.launchToMainMenu();
    t.driver.advance(3.5);
    t.soundsStarted();
}
}  // namespace

Vec2 nodeCentre(const GameTest& game, const std::string& path) {
    Node* n = game.node(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n) return {};
    Size s = n->getContentSize();
    // Starts from the middle in the node's own space, {50, 20} for a size of 100 by 40, so the
    // node's place and its parents' transforms are taken into account.
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

namespace {
// The privacy page's web view anywhere in `node`'s tree (null: none).
WebView* webViewIn(Node* node) {
    // Looks at the node itself first, then depth first through its children, and returns the first
    // view met.
    if (auto* view = dynamic_cast<WebView*>(node)) return view;
    for (Node* child : node->getChildren())
        if (WebView* view = webViewIn(child)) return view;
    return nullptr;
}
}  // namespace

Vec2 privacyPageLink(GameTest& game) {
    // The page is read off the main thread: the test waits for it as no frame does.
    if (Scene* scene = game.director.getRunningScene())
        if (WebView* view = webViewIn(scene)) view->waitForPage();
    // Drawing into a queue of its own gives the link's place as laid out now, without the test
    // knowing the page's layout.
    RenderQueue queue;
    game.director.visitScene(queue);
    for (const DrawCommand& c : queue.commands())
        if (c.kind == DrawCommand::Kind::Text && c.text == "our terms")
            return (c.quad.corners[0] + c.quad.corners[2]) * 0.5f;
    ADD_FAILURE() << "the privacy page shows no link";
    return {};
}

void prepareWaysOut(GameTest& game) {
    setLaunchOptions({"", kWayOutPrivacyPage});
    // The link's text must stay "our terms", which privacyPageLink searches for, and its relative
    // address must resolve against the page's to kWayOutPrivacyLink.
    game.services->answers().respond(kWayOutPrivacyPage, 200,
                                     "<html><body><h1>Privacy</h1><p>Read <a "
                                     "href=\"terms.html\">our terms</a>.</p></body></html>");
}

const std::vector<WayOut>& waysOut() {
    static const std::vector<WayOut> ways = {
        {"MoreGamesTile",
         [](GameTest& t) {
             toMenu(t);
             SettingsStore& s = Services::settings();
             // Set before the tap on the menu button, so the settings are in place when the
             // more-games screen opens.
             s.setBool("downloadmoreapps", true);
             s.setString("moregamelinkget0", "market://details?id=game.0");
             t.driver.tap(nodeCentre(t, "mainMenu/moreGames"));
             t.driver.advance(2.0);  // the screen's first page has come in
         },
         [](GameTest& t) {
             t.driver.tap({290, 388});
         },  // the first tile
         "market://details?id=game.0"},
        {"RateUsYes", [](GameTest& t) { toMenu(t); },
         [](GameTest& t) {
             t.driver.tap(nodeCentre(t, "mainMenu/rateUs"));
             t.driver.advance(1.0);
             // The button is looked up only after the wait, when the dialog has had a second to
             // appear.
             t.driver.tap(nodeCentre(t, "rateus/yes"));
         },
         "market://details?id=net.zorbeta.tavilomerix"},
        {"PrivacyPageLink",
         [](GameTest& t) {
             toMenu(t);
             t.driver.tap(nodeCentre(t, "mainMenu/privacybtn"));
             t.driver.advance(0.5);
         },
         [](GameTest& t) { t.driver.tap(privacyPageLink(t)); }, kWayOutPrivacyLink},
    };
    return ways;
}

}  // namespace game::test
