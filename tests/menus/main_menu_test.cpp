// The main menu on the real pack, reached as every launch reaches it: through the loading
// scene and its fade.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/particle_system.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "menus/main_menu.h"
#include "promotion/exit_menu.h"
#include "promotion/game_play.h"
#include "promotion/promotion.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

constexpr const char* kStoreLink = "market://details?id=net.zorbeta.tavilomerix";

class MainMenuTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
    }

    /// Launches the game and runs until the main menu's entry transition has finished.
    MainMenu* enter() {
        launch();
        return reachMenu();
    }
    MainMenu* reachMenu() {
        for (int frame = 0; frame < 200 && (sceneName() != "MainMenu" || director.isInTransition());
             ++frame)
            driver.step();
        EXPECT_EQ(sceneName(), "MainMenu");
        EXPECT_FALSE(director.isInTransition());
        soundsStarted();
        services->host().takeCalls();
        return menu();
    }
    MainMenu* menu() const { return dynamic_cast<MainMenu*>(mainLayer()); }
    /// The centre of a node's box, in design space.
    Vec2 centre(const std::string& path) const {
        Node* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return {};
        Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void tap(const std::string& path) { driver.tap(centre(path)); }
    /// Children of the menu layer of the given class.
    template <class T>
    std::vector<T*> overlays() const {
        std::vector<T*> found;
        for (Node* n : mainLayer()->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
        return found;
    }
    /// The sound button's menu (the one menu of the layer), or null.
    Menu* soundMenu() const {
        for (Node* n : mainLayer()->getChildren())
            if (auto* m = dynamic_cast<Menu*>(n)) return m;
        return nullptr;
    }
    /// Puts a finger down on the sound button (low left) and keeps it there; the button shown
    /// pressed, or null.
    MenuItemImage* holdTheSoundButton() {
        Menu* menu = soundMenu();
        if (!menu || menu->getChildren().empty()) return nullptr;
        auto* button = dynamic_cast<MenuItemImage*>(menu->getChildren().front());
        driver.touchDown({250, 35});
        return button && button->isSelected() ? button : nullptr;
    }
    bool effectStarted(const std::string& path) {
        Strings started = soundsStarted();
        return std::find(started.begin(), started.end(), path) != started.end();
    }
};

TEST_F(MainMenuTest, BuildAsksForTheBannerAndTheFeedOncePerLaunch) {
    Services::settings().setInt("levelCount", 3);
    Services::settings().setBool("internetoff", true);
    launch();
    std::size_t startUpRequests = services->http().sent().size();  // start-up's own two
    reachMenu();
    EXPECT_TRUE(flag("dDone"));
    ASSERT_EQ(services->http().sent().size(), startUpRequests + 1);
    EXPECT_EQ(services->http().sent().back().url, "https://promo.zorbeta.net/mobileGameAd2.xml");
    EXPECT_EQ(number("levelCount", -1), 0);
    EXPECT_FALSE(flag("internetoff", true));

    // The home buttons build the menu again in the same launch: no new request.
    services->host().takeCalls();
    Services::settings().setBool("internetoff", true);
    director.replaceScene(MainMenu::scene(), 0.5);
    driver.advance(1.0);
    EXPECT_EQ(services->http().sent().size(), startUpRequests + 1);
    EXPECT_FALSE(flag("internetoff", true));
    const auto calls = services->host().takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].name, "showAd");
    EXPECT_EQ(calls[0].arguments, std::vector<HostValue>{HostValue(1)});
}

TEST_F(MainMenuTest, EntryStartsMusicSoundButtonTrailAndExitDialog) {
    launch();
    for (int frame = 0; frame < 200 && sceneName() != "MainMenu"; ++frame) driver.step();
    EXPECT_TRUE(effectStarted("bg.mp3"));  // as the fade begins
    MainMenu* m = reachMenu();
    std::vector<exitMenu*> dialogs = overlays<exitMenu>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 30);
    EXPECT_FLOAT_EQ(dialogs[0]->getGlobalZOrder(), 10.f);
    std::vector<ParticleSystem*> trails = overlays<ParticleSystem>();
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_FALSE(trails[0]->isActive());
    EXPECT_EQ(trails[0]->getPosition(), Vec2(480, 320));
    EXPECT_EQ(trails[0]->getLocalZOrder(), 6);
    EXPECT_FALSE(m->isBusy());
    driver.key(KeyCode::Back);
    EXPECT_TRUE(dialogs[0]->isShown());
}

TEST_F(MainMenuTest, IntroBringsTheButtonsInAndArmsTheTitleLast) {
    MainMenu* m = enter();
    EXPECT_TRUE(m->isPlayArmed());
    EXPECT_TRUE(m->isMoreGamesArmed());
    EXPECT_TRUE(m->isPrivacyArmed());
    EXPECT_FALSE(m->isTitleReady());
    EXPECT_FALSE(node("mainMenu/moreGames")->isVisible());
    EXPECT_TRUE(node("mainMenu/privacybtn")->getBoundingBox().isEmpty());

    driver.advance(0.5);
    EXPECT_TRUE(effectStarted("sounds/welcome.mp3"));
    driver.advance(0.4);
    EXPECT_TRUE(node("mainMenu/moreGames")->isVisible());  // its "inComing" shows it again
    driver.advance(1.9);
    EXPECT_FALSE(m->isTitleReady());
    driver.advance(0.1);
    EXPECT_TRUE(m->isTitleReady());
}

TEST_F(MainMenuTest, TitleAnswersOnlyAfterTheIntroAndOncePerTwoSeconds) {
    MainMenu* m = enter();
    driver.advance(1.0);
    tap("mainMenu/title");
    EXPECT_FALSE(effectStarted("welcome.mp3"));
    driver.advance(2.0);
    ASSERT_TRUE(m->isTitleReady());
    tap("mainMenu/title");
    EXPECT_TRUE(effectStarted("welcome.mp3"));
    driver.advance(1.5);
    tap("mainMenu/title");
    EXPECT_FALSE(effectStarted("welcome.mp3"));
    driver.advance(0.5);
    tap("mainMenu/title");
    EXPECT_TRUE(effectStarted("welcome.mp3"));
}

TEST_F(MainMenuTest, PlayOneSecondAfterTheFadeEndsTheMenuAtOnce) {
    MainMenu* m = enter();
    tap("mainMenu/playBtn");
    EXPECT_FALSE(m->isBusy()) << "play answered before the menu had been shown for 1 s";
    driver.advance(1.0);
    soundsStarted();
    const double pressed = driver.virtualTime();
    tap("mainMenu/playBtn");
    EXPECT_TRUE(m->isBusy());
    EXPECT_FALSE(flag("firstLoad", true));
    EXPECT_EQ(director.eventDispatcher().listenerCount(), 0u);  // touches, keys, sound button
    EXPECT_EQ(m->getNumberOfRunningActions(), 1u);              // only the wait for the switch
    auto* burst = dynamic_cast<ParticleSystem*>(node("mainMenu/playBtn/play/playexp"));
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isActive());

    driver.key(KeyCode::Back);
    tap("mainMenu/moreGames");
    EXPECT_TRUE(overlays<GamePlay>().empty());
    EXPECT_FALSE(overlays<exitMenu>().front()->isShown());
    soundsStarted();
    driver.advance(1.45 - (driver.virtualTime() - pressed));
    EXPECT_EQ(sceneName(), "MainMenu");
    driver.advance(0.05);
    EXPECT_EQ(soundsStarted(), Strings{"sounds/selection.mp3"});
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
}

TEST_F(MainMenuTest, MoreGamesWhileInvisibleOpensTheScreenAndTheMenuWaitsForIt) {
    MainMenu* m = enter();
    ASSERT_FALSE(node("mainMenu/moreGames")->isVisible());
    tap("mainMenu/moreGames");
    ASSERT_EQ(overlays<GamePlay>().size(), 1u);
    EXPECT_EQ(overlays<GamePlay>()[0]->getLocalZOrder(), 31);
    EXPECT_FALSE(flag("MoreAppClick", true));
    EXPECT_TRUE(m->isBusy());
    EXPECT_FALSE(m->isPlayArmed() || m->isMoreGamesArmed() || m->isPrivacyArmed());

    // Closed half a second in: the poll finds it at 2 s, not earlier.
    driver.advance(0.5);
    driver.tap({878, 520});  // the screen's close button
    ASSERT_TRUE(flag("MoreAppClick"));
    driver.advance(1.3);
    EXPECT_TRUE(m->isBusy());
    driver.advance(0.2);
    EXPECT_FALSE(m->isBusy());
    EXPECT_TRUE(m->isPlayArmed() && m->isMoreGamesArmed() && m->isPrivacyArmed());
    EXPECT_TRUE(flag("touchState"));
}

TEST_F(MainMenuTest, PrivacyAnswersOnceItsButtonHasASizeAndTheMenuWaitsForThePanel) {
    MainMenu* m = enter();
    Services::settings().setBool("privacyload", true);  // left from an earlier panel
    tap("mainMenu/privacybtn");                         // still scaled to 0
    EXPECT_FALSE(m->isBusy());
    driver.advance(1.0);  // the root's "ani" gives it its size
    ASSERT_FALSE(node("mainMenu/privacybtn")->getBoundingBox().isEmpty());
    tap("mainMenu/privacybtn");
    EXPECT_TRUE(m->isBusy());
    EXPECT_FALSE(flag("touchState", true));
    EXPECT_FALSE(flag("privacyload", true));  // written false first: the first poll waits
    EXPECT_FALSE(m->isPlayArmed() || m->isMoreGamesArmed() || m->isPrivacyArmed());

    driver.advance(3.0);
    EXPECT_TRUE(m->isBusy());    // the panel is still open
    driver.tap({890.f, 552.f});  // its cross
    ASSERT_TRUE(flag("privacyload"));
    driver.advance(2.0);
    EXPECT_FALSE(m->isBusy());
    EXPECT_TRUE(m->isPlayArmed() && m->isMoreGamesArmed() && m->isPrivacyArmed());
    EXPECT_TRUE(flag("touchState"));
}

TEST_F(MainMenuTest, RateUsAnswersArmAfterHalfASecondAndEachDisarmsItself) {
    MainMenu* m = enter();
    driver.advance(3.0);
    tap("mainMenu/rateUs");
    EXPECT_TRUE(m->isBusy());
    EXPECT_FALSE(m->isRateYesArmed());
    driver.advance(0.5);
    EXPECT_FALSE(m->isBusy());
    ASSERT_TRUE(m->isRateYesArmed() && m->isRateNoArmed());
    tap("rateus/no");
    EXPECT_TRUE(m->isBusy());
    EXPECT_FALSE(m->isRateNoArmed());
    EXPECT_TRUE(m->isRateYesArmed());  // only "no" is disarmed by "no"
    driver.advance(0.5);
    EXPECT_FALSE(m->isBusy());

    // Shown again, and again while it is shown: each tap plays it from the start.
    tap("mainMenu/rateUs");
    driver.advance(1.0);
    ASSERT_FLOAT_EQ(node("rateus/yes")->getPositionY(), 206.f);
    tap("mainMenu/rateUs");
    EXPECT_GT(node("rateus/yes")->getPositionY(), 640.f);
    driver.advance(1.0);
    tap("rateus/yes");
    EXPECT_EQ(services->links().takeOpened(), Strings{});  // a grown-up answers first
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(services->links().takeOpened(), Strings{kStoreLink});
    EXPECT_FALSE(m->isRateYesArmed());
    EXPECT_TRUE(m->isRateNoArmed());
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(MainMenuTest, TapOnTheExitDialogDoesNotReachTheButtonsBelowIt) {
    MainMenu* m = enter();
    driver.advance(3.0);
    driver.key(KeyCode::Back);
    driver.advance(1.0);
    exitMenu* dialog = overlays<exitMenu>().front();
    ASSERT_TRUE(dialog->isShown());
    // A place where the dialog's "no" lies over the play button.
    const Vec2 overlap{540, 168};
    Node* no = dialog->findDescendant("no");
    ASSERT_NE(no, nullptr);
    ASSERT_TRUE(no->getBoundingBox().containsPoint(no->getParent()->convertToNodeSpace(overlap)));
    ASSERT_TRUE(node("mainMenu/playBtn")->getBoundingBox().containsPoint(overlap));
    driver.tap(overlap);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(m->isBusy());
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), "MainMenu");
    driver.tap(overlap);  // the gate opens 1.5 s after the dialog went
    driver.advance(2.0);
    EXPECT_EQ(sceneName(), "MainMenu");
    driver.tap(overlap);
    driver.advance(1.6);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
}

TEST_F(MainMenuTest, EveryTouchRestartsTheTrailEvenOffTheButtons) {
    enter();
    ParticleSystem* trail = overlays<ParticleSystem>().front();
    driver.touchDown({100, 500});
    EXPECT_TRUE(trail->isActive());
    EXPECT_EQ(trail->getPosition(), Vec2(100, 500));
    driver.touchMove({140, 470});
    EXPECT_EQ(trail->getPosition(), Vec2(140, 470));
    driver.touchUp({140, 470});
    EXPECT_FALSE(trail->isActive());
}

// A touch cancelled (the window loses focus with the finger down) ends like a lifted one on the
// main menu and the selection screen alike: the finger trail stops.
struct CancelledOn {
    const char* name;
    const char* scene;
};

class CancelledTouchTest : public MainMenuTest,
                           public ::testing::WithParamInterface<CancelledOn> {};

TEST_P(CancelledTouchTest, ACancelledTouchStopsTheFingerTrail) {
    enter();
    if (std::string(GetParam().scene) == "GamePlaySceneSelection") {
        driver.advance(1.0);  // play answers once the menu has been shown for 1 s
        driver.tap(centre("mainMenu/playBtn"));
        ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
        driver.advance(1.0);
    }
    // The menu's trail is its one particle child; the selection screen names its own.
    ParticleSystem* trail = sceneName() == "MainMenu"
                                ? overlays<ParticleSystem>().front()
                                : dynamic_cast<ParticleSystem*>(node("trailParticle"));
    ASSERT_NE(trail, nullptr);
    driver.touchDown({100, 500});
    driver.touchMove({140, 470});
    ASSERT_TRUE(trail->isActive());
    driver.touchCancel();
    EXPECT_FALSE(trail->isActive()) << "the trail goes on after the touch was cancelled";
    driver.advance(1.0);
    EXPECT_FALSE(trail->isActive());
    EXPECT_EQ(sceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Screens, CancelledTouchTest,
                         ::testing::Values(CancelledOn{"MainMenu", "MainMenu"},
                                           CancelledOn{"Selection", "GamePlaySceneSelection"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, APressedButtonWhoseTouchIsCancelledIsLetGoWithoutAPress) {
    enter();
    MenuItemImage* button = holdTheSoundButton();
    ASSERT_NE(button, nullptr) << "the finger on the sound button shows it pressed";
    driver.touchCancel();
    EXPECT_FALSE(button->isSelected()) << "the selection ends with the cancelled touch";
    EXPECT_TRUE(flag("soundState", true)) << "a cancelled touch presses nothing";
    // The next touch is a fresh one: the button answers it.
    driver.tap({250, 35});
    EXPECT_FALSE(flag("soundState", true));
}

TEST_F(MainMenuTest, AButtonHeldWhileItsMenuIsDisabledDoesNothingWhenReleased) {
    enter();
    MenuItemImage* button = holdTheSoundButton();
    ASSERT_NE(button, nullptr);
    Menu* menu = soundMenu();
    menu->setEnabled(false);  // as a panel or a popup coming over the screen does
    driver.touchUp({250, 35});
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(flag("soundState", true)) << "the disabled menu's button fired on its release";
    menu->setEnabled(true);
    driver.tap({250, 35});
    EXPECT_FALSE(flag("soundState", true)) << "enabled again, it answers";
}

TEST_F(MainMenuTest, SoundButtonSitsLowLeftAndTogglesTheMusic) {
    enter();
    driver.tap({250, 35});
    EXPECT_FALSE(flag("soundState", true));
    EXPECT_EQ(services->links().opened(), Strings{});
}

}  // namespace
}  // namespace game::test
