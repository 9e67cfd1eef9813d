#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/menu.h"
#include "engine/core/physics.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "menus/game_play_scene_selection.h"
#include "menus/level_up.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

// What each activity is expected to do, written down from the game's design independently of
// the frame's own table.
struct ActivityCase {
    const char* name;
    Scene* (*make)();
    const char* className;
    const char* homeLeadsTo;
    bool homeClosesGate;
    int handPointerPosition;
    const char* nextLeadsTo;  // null: the next button never reacts
    bool nextClosesGate;
    Vec2 cameraSpot;  // where the camera sits
    bool cameraWorks;
    Vec2 deadSpot;   // a top-row place that must do nothing
    int popupLevel;  // 0: no level-complete popup
    bool physicsWorld;
};

void PrintTo(const ActivityCase& c, std::ostream* os) {
    *os << c.name;
}

const ActivityCase kCases[] = {
    {"MakeUp",
     &GamePlaySceneMakeUp::scene,
     "GamePlaySceneMakeUp",
     "GamePlaySceneSelection",
     false,
     2,
     "GamePlaySceneCleaning",
     false,
     {910, 424},
     false,
     {910, 424},
     0,
     false},
    {"Cleaning",
     &GamePlaySceneCleaning::scene,
     "GamePlaySceneCleaning",
     "MainMenu",
     true,
     1,
     "GamePlaySceneLevel3",
     false,
     {910, 424},
     false,
     {910, 424},
     2,
     true},
    {"Level3",
     &GamePlaySceneLevel3::scene,
     "GamePlaySceneLevel3",
     "GamePlaySceneSelection",
     true,
     3,
     "GamePlaySceneCake",
     true,
     {910, 424},
     false,
     {910, 424},
     3,
     true},
    {"Kitchen",
     &GamePlaySceneCake::scene,
     "GamePlaySceneCake",
     "GamePlaySceneSelection",
     true,
     1,
     nullptr,
     false,
     {910, 328},
     true,
     {910, 424},
     4,
     true},
};

constexpr Vec2 kMoreGames{910, 40};
constexpr Vec2 kHome{910, 136};
constexpr Vec2 kNext{910, 328};

class ActivityFrameTest : public GameTest, public ::testing::WithParamInterface<ActivityCase> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    /// Switches to the activity under test and waits for its entry transition to end.
    ActivityFrame* enterActivity() {
        leaveFor([&] { return GetParam().make(); });
        EXPECT_TRUE(settle(GetParam().className, 1.0));
        services->host().takeCalls();
        soundsStarted();
        return dynamic_cast<ActivityFrame*>(mainLayer());
    }

    /// A touch going down at `p`, delivered now, without running a frame.
    void press(Vec2 p) { director.eventDispatcher().dispatchTouch(TouchPhase::Began, 7, p); }
    void release(Vec2 p) { director.eventDispatcher().dispatchTouch(TouchPhase::Ended, 7, p); }

    /// The more-apps screen on the activity layer, or null.
    /// Taps the more-apps screen's close button, once it has come in.
    void closeMoreApps() {
        driver.advance(1.0);
        Node* cross = moreAppsScreen()->findByPath("moreApps/crossbtn");
        ASSERT_NE(cross, nullptr);
        Rect box = cross->getBoundingBox();
        driver.tap(cross->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    }
    Node* moreAppsScreen() const {
        for (Node* child : mainLayer()->getChildren())
            if (child->className() == "GamePlay") return child;
        return nullptr;
    }
    Node* soundMenu() const {
        for (Node* child : mainLayer()->getChildren())
            if (dynamic_cast<Menu*>(child)) return child;
        return nullptr;
    }
    bool screenshotWritten() const {
        return std::filesystem::exists(dataDir() + "GalleryImageName.png");
    }
    int interstitialRequests() {
        int n = 0;
        for (const HostCall& c : services->host().takeCalls())
            if (c.name == "loadAd" && c.arguments == std::vector<HostValue>{2}) ++n;
        return n;
    }
};

TEST_P(ActivityFrameTest, SceneKindFollowsTheActivity) {
    ActivityFrame* frame = enterActivity();
    ASSERT_NE(frame, nullptr);
    PhysicsWorld* world = director.getRunningScene()->getPhysicsWorld();
    if (!GetParam().physicsWorld) {
        EXPECT_EQ(world, nullptr);
        return;
    }
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->getBodies().size(), 1u);  // the edge frame around the screen, nothing else
    EXPECT_EQ(world->getBodies()[0]->getSize(), Size(960, 640));
    EXPECT_EQ(world->getBodies()[0]->getNode()->getPosition(), Vec2(480, 320));
}

TEST_P(ActivityFrameTest, InvisibleMoreGamesButtonOpensTheScreenAndHoldsTouchesUntilItCloses) {
    enterActivity();
    EXPECT_FALSE(node("moreGamesButton")->isVisible());
    driver.tap(kMoreGames);
    ASSERT_NE(moreAppsScreen(), nullptr);
    EXPECT_EQ(moreAppsScreen()->getLocalZOrder(), 31);
    EXPECT_FALSE(flag("MoreAppClick", true));
    // The press's own sound comes first (the make-up's intro starts speaking in the same frame).
    std::vector<std::string> sounds = soundsStarted();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "sounds/selection.mp3");

    // While the screen is open the activity hears nothing, not even its home button.
    driver.tap(kHome);
    driver.advance(5.0);
    EXPECT_EQ(sceneName(), GetParam().className);
    EXPECT_EQ(number("HandPointerPosition", -1), -1);

    // Closed through its own button; at most 2 s later the activity answers again.
    closeMoreApps();
    EXPECT_TRUE(flag("MoreAppClick"));
    driver.advance(2.0);
    driver.tap(kHome);
    EXPECT_EQ(number("HandPointerPosition", -1), GetParam().handPointerPosition);
    EXPECT_TRUE(settle(GetParam().homeLeadsTo, 1.0));
}

TEST_P(ActivityFrameTest, CameraOnlyWhereTheActivityHasOneAndDeadSpotsStayDead) {
    ActivityFrame* frame = enterActivity();
    // The sound button is put away, so that nothing but the frame's own buttons could answer.
    frame->hideSoundBtn();
    driver.tap(GetParam().deadSpot);
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), GetParam().className);
    EXPECT_FALSE(screenshotWritten());
    EXPECT_TRUE(flag("touchState"));
    EXPECT_EQ(number("HandPointerPosition", -1), -1);
    EXPECT_EQ(moreAppsScreen(), nullptr);

    if (!GetParam().cameraWorks) {
        press(GetParam().cameraSpot);
        EXPECT_TRUE(flag("touchState"));
        release(GetParam().cameraSpot);
        driver.step(2);
        EXPECT_FALSE(screenshotWritten());
        return;
    }
    frame->showSoundBtn();
    soundsStarted();  // the activity's own intro may have spoken meanwhile
    press(GetParam().cameraSpot);
    // The capture runs with the gate closed and the buttons out of the picture.
    EXPECT_FALSE(flag("touchState", true));
    EXPECT_FALSE(node("homeButton")->isVisible());
    EXPECT_FALSE(node("cameraButton")->isVisible());
    EXPECT_FALSE(soundMenu()->isVisible());
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"sounds/camera.mp3"}));
    release(GetParam().cameraSpot);
    driver.step(2);
    EXPECT_TRUE(screenshotWritten());
    EXPECT_TRUE(flag("touchState"));
    EXPECT_TRUE(node("homeButton")->isVisible());
    EXPECT_TRUE(node("cameraButton")->isVisible());
    EXPECT_TRUE(soundMenu()->isVisible());
    EXPECT_EQ(frame->getScale(), 1.f);
}

TEST_P(ActivityFrameTest, HomeLeadsAwayWritingTheHandPointer) {
    enterActivity();
    driver.advance(1.0);  // a way out answers 1 s after the scene was shown
    soundsStarted();
    press(kHome);
    // The gate is looked at before the next scene's exit dialog opens it again.
    EXPECT_EQ(flag("touchState", true), !GetParam().homeClosesGate);
    EXPECT_EQ(number("HandPointerPosition", -1), GetParam().handPointerPosition);
    release(kHome);
    EXPECT_EQ(soundsStarted().front(), "sounds/selection.mp3");
    EXPECT_TRUE(settle(GetParam().homeLeadsTo, 1.0));
    EXPECT_TRUE(flag("touchState"));
}

TEST_P(ActivityFrameTest, NextLeadsToTheFollowingActivity) {
    enterActivity();
    driver.advance(1.0);  // a way out answers 1 s after the scene was shown
    Vec2 next = GetParam().nextLeadsTo ? kNext : GetParam().deadSpot;
    press(next);
    if (!GetParam().nextLeadsTo) {
        release(next);
        driver.advance(1.0);
        EXPECT_EQ(sceneName(), GetParam().className);
        return;
    }
    EXPECT_EQ(flag("touchState", true), !GetParam().nextClosesGate);
    release(next);
    EXPECT_TRUE(settle(GetParam().nextLeadsTo, 1.0));
}

TEST_P(ActivityFrameTest, InterstitialAfterThePopupIsAskedForOnce) {
    Services::settings().setBool("showInterAd", true);
    leaveFor([&] { return GetParam().make(); });
    driver.step();
    EXPECT_FALSE(flag("showInterAd", true));
    EXPECT_EQ(interstitialRequests(), 1);
    ASSERT_TRUE(settle(GetParam().className, 1.0));
    leaveFor([&] { return GetParam().make(); });
    ASSERT_TRUE(settle(GetParam().className, 1.0));
    EXPECT_EQ(interstitialRequests(), 0);
}

TEST_P(ActivityFrameTest, LevelCompleteTakesTheTopRowAway) {
    ActivityFrame* frame = enterActivity();
    frame->levelComplete();
    LevelUp* popup = nullptr;
    for (Node* child : frame->getChildren())
        if (auto* p = dynamic_cast<LevelUp*>(child)) popup = p;
    if (GetParam().popupLevel == 0) {
        EXPECT_EQ(popup, nullptr);
        EXPECT_TRUE(soundMenu()->isVisible());
        EXPECT_EQ(node("homeButton")->getScale(), 1.f);
        return;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 31);
    EXPECT_FALSE(soundMenu()->isVisible());
    EXPECT_EQ(soundsStarted().front(), "sounds/star-particles-2.mp3");

    // Taps on the top row while the popup celebrates (it ignores touches then).
    for (Vec2 p : {kMoreGames, kHome, kNext, GetParam().cameraSpot, Vec2{910, 424}}) driver.tap(p);
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), GetParam().className);
    EXPECT_EQ(moreAppsScreen(), nullptr);
    EXPECT_FALSE(screenshotWritten());
    EXPECT_EQ(number("HandPointerPosition", -1), -1);
    EXPECT_TRUE(flag("touchState"));
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityFrameTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

using namespace engine;

class FlowTest : public GameTest {
  protected:
    Vec2 selectButton(int n) const {
        Node* b = node("selection/select" + std::to_string(n));
        EXPECT_NE(b, nullptr);
        if (!b) return {};
        Rect box = b->getBoundingBox();
        return b->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    /// From the main menu to the activity selection through its play button.
    void playFromMainMenu() {
        ASSERT_EQ(sceneName(), "MainMenu");
        driver.advance(1.0);  // play answers 1 s after the menu was shown
        Node* play = node("mainMenu/playBtn");
        ASSERT_NE(play, nullptr);
        Rect box = play->getBoundingBox();
        driver.tap(play->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
        ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
    }
    /// On the selection screen: waits for the buttons, then picks activity `n`.
    void pick(int n, const char* activity) {
        ASSERT_EQ(sceneName(), "GamePlaySceneSelection");
        driver.advance(1.0);
        driver.tap(selectButton(n));
        ASSERT_TRUE(settle(activity, 1.0)) << activity;
    }
    void tapAndSettle(Vec2 p, const char* scene) {
        driver.advance(1.0);
        driver.tap(p);
        ASSERT_TRUE(settle(scene, 1.0)) << scene;
    }
};

TEST_F(FlowTest, FromLaunchThroughEveryActivityAndBack) {
    launch();
    ASSERT_TRUE(settle("MainMenu", 5.0));
    playFromMainMenu();

    const Vec2 home{910, 136}, next{910, 328};
    pick(1, "GamePlaySceneMakeUp");
    tapAndSettle(home, "GamePlaySceneSelection");
    pick(2, "GamePlaySceneCleaning");
    tapAndSettle(home, "MainMenu");
    playFromMainMenu();
    pick(3, "GamePlaySceneLevel3");
    tapAndSettle(home, "GamePlaySceneSelection");
    pick(4, "GamePlaySceneCake");
    tapAndSettle(home, "GamePlaySceneSelection");

    // The next buttons chain the activities in order.
    pick(1, "GamePlaySceneMakeUp");
    tapAndSettle(next, "GamePlaySceneCleaning");
    tapAndSettle(next, "GamePlaySceneLevel3");
    tapAndSettle(next, "GamePlaySceneCake");

    // The kitchen finishes: its popup's home leads to the selection, which asks for the
    // interstitial on entry.
    auto* kitchen = dynamic_cast<ActivityFrame*>(mainLayer());
    ASSERT_NE(kitchen, nullptr);
    kitchen->levelComplete();
    driver.advance(1.5);
    Node* popupHome = nullptr;
    for (Node* child : kitchen->getChildren())
        if (dynamic_cast<LevelUp*>(child)) popupHome = child->findByPath("levelUpMenu/home");
    ASSERT_NE(popupHome, nullptr);
    services->host().takeCalls();
    tapAndSettle(popupHome->getParent()->convertToWorldSpace(popupHome->getPosition()),
                 "GamePlaySceneSelection");
    EXPECT_FALSE(flag("showInterAd", true));
    std::vector<HostCall> calls = services->host().takeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const HostCall& c) {
                                return c.name == "loadAd" &&
                                       c.arguments == std::vector<HostValue>{2};
                            }),
              1);

    driver.advance(2.0);  // the ad-loading overlay takes every touch until it goes
    tapAndSettle({470, 35}, "MainMenu");
    EXPECT_TRUE(flag("touchState"));
}

}  // namespace
}  // namespace game::test
