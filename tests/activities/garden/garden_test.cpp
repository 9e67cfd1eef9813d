// Scenarios of activity 3 on the headless driver with the real pack: the whole play from the
// activity selection to the level-complete popup, and the places where a child does things
// out of turn: pressing early, lifting the finger early, dragging into the top band, picking
// the wrong flower.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "activities/garden/game_play_scene_level3.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/menu.h"
#include "menus/level_up.h"
#include "shared/touch_target.h"
#include "tests/game/support/frame_of.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/garden_play.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {
namespace {

using namespace engine;
using namespace garden_play;

constexpr double kFrame = 1.0 / 30.0;
constexpr const char* kSelection = "sounds/selection.mp3";

bool contains(const std::vector<std::string>& sounds, const std::string& path) {
    return std::find(sounds.begin(), sounds.end(), path) != sounds.end();
}

class GardenTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    /// Straight into the activity, settled, with the sounds so far taken.
    void enter() {
        leaveFor(&GamePlaySceneLevel3::scene);
        ASSERT_TRUE(settle("GamePlaySceneLevel3", 1.0));
        soundsStarted();
    }

    Node* scene(const std::string& path) { return sceneNode(*this, path); }

    /// A finger going down / up at `p`, delivered now, without running a frame.
    void press(Vec2 p) { director.eventDispatcher().dispatchTouch(TouchPhase::Began, 7, p); }
    void release(Vec2 p) { director.eventDispatcher().dispatchTouch(TouchPhase::Ended, 7, p); }
    void move(Vec2 p) { director.eventDispatcher().dispatchTouch(TouchPhase::Moved, 7, p); }
    /// Presses the centre of `path` and lifts the finger at once; true when the activity
    /// answered with its selection sound. A node passing outside the play area (a tool on its
    /// way out past the top row) is not pressed.
    bool poke(const std::string& path) {
        soundsStarted();
        Vec2 p = centreOf(scene(path));
        if (!Rect(0, 0, 860, 544).containsPoint(p)) return false;
        press(p);
        bool answered = contains(soundsStarted(), kSelection);
        release(p);
        return answered;
    }
    /// Runs frames and pokes `path` after each, until the activity answers: the seconds run,
    /// or -1 when it does not answer within `limit`. The answering poke is a real press.
    double secondsUntilAnswered(const std::string& path, double limit) {
        for (int f = 1; f <= driver.framesFor(limit); ++f) {
            driver.step();
            if (poke(path)) return f * kFrame;
        }
        return -1;
    }
    /// Runs frames until `done` holds: the seconds run, or -1 after `limit`.
    double secondsUntil(const std::function<bool()>& done, double limit) {
        for (int f = 1; f <= driver.framesFor(limit); ++f) {
            driver.step();
            if (done()) return f * kFrame;
        }
        return -1;
    }

    void toPencils() {
        driver.advance(kIntroSeconds);
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(holdPlayButton(*this, k));
    }
    void toGarden() {
        toPencils();
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(rubPencil(*this, i));
    }
    bool gateOpen() const { return flag("touchState"); }
    /// True when an effect stop-all was recorded since the last call.
    bool effectsStopped() {
        std::vector<AudioEvent> events = services->audio().takeEvents();
        return std::any_of(events.begin(), events.end(), [](const AudioEvent& e) {
            return e.kind == AudioEvent::Kind::EffectStopAll;
        });
    }
};

void expectAt(const Node* n, Vec2 p) {
    EXPECT_NEAR(n->getPositionX(), p.x, 0.01f) << n->getName();
    EXPECT_NEAR(n->getPositionY(), p.y, 0.01f) << n->getName();
}

TEST_F(GardenTest, FullPlayFromTheSelectionToTheLevelCompletePopup) {
    Node* play = node("mainMenu/playBtn");
    ASSERT_NE(play, nullptr);
    driver.tap(centreOf(play));
    ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
    driver.advance(1.0);
    driver.tap(centreOf(node("selection/select3")));
    ASSERT_TRUE(settle("GamePlaySceneLevel3", 1.0));

    ASSERT_TRUE(playLevel3(*this));

    // Every colour of the book is in and every flower stands in the vase.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(scene("book/color" + std::to_string(i))->getOpacity(), 255) << i;
    Rect vase = scene("dummyFlower")->getBoundingBox();
    for (int i = 1; i <= 4; ++i) {
        Node* flower = scene("flr" + std::to_string(i));
        EXPECT_TRUE(vase.containsPoint(flower->getPosition())) << "flower " << i;
        EXPECT_TRUE(flower->isVisible());
    }
    // The popup of level 3 with the top row gone; its next leads to the kitchen.
    EXPECT_EQ(popup(*this)->getLocalZOrder(), 31);
    for (const char* b : {"homeButton", "nextButton", "moreGamesButton", "cameraButton"})
        EXPECT_EQ(node(b)->getScale(), 0.f) << b;
    EXPECT_TRUE(goOnFromLevel3(*this));
}

TEST_F(GardenTest, IntroLeavesTheButtonsDeadForThreeSecondsAndOnlyTheArmedOneAnswers) {
    enter();
    EXPECT_TRUE(scene("charPlay1")->isVisible());
    EXPECT_FALSE(scene("charPlay2")->isVisible());
    EXPECT_FALSE(scene("charPlay3")->isVisible());
    EXPECT_FALSE(scene("bar")->isVisible());
    EXPECT_EQ(fill(*this), 0.f);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(scene("book/color" + std::to_string(i))->getOpacity(), 0) << i;
    for (int i = 1; i <= 4; ++i) {
        Node* handle = scene("dummyFlr" + std::to_string(i));
        EXPECT_FALSE(handle->isVisible());
        EXPECT_EQ(handle->getScale(), 0.f);
    }

    // Every button is pressed once a frame: the first answers 3.0 s after the entry fade,
    // the later ones never, and the start voice comes first.
    std::vector<std::string> heard;
    double firstAnswer = -1;
    for (int f = 1; f <= driver.framesFor(4.0) && firstAnswer < 0; ++f) {
        driver.step();
        for (const std::string& sound : soundsStarted()) heard.push_back(sound);
        for (const char* later : {"btns/btn2", "btns/btn3", "btns/btn4"})
            EXPECT_FALSE(poke(later)) << later;
        if (poke("btns/btn1")) firstAnswer = f * kFrame;
        if (f == driver.framesFor(1.0)) {
            EXPECT_TRUE(contains(heard, "sounds/level3/speaking/start.mp3"));
        }
    }
    EXPECT_TRUE(inFrameOf(firstAnswer, 3.0));
    EXPECT_TRUE(scene("bar")->isVisible());
}

TEST_F(GardenTest, FirstButtonReleasedAfterFourSecondsKeepsItsFillAndTheNextPressFinishesInSix) {
    enter();
    driver.advance(kIntroSeconds);
    Vec2 button = centreOf(scene("btns/btn1"));
    press(button);
    EXPECT_TRUE(scene("bar")->isVisible());
    std::vector<std::string> sounds = soundsStarted();
    EXPECT_TRUE(contains(sounds, "sounds/level3/speaking/1.mp3"));
    driver.advance(4.0);
    release(button);
    EXPECT_NEAR(fill(*this), 0.4f, 0.004f);

    // The fill stays where it was, the bar stays shown and the button's hint comes back.
    float before = scene("btns/btn1")->getScale();
    driver.advance(0.25);
    EXPECT_NEAR(fill(*this), 0.4f, 0.004f);
    EXPECT_TRUE(scene("bar")->isVisible());
    EXPECT_NE(scene("btns/btn1")->getScale(), before);

    press(centreOf(scene("btns/btn1")));
    EXPECT_TRUE(inFrameOf(secondsUntil([&] { return !scene("bar")->isVisible(); }, 8.0), 6.0));
    EXPECT_EQ(fill(*this), 0.f);
    sounds = soundsStarted();
    EXPECT_TRUE(contains(sounds, "sounds/completion.mp3"));
    EXPECT_TRUE(contains(sounds, "sounds/expressions/3.mp3"));
    // The second player comes on with the next button.
    EXPECT_TRUE(inFrameOf(secondsUntilAnswered("btns/btn2", 4.0), 2.7));
    EXPECT_TRUE(scene("charPlay2")->isVisible());
}

TEST_F(GardenTest, EachButtonFillsInItsTimeAndArmsTheNextOne) {
    enter();
    // Button k's press is answered this long after the previous one's bar was full.
    const double armedAfter[] = {3.0, 2.7, 2.7, 2.7};
    const char* voices[] = {"sounds/level3/speaking/1.mp3", "sounds/level3/speaking/2.mp3",
                            "sounds/level3/speaking/3.mp3",
                            "sounds/level3/speaking/when-cycling.mp3"};
    for (int k = 0; k < 4; ++k) {
        const std::string button = "btns/btn" + std::to_string(k + 1);
        EXPECT_TRUE(inFrameOf(secondsUntilAnswered(button, 5.0), armedAfter[k])) << button;
        // That poke pressed and lifted at once; now hold it until the bar is full.
        press(centreOf(scene(button)));
        EXPECT_TRUE(contains(soundsStarted(), voices[k])) << button;
        EXPECT_TRUE(inFrameOf(secondsUntil([&] { return !scene("bar")->isVisible(); }, 25.0),
                              kFillSeconds[k]))
            << button;
        release(centreOf(scene(button)));
    }
    // The panel goes and the first pencil answers 3.5 s after the fourth bar.
    EXPECT_TRUE(inFrameOf(secondsUntilAnswered("pencil1", 5.0), 3.5));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(scene("btns/btn" + std::to_string(k))->getScale(), 0.f);
}

TEST_F(GardenTest, PencilLiftedEarlyGoesHomeAndKeepsWhatItPainted) {
    enter();
    toPencils();
    Node* pencil = scene("pencil1");
    Node* colour = scene("book/color1");
    const Vec2 rest{64.94f, 403.12f};
    const Vec2 spot = centreOf(scene("dummyColor1"));

    driver.touchDown(centreOf(pencil));
    EXPECT_TRUE(node("hintHand")->isVisible());
    driver.rub(spot, spot + Vec2(6, 0), 100);
    EXPECT_EQ(colour->getOpacity(), 100);
    EXPECT_NEAR(fill(*this), 0.4f, 0.001f);
    driver.touchUp(spot);
    EXPECT_FALSE(gateOpen());
    driver.advance(0.4);
    EXPECT_TRUE(gateOpen());
    expectAt(pencil, rest);
    EXPECT_EQ(colour->getOpacity(), 100);
    EXPECT_NEAR(fill(*this), 0.4f, 0.001f);
    EXPECT_TRUE(scene("bar")->isVisible());
    // It pulses again, waiting for the finger.
    float scale = pencil->getScale();
    driver.advance(0.5);
    EXPECT_NE(pencil->getScale(), scale);

    // Picked again, it goes on from there: 250 rubs in all fill the bar, the next paints.
    driver.touchDown(centreOf(pencil));
    driver.rub(spot, spot + Vec2(6, 0), 150);
    EXPECT_EQ(colour->getOpacity(), 250);
    EXPECT_TRUE(scene("bar")->isVisible());
    soundsStarted();
    driver.touchMove(spot);
    EXPECT_EQ(colour->getOpacity(), 255);
    EXPECT_FALSE(scene("bar")->isVisible());
    EXPECT_EQ(fill(*this), 0.f);
    EXPECT_TRUE(contains(soundsStarted(), "sounds/completion.mp3"));
    // More rubbing with the finished pencil counts nothing.
    driver.rub(spot, spot + Vec2(6, 0), 10);
    EXPECT_FALSE(scene("bar")->isVisible());
    driver.touchUp(spot);
    EXPECT_TRUE(gateOpen());
    EXPECT_GT(secondsUntilAnswered("pencil2", 3.0), 0);
}

// The pencils stand 68 apart, closer than their 72-unit touch areas are tall: a touch belongs
// to the pencil whose centre is nearest, so the edge of the armed pencil's area that lies nearer
// the next pencil picks nothing.
TEST_F(GardenTest, APencilIsPickedOnlyWhereItsCentreIsTheNearest) {
    enter();
    toPencils();
    Node* pencil = scene("pencil1");
    auto picks = [&](Vec2 p) {
        soundsStarted();
        press(p);
        const std::vector<std::string> sounds = soundsStarted();
        release(p);
        driver.advance(0.5);  // a pencil let go flies home
        return std::find(sounds.begin(), sounds.end(), "sounds/selection.mp3") != sounds.end();
    };
    // Pencil 1 rests at y 403.12, pencil 2 at 335.02: halfway is 369.07, and pencil 1's area
    // reaches down to 367.12.
    ASSERT_TRUE(touchTarget(pencil).containsPoint({64.94f, 368.f}));
    EXPECT_FALSE(picks({64.94f, 368.f})) << "a touch nearer pencil 2 took pencil 1";
    EXPECT_TRUE(picks({64.94f, 371.f})) << "a touch nearer pencil 1 did not take it";
}

TEST_F(GardenTest, PencilDraggedIntoTheTopBandFliesHomeWithTheGateShutForAMoment) {
    enter();
    toPencils();
    Node* pencil = scene("pencil1");
    press(centreOf(pencil));
    move({300, 560});
    expectAt(pencil, {300, 560});  // it was below the band before this move
    EXPECT_TRUE(gateOpen());
    driver.step();
    move({320, 580});
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(node("hintHand")->isVisible());
    // Given up: further moves do not take it along, and lifting the finger changes nothing.
    move({300, 300});
    EXPECT_NE(pencil->getPosition(), Vec2(300, 300));
    release({300, 300});
    EXPECT_TRUE(inFrameOf(secondsUntil([&] { return gateOpen(); }, 1.0), 0.4));
    expectAt(pencil, {64.94f, 403.12f});
    EXPECT_EQ(scene("book/color1")->getOpacity(), 0);
    EXPECT_TRUE(poke("pencil1"));
}

TEST_F(GardenTest, GardenTapsArmEachOtherInTheirTimesAndTheFlowersComeLast) {
    enter();
    toGarden();
    // No flower can be picked while the garden is worked: their handles have scale 0.
    EXPECT_FALSE(poke("dummyFlr1"));

    const char* steps[] = {"digger", "digger", "seed", "seed", "shower", "shower"};
    const double armedAfter[] = {4.93333, 6.5, 4.333, 5.333, 4.333};
    ASSERT_TRUE(poke(steps[0]));
    for (int s = 1; s < 6; ++s) {
        // Not armed again while it works.
        EXPECT_FALSE(poke(steps[s - 1])) << steps[s - 1];
        EXPECT_TRUE(inFrameOf(secondsUntilAnswered(steps[s], 15.0), armedAfter[s - 1])) << steps[s];
    }
    // The second watering: the clock ticks for 7.6666 s and is quiet before the flowers come.
    soundsStarted();
    EXPECT_TRUE(inFrameOf(
        secondsUntil([&] { return contains(soundsStarted(), "sounds/tool/clock_timer.mp3"); }, 6.0),
        3.333 + 1.0));
    effectsStopped();
    EXPECT_FALSE(poke("dummyFlr1"));
    EXPECT_TRUE(inFrameOf(secondsUntil([&] { return effectsStopped(); }, 9.0), 7.6666));
    EXPECT_TRUE(inFrameOf(secondsUntilAnswered("dummyFlr1", 3.0), 2.0));
}

TEST_F(GardenTest, FlowersGoInTheirOrderAndTheFourthOpensThePopup) {
    enter();
    toGarden();
    for (int s = 0; s < 6; ++s) ASSERT_TRUE(tapGarden(*this, s));

    // The second flower before the first: nothing.
    Node* second = scene("flr2");
    Vec2 home2 = second->getPosition();
    driver.touchDown(centreOf(scene("dummyFlr2")));
    driver.touchMove(centreOf(scene("dummyFlower")));
    driver.touchUp(centreOf(scene("dummyFlower")));
    EXPECT_EQ(second->getPosition(), home2);
    EXPECT_TRUE(gateOpen());

    // The first, dropped beside the vase, goes home; dragged into the top band, too.
    Node* first = scene("flr1");
    const Vec2 home1 = first->getPosition();
    driver.touchDown(centreOf(scene("dummyFlr1")));
    EXPECT_TRUE(node("hintHand")->isVisible());
    driver.touchMove({200, 400});
    EXPECT_EQ(first->getPosition(), Vec2(200, 400));
    driver.touchUp({200, 400});
    EXPECT_FALSE(gateOpen());
    driver.advance(0.4);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(first->getPosition(), home1);

    driver.touchDown(centreOf(scene("dummyFlr1")));
    driver.touchMove({200, 560});
    driver.touchMove({200, 580});
    EXPECT_FALSE(gateOpen());
    driver.touchUp({200, 580});
    driver.advance(0.4);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(first->getPosition(), home1);

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(dropFlower(*this, i));
        // The next flower answers (a pick-up and a drop at home) a second after it was dropped
        // on the move into the vase, counted here from the end of the lift, two frames later.
        EXPECT_TRUE(inFrameOf(secondsUntilAnswered("dummyFlr" + std::to_string(i + 2), 3.0),
                              1.0 - 2 * kFrame))
            << i;
        driver.advance(0.4 + kSpare);
        EXPECT_TRUE(scene("dummyFlower")
                        ->getBoundingBox()
                        .containsPoint(scene("flr" + std::to_string(i + 1))->getPosition()))
            << "flower " << i + 1 << " in the vase";
    }
    // The fourth in the vase: the popup 3.2 s later.
    const Vec2 vase = centreOf(scene("dummyFlower"));
    press(centreOf(scene("dummyFlr4")));
    move(vase);
    release(vase);
    EXPECT_TRUE(inFrameOf(secondsUntil([&] { return popup(*this) != nullptr; }, 5.0), 3.2));
    EXPECT_TRUE(contains(soundsStarted(), "sounds/star-particles-2.mp3"));
}

}  // namespace
}  // namespace game::test
