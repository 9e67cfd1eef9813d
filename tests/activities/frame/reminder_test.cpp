// A child who is stuck hears what to do again: while a step waits for her and nothing happens
// for 10 s, the step's instruction is said again with the hint hand at its tool, then every
// 20 s, three times at most; never over another voice line. Each activity's first step is
// looked at; the make-up's comb in detail.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/sprite.h"
#include "engine/headless/recording_audio.h"
#include "shared/touch_target.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

constexpr const char* kComb = "sounds/makeUp/speaking/comb.mp3";
constexpr double kFrame = 1.0 / 30;

class ReminderTest : public GameTest {
  protected:
    /// Enters `make`'s scene and steps until `instruction` is first said; returns that time.
    double enterUntilSaid(const std::function<Scene*()>& make, const char* className,
                          const char* instruction) {
        launchToMainMenu();
        leaveFor(make);
        EXPECT_TRUE(settle(className, 2.0));
        soundsStarted();
        for (int i = 0; i < driver.framesFor(15.0); ++i) {
            driver.step();
            if (said(instruction)) return director.getTotalTime();
        }
        ADD_FAILURE() << instruction << " is never said";
        return -1;
    }
    /// True when `path` started since the last look.
    bool said(const std::string& path) {
        bool found = false;
        for (const std::string& s : soundsStarted()) found = found || s == path;
        return found;
    }
    /// Game times (relative to `from`) at which `path` is said within the next `seconds`.
    std::vector<double> timesSaid(const std::string& path, double from, double seconds) {
        std::vector<double> times;
        for (int i = 0; i < driver.framesFor(seconds); ++i) {
            driver.step();
            if (said(path)) times.push_back(director.getTotalTime() - from);
        }
        return times;
    }
    Node* hintHand() { return node("hintHand"); }
};

TEST_F(ReminderTest, TheCombIsNamedAgainAfter10sThenEvery20sThreeTimesAtMost) {
    const double armed = enterUntilSaid(&GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp", kComb);
    ASSERT_GE(armed, 0);
    ASSERT_FALSE(hintHand()->isVisible());
    const std::vector<double> times = timesSaid(kComb, armed, 90.0);
    ASSERT_EQ(times.size(), 3u) << "three reminders in 90 s of nothing";
    EXPECT_NEAR(times[0], 10.0, kFrame + 1e-6);
    EXPECT_NEAR(times[1], 30.0, kFrame + 1e-6);
    EXPECT_NEAR(times[2], 50.0, kFrame + 1e-6);
    // The hand points at the comb.
    ASSERT_TRUE(hintHand()->isVisible());
    Node* comb = node("makeUp/comb");
    ASSERT_NE(comb, nullptr);
    // The hand's picture points down: its fingertip is 44 units below where it stands.
    const Vec2 fingertip =
        hintHand()->getParent()->convertToWorldSpace(hintHand()->getPosition()) - Vec2(0, 44);
    EXPECT_TRUE(touchTarget(comb).containsPoint(fingertip))
        << "the hand does not point at the comb";
}

TEST_F(ReminderTest, ATouchStartsTheQuietTimeAgain) {
    const double armed = enterUntilSaid(&GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp", kComb);
    ASSERT_GE(armed, 0);
    driver.advance(8.0);
    const double touched = director.getTotalTime();
    driver.tap({600, 100});  // nothing there
    const std::vector<double> times = timesSaid(kComb, touched, 12.0);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 10.0, 3 * kFrame) << "10 s after the touch, not after the arming";
}

TEST_F(ReminderTest, AReminderWaitsWhileAnotherLineSpeaks) {
    const double armed = enterUntilSaid(&GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp", kComb);
    ASSERT_GE(armed, 0);
    auto* frame = dynamic_cast<ActivityFrame*>(mainLayer());
    driver.advance(9.5 - (director.getTotalTime() - armed));
    frame->playVoice("sounds/makeUp/speaking/shower.mp3");
    ASSERT_TRUE(services->audio().isVoiceSpeaking());
    soundsStarted();
    double over = -1, reminded = -1;
    for (int i = 0; i < driver.framesFor(10.0) && reminded < 0; ++i) {
        const bool speaking = services->audio().isVoiceSpeaking();
        driver.step();
        if (said(kComb)) {
            reminded = director.getTotalTime() - armed;
            EXPECT_FALSE(speaking) << "the reminder spoke over the line";
        }
        if (!speaking && over < 0) over = director.getTotalTime() - armed;
    }
    ASSERT_GT(over, 10.0) << "the line must still speak when the reminder is due";
    ASSERT_GT(reminded, 0) << "no reminder after the line";
    EXPECT_LE(reminded - over, kFrame + 1e-6) << "the reminder comes as soon as the line is over";
}

TEST_F(ReminderTest, NoReminderWhileTheToolIsHeld) {
    const double armed = enterUntilSaid(&GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp", kComb);
    ASSERT_GE(armed, 0);
    Node* comb = node("makeUp/comb");
    const Rect area = touchTarget(comb);
    driver.touchDown({area.midX(), area.midY()});
    EXPECT_TRUE(timesSaid(kComb, armed, 15.0).empty())
        << "a reminder while the comb is in the hand";
    driver.touchUp({area.midX(), area.midY()});
}

struct FirstStep {
    const char* name;
    std::function<Scene*()> scene;
    const char* className;
    const char* instruction;
};

void PrintTo(const FirstStep& f, std::ostream* os) {
    *os << f.name;
}

class FirstStepReminderTest : public ReminderTest,
                              public ::testing::WithParamInterface<FirstStep> {};

TEST_P(FirstStepReminderTest, TheFirstInstructionComesAgainAfter10sWithTheHand) {
    const FirstStep& f = GetParam();
    const double armed = enterUntilSaid(f.scene, f.className, f.instruction);
    ASSERT_GE(armed, 0);
    const std::vector<double> times = timesSaid(f.instruction, armed, 11.0);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 10.0, kFrame + 1e-6);
    EXPECT_TRUE(hintHand()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Activities, FirstStepReminderTest,
    ::testing::Values(FirstStep{"Kitchen", &GamePlaySceneCake::scene, "GamePlaySceneCake",
                                "sounds/level4/speaking/cake.mp3"},
                      FirstStep{"MakeUp", &GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp",
                                kComb}),
    [](const ::testing::TestParamInfo<FirstStep>& info) { return std::string(info.param.name); });

// Steps with no instruction of their own (the grooming's magnifier button, activity 3's first
// play button) get the hand alone: at the tool 10 s after the step was armed, and no line.
struct SilentStep {
    const char* name;
    std::function<Scene*()> scene;
    const char* className;
    std::function<bool(Node*)> armed;  ///< the step waits (asked of the main layer)
    const char* tool;                  ///< below the main layer
    bool handShownByIntro;             ///< the intro itself shows the hand at the tool
};

void PrintTo(const SilentStep& s, std::ostream* os) {
    *os << s.name;
}

class SilentStepReminderTest : public ReminderTest,
                               public ::testing::WithParamInterface<SilentStep> {};

TEST_P(SilentStepReminderTest, TheHandAloneComesToTheToolAfter10s) {
    const SilentStep& s = GetParam();
    launchToMainMenu();
    leaveFor(s.scene);
    ASSERT_TRUE(settle(s.className, 2.0));
    int frames = 0;
    while (!s.armed(mainLayer()) && frames++ < driver.framesFor(10.0)) driver.step();
    ASSERT_TRUE(s.armed(mainLayer())) << "the first step is never armed";
    driver.advance(9.9);
    EXPECT_EQ(hintHand()->isVisible(), s.handShownByIntro) << "9.9 s after the step was armed";
    soundsStarted();
    driver.advance(0.2);
    ASSERT_TRUE(hintHand()->isVisible());
    EXPECT_TRUE(
        touchTarget(node(s.tool))
            .containsPoint(hintHand()->getParent()->convertToWorldSpace(hintHand()->getPosition()) -
                           Vec2(0, 44)))
        << "the hand does not point at " << s.tool;
    for (const std::string& sound : soundsStarted())
        ADD_FAILURE() << "a step without a line said " << sound;
}

INSTANTIATE_TEST_SUITE_P(
    Activities, SilentStepReminderTest,
    ::testing::Values(
        SilentStep{"Grooming", &GamePlaySceneCleaning::scene, "GamePlaySceneCleaning",
                   [](Node* l) { return dynamic_cast<GamePlaySceneCleaning*>(l)->isStepArmed(0); },
                   "Level2/btn1", false},
        SilentStep{"Level3", &GamePlaySceneLevel3::scene, "GamePlaySceneLevel3",
                   [](Node* l) { return dynamic_cast<GamePlaySceneLevel3*>(l)->isPlayArmed(0); },
                   "scene/btns/btn1", false}),
    [](const ::testing::TestParamInfo<SilentStep>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
