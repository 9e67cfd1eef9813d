// A child's double tap, or a finger left down while the screen changes, never carries her
// through a screen she has not seen: a button that leads to another screen answers only a touch
// that went down at least 1 s after its scene was wholly shown, and only once every finger that
// was down before then is up. Each way out of each scene is tapped twice at every gap from
// 0.1 s to 2 s; every scene entered on the way must have been shown for 1 s before it is left.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "menus/game_play_scene_selection.h"
#include "menus/level_up.h"
#include "menus/main_menu.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

/// One way out: the scene it starts from, whether the level-complete popup is opened over it
/// first, where the finger goes (a node path below the main layer, or a fixed point) and the
/// scene the first tap leads to.
struct WayOut {
    const char* name;
    std::function<Scene*()> scene;
    const char* className;
    bool overPopup;
    const char* buttonPath;  ///< below the main layer (the popup's: below the popup); null: `point`
    Vec2 point;
    const char* leadsTo;
};

void PrintTo(const WayOut& w, std::ostream* os) {
    *os << w.name;
}

const WayOut kWaysOut[] = {
    {"MainMenuPlay",
     &MainMenu::scene,
     "MainMenu",
     false,
     "mainMenu/playBtn",
     {},
     "GamePlaySceneSelection"},
    {"SelectionHome",
     &GamePlaySceneSelection::scene,
     "GamePlaySceneSelection",
     false,
     "homeButton",
     {},
     "MainMenu"},
    {"MakeUpNext",
     &GamePlaySceneMakeUp::scene,
     "GamePlaySceneMakeUp",
     false,
     nullptr,
     {910, 328},
     "GamePlaySceneCleaning"},
    {"MakeUpHome",
     &GamePlaySceneMakeUp::scene,
     "GamePlaySceneMakeUp",
     false,
     nullptr,
     {910, 136},
     "GamePlaySceneSelection"},
    {"GroomingNext",
     &GamePlaySceneCleaning::scene,
     "GamePlaySceneCleaning",
     false,
     nullptr,
     {910, 328},
     "GamePlaySceneLevel3"},
    {"GroomingHome",
     &GamePlaySceneCleaning::scene,
     "GamePlaySceneCleaning",
     false,
     nullptr,
     {910, 136},
     "MainMenu"},
    {"Level3Next",
     &GamePlaySceneLevel3::scene,
     "GamePlaySceneLevel3",
     false,
     nullptr,
     {910, 328},
     "GamePlaySceneCake"},
    {"Level3Home",
     &GamePlaySceneLevel3::scene,
     "GamePlaySceneLevel3",
     false,
     nullptr,
     {910, 136},
     "GamePlaySceneSelection"},
    {"KitchenHome",
     &GamePlaySceneCake::scene,
     "GamePlaySceneCake",
     false,
     nullptr,
     {910, 136},
     "GamePlaySceneSelection"},
    {"PopupNext",
     &GamePlaySceneCleaning::scene,
     "GamePlaySceneCleaning",
     true,
     "next",
     {},
     "GamePlaySceneLevel3"},
    {"PopupHome",
     &GamePlaySceneLevel3::scene,
     "GamePlaySceneLevel3",
     true,
     "home",
     {},
     "GamePlaySceneSelection"},
    {"PopupReplay",
     &GamePlaySceneCake::scene,
     "GamePlaySceneCake",
     true,
     "replay",
     {},
     "GamePlaySceneCake"},
};

class LeavingTouchTest : public GameTest, public ::testing::WithParamInterface<WayOut> {
  protected:
    /// Every scene shown, with how long it had been wholly shown when it was left.
    struct Visit {
        std::string scene;
        double shownFor = -1;  ///< -1: not left
    };

    void SetUp() override {
        GameTest::SetUp();
        hook = director.addFrameHook(FramePhase::End, [this] { watch(); });
    }
    void TearDown() override {
        director.removeFrameHook(hook);
        GameTest::TearDown();
    }

    void watch() {
        const std::string now = sceneName();
        if (director.isInTransition()) {
            if (!visits.empty() && visits.back().shownFor < 0 && shownAt >= 0) {
                visits.back().shownFor = director.getTotalTime() - shownAt;
                shownAt = -1;
            }
            return;
        }
        if (shownAt < 0 || visits.empty() || visits.back().shownFor >= 0) {
            visits.push_back({now});
            shownAt = director.getSceneShownTime();
        }
    }

    /// Enters the way's scene (its popup opened), settled and shown for 1.5 s.
    void enter(const WayOut& way) {
        leaveFor(way.scene);
        driver.step();  // the fade begins (the scene left may have the same name)
        ASSERT_TRUE(settle(way.className, 2.0));
        if (way.overPopup) {
            auto* frame = dynamic_cast<ActivityFrame*>(mainLayer());
            ASSERT_NE(frame, nullptr);
            frame->levelComplete();
            driver.advance(3.0);  // the popup celebrates, then its buttons answer
        } else {
            driver.advance(1.5);
        }
        visits.clear();
        shownAt = -1;
        watch();
    }

    Vec2 buttonPoint(const WayOut& way) {
        if (!way.buttonPath) return way.point;
        Node* root = mainLayer();
        if (way.overPopup)
            for (Node* child : root->getChildren())
                if (dynamic_cast<LevelUp*>(child)) root = child;
        Node* button = root->findByPath(way.buttonPath);
        if (!button) button = root->findDescendant(way.buttonPath);
        EXPECT_NE(button, nullptr) << way.buttonPath;
        if (!button) return {};
        Rect box = button->getBoundingBox();
        return button->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }

    std::string describe() const {
        std::ostringstream s;
        for (const Visit& v : visits) s << " " << v.scene << " (" << v.shownFor << " s)";
        return s.str();
    }

    int hook = 0;
    std::vector<Visit> visits;
    double shownAt = -1;
};

TEST_P(LeavingTouchTest, ADoubleTapAtAnyGapLeavesNoSceneUnseen) {
    const WayOut& way = GetParam();
    launchToMainMenu();
    for (int tenths = 1; tenths <= 20; ++tenths) {
        const double gap = tenths / 10.0;
        enter(way);
        const Vec2 p = buttonPoint(way);
        driver.tap(p);  // down, a frame, up, a frame
        driver.advance(gap - 2 * director.getAnimationInterval());
        driver.tap(p);
        driver.advance(4.0);
        watch();
        ASSERT_GE(visits.size(), 2u)
            << "gap " << gap << ": the first tap leads nowhere;" << describe();
        EXPECT_EQ(visits[1].scene, way.leadsTo) << "gap " << gap << ":" << describe();
        for (const Visit& v : visits)
            if (&v != &visits.front() && v.shownFor >= 0)
                EXPECT_GE(v.shownFor, 1.0 - 1e-6)
                    << "gap " << gap << ": " << v.scene << " was left after " << v.shownFor << " s;"
                    << describe();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, LeavingTouchTest, ::testing::ValuesIn(kWaysOut),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             return std::string(info.param.name);
                         });

class HeldFingerTest : public GameTest {};

TEST_F(HeldFingerTest, AFingerStillDownFromTheLastSceneIsNobodysAndHoldsTheWaysOut) {
    launchToMainMenu();
    leaveFor(&GamePlaySceneMakeUp::scene);
    ASSERT_TRUE(settle("GamePlaySceneMakeUp", 2.0));
    driver.advance(1.5);
    EventDispatcher& events = director.eventDispatcher();
    const Vec2 next{910, 328};
    // One finger presses next and stays down into the grooming.
    events.dispatchTouch(TouchPhase::Began, 1, next);
    driver.step();
    ASSERT_TRUE(settle("GamePlaySceneCleaning", 2.0));
    driver.advance(2.0);
    // A second finger taps next, long after the grooming came: the first is still down.
    events.dispatchTouch(TouchPhase::Began, 2, next);
    events.dispatchTouch(TouchPhase::Ended, 2, next);
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), "GamePlaySceneCleaning")
        << "a way out answered beside a finger from the last scene";
    // The old finger moves over the tools and lifts: nobody hears it.
    events.dispatchTouch(TouchPhase::Moved, 1, {300, 300});
    events.dispatchTouch(TouchPhase::Ended, 1, {300, 300});
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), "GamePlaySceneCleaning");
    // Every finger up: next answers again.
    driver.tap(next);
    EXPECT_TRUE(settle("GamePlaySceneLevel3", 2.0));
}

TEST_F(HeldFingerTest, AWayOutAnswersFromOneSecondAfterTheSceneWasShown) {
    launchToMainMenu();
    leaveFor(&GamePlaySceneMakeUp::scene);
    ASSERT_TRUE(settle("GamePlaySceneMakeUp", 2.0));
    driver.advance(0.9);
    driver.tap({910, 328});
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), "GamePlaySceneMakeUp")
        << "next answered 0.9 s after the make-up was shown";
    driver.tap({910, 328});
    EXPECT_TRUE(settle("GamePlaySceneCleaning", 2.0))
        << "next answers 2 s after the make-up was shown";
}

}  // namespace
}  // namespace game::test
