// Scenarios of the grooming activity on the headless driver with the real pack: the whole play
// from the activity selection to the level-complete popup of level 2, the timings of its
// longer sequences, and the ways a child can get a stage wrong (lifting the finger, rubbing
// beside the target, dragging into the top band, a nail dropped on the wrong hole).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "activities/grooming/game_play_scene_cleaning.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/timeline.h"
#include "engine/core/node.h"
#include "shared/touch_target.h"
#include "tests/game/support/frame_of.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/grooming_play.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {
namespace {

using namespace engine;
using grooming::Clip;

constexpr double kFrame = 1.0 / 30.0;
const std::string kBody = "Char2/centreBone/bodyBone/dirtBone/";

class GroomingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    /// Straight into the activity, as the next button of make-up leads there.
    void enter() {
        leaveFor([] { return GamePlaySceneCleaning::scene(); });
        ASSERT_TRUE(settle("GamePlaySceneCleaning", 1.0));
        services->audio().takeEvents();
    }
    /// Through the main menu's play button and the selection's second button.
    void enterFromSelection() {
        Node* playButton = node("mainMenu/playBtn");
        ASSERT_NE(playButton, nullptr);
        Rect box = playButton->getBoundingBox();
        driver.tap(playButton->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
        ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
        driver.advance(1.0);
        Node* select = node("selection/select2");
        ASSERT_NE(select, nullptr);
        box = select->getBoundingBox();
        driver.tap(select->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
        ASSERT_TRUE(settle("GamePlaySceneCleaning", 1.0));
    }

    GamePlaySceneCleaning* scene() const { return play.scene(); }
    Timeline* timeline(Clip clip) const { return scene()->timelineOf(clip); }
    /// True when `clip` is looping `animation`.
    bool looping(Clip clip, const char* animation) const {
        Timeline* t = timeline(clip);
        return t && t->isPlaying() && t->isLooping() && t->getCurrentAnimationName() == animation;
    }
    Node* hand() const { return node("hintHand"); }
    /// True when the hint hand is shown bobbing over `spot` (it bobs 5 units down and back).
    bool handAt(Vec2 spot) const {
        Vec2 p = hand()->getPosition();
        return hand()->isVisible() && std::abs(p.x - spot.x) < 0.01f && p.y <= spot.y + 0.01f &&
               p.y >= spot.y - 5.01f;
    }
    /// True when `nail` is back on its dish (its hint loop bobs it up to 12 units above).
    bool onDish(const char* nail) const {
        Vec2 p = play.node(std::string("working1/") + nail)->getPosition();
        return std::abs(p.x - 648) < 0.01f && p.y >= 91.99f && p.y <= 104.01f;
    }
    bool gateOpen() const { return flag("touchState"); }

    /// Steps frame by frame until `done` holds; the seconds since `start` (virtual time), or -1.
    double secondsUntil(double start, const std::function<bool()>& done, double limit) {
        for (int i = driver.framesFor(limit); i > 0; --i) {
            driver.step();
            if (done()) return driver.virtualTime() - start;
        }
        return -1.0;
    }
    /// Whether an effect event of `kind` (for `path`, when given) is among the events since
    /// the last call; the events are kept in `seen`.
    bool heard(AudioEvent::Kind kind, const std::string& path = "") {
        for (const AudioEvent& e : services->audio().takeEvents()) seen.push_back(e);
        for (const AudioEvent& e : seen)
            if (e.kind == kind && (path.empty() || e.path == path)) return true;
        return false;
    }
    void forgetSounds() {
        services->audio().takeEvents();
        seen.clear();
    }

    /// The activity up to the pick-up of the soap (steps 0 to 4 done).
    void playToSoap() {
        enter();
        play.intro();
        play.germs();
        forgetSounds();
    }

    GroomingPlay play{*this};
    std::vector<AudioEvent> seen;
};

TEST_F(GroomingTest, FullPlayFromTheSelectionToTheLevelCompletePopupAndOn) {
    enterFromSelection();
    ASSERT_TRUE(playGrooming(*this));
    // The popup is level 2's: its next leads to activity 3.
    EXPECT_TRUE(goOnFromGrooming(*this));
}

TEST_F(GroomingTest, StartStateAndNothingReactsDuringTheIntro) {
    enter();
    double start = driver.virtualTime();
    // What the child sees first: a dirty horse with three germ marks, no germs, no close-up.
    EXPECT_EQ(play.opacity(kBody + "horseDust"), 255);
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(play.node(kBody + "horseJerm" + std::to_string(i))->isVisible());
        EXPECT_FALSE(play.node("jerm" + std::to_string(i))->isVisible());
    }
    EXPECT_FALSE(play.node("working1")->isVisible());
    EXPECT_EQ(play.opacity("working1"), 0);
    EXPECT_FALSE(play.node("bar")->isVisible());
    EXPECT_EQ(play.node("bar")->getLocalZOrder(), 1);
    EXPECT_FALSE(hand()->isVisible());

    // Taps on the magnifier's button while the tools come in do nothing.
    Vec2 button = play.centre("btn1");
    for (double at : {0.5, 2.8}) {
        driver.advance(start + at - driver.virtualTime());
        driver.tap(button);
        EXPECT_FALSE(heard(AudioEvent::Kind::EffectPlay, "sounds/selection.mp3")) << at;
    }
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectPlay, "sounds/tool/startCare.mp3"));
    EXPECT_FALSE(scene()->isStepArmed(0));
    double armed = secondsUntil(
        start, [&] { return scene()->isStepArmed(0); }, 1.0);
    EXPECT_TRUE(inFrameOf(armed, 3.0));
    EXPECT_TRUE(looping(Clip::Scene, "btn1"));
    // Nothing the early taps did survives: the first tap now brings the magnifier.
    play.tapStep("btn1", 2.5, 1);
    EXPECT_TRUE(handAt({645, 175}));
}

TEST_F(GroomingTest, TheChildAndTheHorseTakeTurnsWithTheirIdleAnimations) {
    enter();
    double start = driver.virtualTime();
    struct Turn {
        Clip clip;
        const char* animation;
        double at;  // seconds after the entry fade
    };
    // The child: 1 s, breathing, 3.5 s, ani1, 3.5 s, ani2, 3 s, again. The horse: 1 s,
    // breathing, 3.5 s, ani1, 3 s, again.
    const Turn turns[] = {{Clip::Child, "breathing", 1.0},  {Clip::Horse, "breathing", 1.0},
                          {Clip::Child, "ani1", 4.5},       {Clip::Horse, "ani1", 4.5},
                          {Clip::Child, "ani2", 8.0},       {Clip::Horse, "breathing", 8.5},
                          {Clip::Child, "breathing", 12.0}, {Clip::Horse, "ani1", 12.0}};
    for (const Turn& turn : turns) {
        Timeline* t = timeline(turn.clip);
        double at = driver.virtualTime() - start;
        double started =
            turn.at <= at
                ? at
                : secondsUntil(
                      start,
                      [&] {
                          return t->isPlaying() && t->getCurrentAnimationName() == turn.animation;
                      },
                      turn.at - at + 0.5);
        EXPECT_TRUE(inFrameOf(started, turn.at)) << turn.animation << " at " << turn.at;
        EXPECT_EQ(t->getCurrentAnimationName(), turn.animation) << turn.at;
    }
}

TEST_F(GroomingTest, SoapPressedAndReleasedWithoutMovingGoesStraightBack) {
    playToSoap();
    driver.touchDown(play.centre("btn2"));
    EXPECT_TRUE(scene()->isStepHeld(5));
    EXPECT_TRUE(play.node("soap")->isVisible());
    EXPECT_FALSE(play.node("btn2/item")->isVisible());
    EXPECT_TRUE(handAt({500, 290}));
    EXPECT_EQ(timeline(Clip::Scene)->getCurrentFrame(), 390);

    driver.touchUp(play.centre("btn2"));
    double start = driver.virtualTime() - kFrame;  // the release was dispatched before that frame
    EXPECT_FALSE(scene()->isStepHeld(5));
    EXPECT_TRUE(scene()->isStepArmed(5));
    EXPECT_FALSE(hand()->isVisible());
    EXPECT_FALSE(gateOpen());
    double home = secondsUntil(
        start, [&] { return !play.node("soap")->isVisible(); }, 1.0);
    EXPECT_TRUE(inFrameOf(home, 0.2));
    EXPECT_EQ(play.node("soap")->getPosition(), Vec2(67, 340));
    EXPECT_TRUE(play.node("btn2/item")->isVisible());
    EXPECT_FALSE(gateOpen());
    double open = secondsUntil(
        start, [&] { return gateOpen(); }, 1.0);
    EXPECT_TRUE(inFrameOf(open, 0.4));
    EXPECT_TRUE(looping(Clip::Scene, "btn2"));
    EXPECT_EQ(play.progress(), 0.f);
    EXPECT_FALSE(play.node("bar")->isVisible());
}

TEST_F(GroomingTest, OnlyRubsOnTheTargetCountAndTheStageNeedsTwoHundredFiftyPlusOne) {
    playToSoap();
    driver.touchDown(play.centre("btn2"));
    // Beside the horse nothing counts, and no rubbing sound starts.
    driver.rub({200, 470}, {220, 470}, 30);
    EXPECT_EQ(play.progress(), 0.f);
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 0);
    EXPECT_FALSE(play.node("bar")->isVisible());
    EXPECT_FALSE(heard(AudioEvent::Kind::EffectPlay, "sounds/tool/rub.mp3"));

    Vec2 body = play.centre("dummy");
    driver.rub({body.x - 10, body.y}, {body.x + 10, body.y}, 250);
    EXPECT_TRUE(play.node("bar")->isVisible());
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 250);
    EXPECT_GE(play.progress(), 1.f);
    EXPECT_TRUE(scene()->isStepArmed(5))
        << "250 counted rubs fill the bar but do not finish the stage";
    EXPECT_TRUE(scene()->isStepHeld(5));
    auto* foam = dynamic_cast<ParticleSystem*>(play.node("soapPart"));
    ASSERT_NE(foam, nullptr);
    EXPECT_TRUE(foam->isActive());
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectPlay, "sounds/tool/rub.mp3"));
    int loops = 0;
    for (const AudioEvent& e : seen)
        if (e.kind == AudioEvent::Kind::EffectPlay && e.path == "sounds/tool/rub.mp3" && e.loop)
            ++loops;
    EXPECT_EQ(loops, 1) << "one looping rubbing sound for the whole press";

    // Off the target again: nothing counts, and the rubbing sound plays on.
    forgetSounds();
    driver.rub({200, 470}, {220, 470}, 20);
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 250);
    EXPECT_TRUE(scene()->isStepArmed(5));
    EXPECT_FALSE(heard(AudioEvent::Kind::EffectStopAll));
    EXPECT_FALSE(heard(AudioEvent::Kind::EffectStop));

    // The 251st counted rub finishes it.
    driver.touchMove(body);
    EXPECT_FALSE(scene()->isStepArmed(5));
    EXPECT_FALSE(scene()->isStepHeld(5));
    EXPECT_EQ(play.opacity(kBody + "horseDust"), 0);
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 255);
    EXPECT_EQ(play.progress(), 0.f);
    EXPECT_FALSE(play.node("bar")->isVisible());
    EXPECT_FALSE(foam->isActive());
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectStopAll));
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectPlay, "sounds/completion.mp3"));
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectPlay, "sounds/tool/soap.mp3"));
    driver.touchUp(body);
    double start = driver.virtualTime() - 2 * kFrame;
    double next = secondsUntil(
        start, [&] { return scene()->isStepArmed(6); }, 2.0);
    EXPECT_TRUE(inFrameOf(next, 0.92));
    EXPECT_TRUE(looping(Clip::Scene, "btn3"));
    EXPECT_EQ(play.node("soap")->getPosition(), Vec2(67, 340));
    EXPECT_FALSE(play.node("soap")->isVisible());
}

TEST_F(GroomingTest, TheTopBandGivesTheDragUpAndKeepsTheProgress) {
    playToSoap();
    Vec2 body = play.centre("dummy");
    play.pressAndRub(GroomingPlay::soap, 50);
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 50);

    // Up into the band: the soap goes there, and the next move gives the drag up.
    driver.touchMove({body.x, 600});
    EXPECT_TRUE(scene()->isStepHeld(5));
    EXPECT_EQ(play.node("soap")->getPositionY(), 600.f);
    driver.touchMove(body);
    double start = driver.virtualTime() - kFrame;
    EXPECT_FALSE(scene()->isStepHeld(5));
    EXPECT_TRUE(scene()->isStepArmed(5));
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(hand()->isVisible());
    EXPECT_NEAR(play.progress(), 50 * 0.004, 1e-5);
    EXPECT_TRUE(play.node("bar")->isVisible()) << "the bar keeps showing its fill";
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 50);

    double open = secondsUntil(
        start, [&] { return gateOpen(); }, 1.0);
    EXPECT_TRUE(inFrameOf(open, 0.4));
    EXPECT_EQ(play.node("soap")->getPosition(), Vec2(67, 340));
    EXPECT_FALSE(play.node("soap")->isVisible());
    EXPECT_TRUE(looping(Clip::Scene, "btn2"));
    // The finger is still down, but the soap has gone: moves change nothing.
    driver.rub({body.x - 10, body.y}, {body.x + 10, body.y}, 10);
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 50);
    driver.touchUp(body);

    // Picked up again, the stage counts on from where it was: 200 more, then one.
    play.pressAndRub(GroomingPlay::soap, 200);
    EXPECT_TRUE(scene()->isStepArmed(5));
    EXPECT_EQ(play.opacity(kBody + "horseSoap"), 250);
    driver.touchMove(body);
    EXPECT_FALSE(scene()->isStepArmed(5));
    EXPECT_EQ(play.opacity(kBody + "horseDust"), 0);
    driver.touchUp(body);
}

TEST_F(GroomingTest, TheBrushLeavesDownwardsTheHorseSpitsAndTheTowelWipesTheScreen) {
    playToSoap();
    play.bath();
    play.tapStep("btn5", 2.0, 9);
    play.tapStep("paste", 5.72, 10);
    forgetSounds();
    play.pressAndRub(GroomingPlay::toothBrush, 251);
    double start = driver.virtualTime() - kFrame;
    EXPECT_FALSE(scene()->isStepArmed(10));
    EXPECT_EQ(play.opacity("Char2/centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust"), 0);
    Vec2 mouth = play.centre("teethDummy");
    driver.touchUp(mouth);

    // Off the bottom edge, and it stays shown there; the shelf's brush stays away.
    driver.advance(0.25);
    Node* brush = play.node("toothBrush2");
    EXPECT_EQ(brush->getPosition(), Vec2(377, -290));
    EXPECT_TRUE(brush->isVisible());
    EXPECT_FALSE(play.node("toothBrush1")->isVisible());

    // 1.92 s after the brushing the horse gargles with its looping sound, 2 s later the water
    // is on the screen and the sound stops.
    double jug = secondsUntil(
        start, [&] { return heard(AudioEvent::Kind::EffectPlay, "sounds/tool/jug.mp3"); }, 3.0);
    EXPECT_TRUE(inFrameOf(jug, 1.92));
    EXPECT_EQ(timeline(Clip::Horse)->getCurrentAnimationName(), "jug");
    for (const AudioEvent& e : seen)
        if (e.path == "sounds/tool/jug.mp3") {
            EXPECT_TRUE(e.loop);
        }
    EXPECT_FALSE(play.node("screenWater")->isVisible());
    forgetSounds();
    double splash = secondsUntil(
        start, [&] { return play.node("screenWater")->isVisible(); }, 5.0);
    EXPECT_TRUE(inFrameOf(splash, 3.92));
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectStopAll));
    double towel = secondsUntil(
        start, [&] { return scene()->isStepArmed(11); }, 3.0);
    EXPECT_TRUE(inFrameOf(towel, 5.92));
    EXPECT_TRUE(looping(Clip::Scene, "btn6"));

    // The towel counts only on the water itself and runs no particle.
    Vec2 water = play.centre("screenWater");
    play.pressAndRub(GroomingPlay::towel, 40);
    EXPECT_EQ(play.opacity("screenWater"), 215);
    for (const char* p :
         {"soapPart", "brushPart", "dustPart", "shower/showerPart", "dryer/dryerPart"})
        EXPECT_FALSE(dynamic_cast<ParticleSystem*>(play.node(p))->isActive()) << p;
    // Lifted early it waits hidden at the brush's rest and comes back from there.
    driver.touchUp(water);
    driver.advance(0.5);
    EXPECT_FALSE(play.node("towel")->isVisible());
    EXPECT_EQ(play.node("towel")->getPosition(), Vec2(377, 52));
    EXPECT_TRUE(play.node("btn6/item")->isVisible());
    EXPECT_TRUE(looping(Clip::Scene, "btn6"));
    driver.touchDown(play.centre("btn6"));
    EXPECT_TRUE(play.node("towel")->isVisible());
    EXPECT_EQ(play.node("towel")->getPosition(), Vec2(377, 52));
    driver.rub({water.x - 10, water.y}, {water.x + 10, water.y}, 211);
    EXPECT_FALSE(scene()->isStepArmed(11));
    EXPECT_FALSE(play.node("screenWater")->isVisible());
    EXPECT_EQ(play.opacity("screenWater"), 0);
    driver.touchUp(water);
}

TEST_F(GroomingTest, TheHoofCloseUpFadesInAfterTheEarBeforeTheSpongesHint) {
    playToSoap();
    play.bath();
    play.teethAndTowel();
    play.tapStep("btn7", 4.0, 13);
    // The ear bud has no button: lifted early it goes back shown to its place.
    play.pressAndRub(GroomingPlay::earBud, 10);
    driver.touchUp(play.centre("earDummy"));
    driver.advance(0.5);
    EXPECT_TRUE(play.node("earBud")->isVisible());
    EXPECT_EQ(play.node("earBud")->getPosition(), Vec2(607, 190));
    EXPECT_TRUE(looping(Clip::Scene, "budBlink"));

    play.pressAndRub(GroomingPlay::earBud, 241);
    double start = driver.virtualTime() - kFrame;
    EXPECT_FALSE(scene()->isStepArmed(13));
    Node* hoof = play.node("working1");
    EXPECT_TRUE(hoof->isVisible());
    EXPECT_EQ(hoof->getOpacity(), 0);
    driver.touchUp(play.centre("earDummy"));
    double fading = secondsUntil(
        start, [&] { return hoof->getOpacity() > 0; }, 4.0);
    EXPECT_TRUE(inFrameOf(fading, 2.42 + kFrame));  // the first frame of the fade shows it
    EXPECT_FALSE(scene()->isStepArmed(14));
    double shown = secondsUntil(
        start, [&] { return hoof->getOpacity() == 255; }, 3.0);
    EXPECT_TRUE(inFrameOf(shown, 3.92));
    EXPECT_FALSE(scene()->isStepArmed(14));
    double sponge = secondsUntil(
        start, [&] { return scene()->isStepArmed(14); }, 2.0);
    EXPECT_TRUE(inFrameOf(sponge, 4.42));
    EXPECT_TRUE(looping(Clip::Scene, "btn8"));

    // While the hoof is sponged, the bar and the dust cloud draw over the close-up, and the
    // close-up over the horse and the stable child.
    play.pressAndRub(GroomingPlay::sponge, 20);
    const std::vector<Node*>& order = node("Level2")->getChildren();
    auto drawn = [&](const char* name) {
        return std::find(order.begin(), order.end(), play.node(name)) - order.begin();
    };
    EXPECT_TRUE(play.node("bar")->isVisible());
    EXPECT_GT(drawn("bar"), drawn("working1"));
    EXPECT_GT(drawn("dustPart"), drawn("working1"));
    EXPECT_LT(drawn("Char1"), drawn("working1"));
    EXPECT_LT(drawn("Char2"), drawn("working1"));
    EXPECT_TRUE(dynamic_cast<ParticleSystem*>(play.node("dustPart"))->isActive());
    driver.touchUp(play.centre("dummy"));
}

// The nail remover rests clear of next: a tap on its handle's far end starts the horseshoe
// stage instead of leaving for activity 3. Each nail answers within a fingertip's area around
// its centre, 30 units off it in any direction, not only on its thin picture.
TEST_F(GroomingTest, TheNailRemoversHandleAndEachNailAnswerAcrossAFingertip) {
    playToSoap();
    play.bath();
    play.teethAndTowel();
    play.earAndHoof();
    play.tapStep("btn9", 2.0, 16);
    Node* remover = play.node("working1/nailRemover");
    ASSERT_NE(remover, nullptr);
    Rect box = touchTarget(remover);
    driver.tap({box.maxX() - 2, box.midY()});  // the handle's far end
    driver.advance(justAfter(16.22));
    ASSERT_EQ(sceneName(), "GamePlaySceneCleaning") << "the handle's tap pressed next";
    EXPECT_TRUE(scene()->isStepArmed(17));
    play.tapStep("working1/oldSteel", 5.62, 18);
    play.tapStep("working1/newSteel", 5.62, 19);
    play.tapStep("btn10", 2.0, -1);

    const Vec2 offsets[] = {{30, 0},  {-30, 0}, {0, 30},    {0, -30}, {14, 0},
                            {-14, 0}, {30, 30}, {-30, -30}, {-14, 30}};
    for (int i = 0; i < 9; ++i) {
        std::string n = std::to_string(i + 1);
        Vec2 c = play.centre("working1/nail" + n);
        driver.touchDown({c.x + offsets[i].x, c.y + offsets[i].y});
        EXPECT_TRUE(scene()->isNailHeld(i)) << "nail " << n << " touched " << offsets[i].x << ", "
                                            << offsets[i].y << " off its centre";
        Vec2 hole = play.centre("working1/oldNail" + n);
        driver.touchMove(hole);
        driver.touchUp(hole);
        driver.advance(justAfter(i + 1 < 9 ? 1.5 : 3.5));
    }
    EXPECT_TRUE(scene()->isStepArmed(20)) << "all nine nails are in";
}

TEST_F(GroomingTest, HorseshoeNailsInOrderAndTheTimingsOfTheHoof) {
    playToSoap();
    play.bath();
    play.teethAndTowel();
    play.earAndHoof();
    Vec2 dish(648, 92);

    // The nail remover takes 16.22 s from the tap until the hand points at the old shoe.
    play.tapStep("btn9", 2.0, 16);
    double start = driver.virtualTime();
    driver.tap(play.centre("working1/nailRemover"));
    double pointed = secondsUntil(
        start, [&] { return hand()->isVisible(); }, 17.0);
    EXPECT_TRUE(inFrameOf(pointed, 16.22));
    EXPECT_TRUE(handAt({490, 163}));
    EXPECT_TRUE(scene()->isStepArmed(17));
    play.tapStep("working1/oldSteel", 5.62, 18);
    play.tapStep("working1/newSteel", 5.62, 19);

    // Before the nails' button no nail reacts.
    driver.touchDown(dish);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(scene()->isNailHeld(i)) << i;
    EXPECT_FALSE(hand()->isVisible());
    driver.touchUp(dish);
    play.tapStep("btn10", 2.0, -1);
    EXPECT_TRUE(scene()->isNailArmed(0));
    for (int i = 1; i < 9; ++i) EXPECT_FALSE(scene()->isNailArmed(i)) << i;

    // The first nail dropped on the fifth hole stays where it was dropped until the finger
    // lifts, then goes back to the dish.
    driver.touchDown(dish);
    EXPECT_TRUE(scene()->isNailHeld(0));
    EXPECT_EQ(scene()->getCurrentNail(), 0);
    EXPECT_TRUE(handAt({599, 299}));
    Vec2 wrong = play.centre("working1/oldNail5");
    driver.touchMove(wrong);
    driver.advance(0.5);
    EXPECT_TRUE(scene()->isNailHeld(0));
    EXPECT_EQ(play.node("working1/nail1")->getPosition(), wrong);
    driver.touchUp(wrong);
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(hand()->isVisible());
    driver.advance(0.2);
    EXPECT_TRUE(gateOpen()) << "a nail's way back closes the gate for 0.2 s";
    EXPECT_TRUE(onDish("nail1"));
    EXPECT_TRUE(scene()->isNailArmed(0));
    EXPECT_TRUE(looping(Clip::Hoof, "nail1"));

    play.nail(0);
    play.nail(1);
    // The third nail: another hole does nothing, nor does the top band keep it.
    driver.touchDown(dish);
    EXPECT_TRUE(scene()->isNailHeld(2));
    wrong = play.centre("working1/oldNail9");
    driver.touchMove(wrong);
    EXPECT_TRUE(scene()->isNailArmed(2));
    EXPECT_EQ(play.node("working1/nail3")->getPosition(), wrong);
    driver.touchMove({400, 600});
    driver.touchMove({400, 300});
    EXPECT_FALSE(scene()->isNailHeld(2));
    EXPECT_TRUE(scene()->isNailArmed(2));
    driver.touchUp({400, 300});
    driver.advance(0.2);
    EXPECT_TRUE(gateOpen());
    EXPECT_TRUE(onDish("nail3"));
    EXPECT_TRUE(looping(Clip::Hoof, "nail3"));
    for (int i = 2; i < 8; ++i) play.nail(i);

    // The ninth nail: the hammer's button starts its hint 3.5 s after the nail met its hole.
    EXPECT_TRUE(scene()->isNailArmed(8));
    driver.touchDown(dish);
    start = driver.virtualTime();
    driver.touchMove(play.centre("working1/oldNail9"));
    EXPECT_FALSE(scene()->isNailArmed(8));
    driver.touchUp(play.centre("working1/oldNail9"));
    double hammerButton = secondsUntil(
        start, [&] { return scene()->isStepArmed(20); }, 4.0);
    EXPECT_TRUE(inFrameOf(hammerButton, 3.5));
    EXPECT_TRUE(looping(Clip::Scene, "btn11"));

    // The hammer: its sound loops 11 s and stops with the sparkle; the popup comes 5.22 s
    // later, 16.22 s after the tap.
    play.tapStep("btn11", 2.0, 21);
    forgetSounds();
    start = driver.virtualTime();
    driver.tap(play.centre("working1/hammer"));
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectPlay, "sounds/tool/wrench.mp3"));
    for (const AudioEvent& e : seen)
        if (e.path == "sounds/tool/wrench.mp3") {
            EXPECT_TRUE(e.loop);
        }
    forgetSounds();
    double stopped = secondsUntil(
        start, [&] { return heard(AudioEvent::Kind::EffectStopAll); }, 12.0);
    EXPECT_TRUE(inFrameOf(stopped, 11.0));
    double popup = secondsUntil(
        start, [&] { return play.popup() != nullptr; }, 6.0);
    EXPECT_TRUE(inFrameOf(popup - stopped, 5.22));
    EXPECT_TRUE(inFrameOf(popup, 16.22));
    EXPECT_TRUE(heard(AudioEvent::Kind::EffectPlay, "sounds/star-particles-2.mp3"));
    EXPECT_EQ(play.popup()->getLocalZOrder(), 31);
}

}  // namespace
}  // namespace game::test
