// The more-apps screen over a host layer, on the real pack, with the feed and its pictures
// answered by the headless network.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "promotion/game_play.h"
#include "promotion/promotion.h"
#include "promotion/root.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

// Where the pack's screen puts its nodes (design space; the screen's root spans it).
const Vec2 kClose{878, 520};
const Vec2 kNext{878, 290};
const Vec2 kBack{82, 290};
// Tile i of the first page shares its place with tile i + 6 of the second.
const Vec2 kTopLeftTile{290, 388};
const Vec2 kSecondPageBottomRight{575, 192};  // tile 10

std::string packFile(const std::string& path) {
    std::ifstream in(std::string(SALON_SOURCE_DIR) + "/resources/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MoreAppsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        FileLookup::instance().setSearchPaths(
            {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
        for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
        Root::shared();  // made before the screen's calls are counted
        Scene* scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        director.runWithScene(scene);
        driver.step();
        setLaunchOptions({"https://promo.test", ""});
    }
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }

    /// A more-apps feed of `count` games whose pictures the network serves; game i links to
    /// `links[i]` when given, else to a store page of its own.
    void serveFeed(int count, const Strings& links = {}) {
        std::string feed = "<moreGames><showAd>1</showAd>";
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            std::string picture = "https://promo.test/pics/tile" + n + ".png";
            std::string link = i < int(links.size()) ? links[i] : "market://details?id=game." + n;
            feed += "<game><name>Game " + n + "</name><image>" + picture + "</image><link>" + link +
                    "</link></game>";
            services->answers().respond(
                picture, 200, packFile("promo-sample/pics/tile" + std::to_string(i % 11) + ".png"));
        }
        services->answers().respond("https://promo.test/mobileGameAd2.xml", 200,
                                    feed + "</moreGames>");
    }
    /// Fetches the feed and its pictures as start-up does.
    void download() {
        Promotion::shared()->callforMoreApps();
        driver.step(3);
        ASSERT_TRUE(flag("downloadmoreapps"));
    }
    /// Opens the screen over the host and lets its first page come in.
    GamePlay* open() {
        services->host().takeCalls();
        screen = GamePlay::scene(1, 2);
        host->addChild(screen, 31);
        driver.advance(1.0);
        return screen;
    }
    Sprite* tile(int i) const {
        return dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_" + std::to_string(i)));
    }
    Strings hostCalls() {
        Strings out;
        for (const auto& c : services->host().takeCalls()) {
            const int* p = c.arguments.empty() ? nullptr : std::get_if<int>(&c.arguments[0]);
            out.push_back(c.name + "(" + (p ? std::to_string(*p) : "") + ")");
        }
        return out;
    }
    Strings opened() { return services->links().takeOpened(); }

    Layer* host = nullptr;
    GamePlay* screen = nullptr;
};

TEST_F(MoreAppsTest, OpeningHidesTheBannerAndAsksForTheFeedUnlessItsPicturesAreIn) {
    open();
    EXPECT_EQ(hostCalls(), Strings{"hideAd(1)"});
    EXPECT_TRUE(flag("hidetestbaanner"));
    ASSERT_EQ(services->http().sent().size(), 1u);
    EXPECT_EQ(services->http().sent()[0].url, "https://promo.test/mobileGameAd2.xml");

    Services::settings().setBool("downloadmoreapps", true);
    open();
    EXPECT_EQ(hostCalls(), Strings{"hideAd(1)"});
    EXPECT_EQ(services->http().sent().size(), 1u);
}

TEST_F(MoreAppsTest, TilesShowTheDownloadedPicturesAndOpenTheirLinks) {
    serveFeed(11);
    download();
    open();
    ASSERT_TRUE(screen->hasImages());
    for (int i = 0; i < GamePlay::kTileCount; ++i) {
        ASSERT_NE(tile(i), nullptr) << i;
        EXPECT_EQ(tile(i)->getPicturePath(),
                  dataDir() + "moregameName" + std::to_string(i) + ".jpg")
            << i;
        EXPECT_NE(tile(i)->getTexture(), nullptr) << i;
    }
    driver.tap(kTopLeftTile);
    EXPECT_EQ(opened(), Strings{});  // a grown-up answers first
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(opened(), Strings{"market://details?id=game.0"});  // tile 6 shares the place, hidden
}

TEST_F(MoreAppsTest, TilesStayDeadWhenThePicturesWereNotInAtOpening) {
    serveFeed(11);
    open();  // the screen's own request is answered while it is open
    driver.step(3);
    ASSERT_TRUE(flag("downloadmoreapps"));
    EXPECT_FALSE(screen->hasImages());
    EXPECT_EQ(tile(0)->getPicturePath(), "promotion/moreapps/tile.png");
    driver.tap(kTopLeftTile);
    EXPECT_EQ(opened(), Strings{});
    // Paging and closing still work.
    driver.tap(kNext);
    driver.advance(1.5);
    EXPECT_TRUE(tile(6)->isVisible());
    driver.tap(kClose);
    EXPECT_TRUE(flag("MoreAppClick"));
}

TEST_F(MoreAppsTest, NextAndBackSwitchPagesAndOnlyShownTilesAnswer) {
    serveFeed(11);
    download();
    open();
    EXPECT_TRUE(tile(0)->isVisible());
    EXPECT_FALSE(tile(6)->isVisible());
    driver.tap(kBack);  // hidden on the first page: nothing happens
    driver.advance(1.0);
    EXPECT_TRUE(tile(0)->isVisible());

    driver.tap(kNext);
    driver.advance(1.5);
    EXPECT_FALSE(tile(0)->isVisible());
    EXPECT_TRUE(tile(6)->isVisible());
    driver.tap(kTopLeftTile);
    ASSERT_TRUE(answerGate());
    driver.tap(kSecondPageBottomRight);
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(opened(), (Strings{"market://details?id=game.6", "market://details?id=game.10"}));
    driver.tap(kNext);  // hidden on the second page
    driver.advance(1.5);
    EXPECT_TRUE(tile(6)->isVisible());

    driver.tap(kBack);
    driver.advance(1.5);
    EXPECT_TRUE(tile(0)->isVisible());
    EXPECT_FALSE(tile(6)->isVisible());
    driver.tap(kNext);  // no page count: every shown next goes to the second page
    driver.advance(1.5);
    EXPECT_TRUE(tile(6)->isVisible());
}

TEST_F(MoreAppsTest, CloseShowsTheBannerAtOnceAndOpensTheGateHalfASecondLater) {
    Services::settings().setBool("touchState", false);
    Services::settings().setBool("MoreAppClick", false);
    open();
    hostCalls();
    driver.touchDown(kClose);
    EXPECT_TRUE(flag("MoreAppClick"));
    EXPECT_FALSE(flag("hidetestbaanner", true));
    EXPECT_EQ(hostCalls(), (Strings{"loadAd(1)", "showAd(1)"}));
    EXPECT_FALSE(flag("touchState", true));
    driver.touchUp(kClose);
    driver.advance(0.4);
    EXPECT_FALSE(flag("touchState", true));
    driver.advance(0.1);
    EXPECT_TRUE(flag("touchState"));

    // Closed: the layer stays, showing nothing, and nothing answers.
    driver.advance(1.0);
    EXPECT_EQ(screen->getParent(), host);
    EXPECT_FALSE(tile(0)->isVisible());
    Services::settings().setBool("MoreAppClick", false);
    driver.tap(kClose);
    EXPECT_FALSE(flag("MoreAppClick", true));
    EXPECT_EQ(hostCalls(), Strings{});
}

TEST_F(MoreAppsTest, OneTouchOnCloseAndATileDoesBoth) {
    serveFeed(11);
    download();
    open();
    // The pack keeps them apart; put the close button over the first tile.
    screen->findByPath("moreApps/crossbtn")->setPosition(kTopLeftTile);
    hostCalls();
    driver.tap(kTopLeftTile);
    EXPECT_TRUE(flag("MoreAppClick"));
    EXPECT_EQ(hostCalls(), (Strings{"loadAd(1)", "showAd(1)"}));
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(opened(), Strings{"market://details?id=game.0"});
}

TEST_F(MoreAppsTest, EmptyLinksReachTheOpenerOnlyFromTheFirstEightTiles) {
    Strings links(11, "");
    serveFeed(11, links);
    download();
    open();
    driver.tap(kTopLeftTile);  // tile 0
    driver.tap(kNext);
    driver.advance(1.5);
    driver.tap({670, 388});              // tile 8
    driver.tap(kSecondPageBottomRight);  // tile 10
    EXPECT_EQ(opened(), Strings{});
    const auto& refused = services->links().refusedLinks();
    ASSERT_EQ(refused.size(), 1u);  // tile 0's, refused by the opener
    EXPECT_EQ(refused[0].first, "");
}

TEST_F(MoreAppsTest, TilesWithoutAPictureKeepThePlaceholder) {
    serveFeed(3);
    download();
    Services::settings().setString("ImagePathmoregameName1.jpg",
                                   dataDir() + "notYetDownloaded.jpg");
    open();
    EXPECT_EQ(tile(0)->getPicturePath(), dataDir() + "moregameName0.jpg");
    for (int i : {1, 3, 10}) {
        EXPECT_EQ(tile(i)->getPicturePath(), "promotion/moreapps/tile.png") << i;
        EXPECT_NE(tile(i)->getTexture(), nullptr) << i;
    }
    driver.tap({480, 388});  // tile 1: its game is known, only the picture is missing
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(opened(), Strings{"market://details?id=game.1"});
    driver.tap({290, 192});  // tile 3: no game of the feed, so no link
    EXPECT_EQ(opened(), Strings{});
}

}  // namespace
}  // namespace game::test
