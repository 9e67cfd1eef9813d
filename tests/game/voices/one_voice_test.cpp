// Scenarios of the game's one voice: lines of a sequence follow one another whole, a new
// instruction stops the line still speaking, each line fits what the child can do then, and
// a whole play never has two lines speaking at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/node.h"
#include "engine/services/launch_options.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/makeup_play.h"
#include "tests/game/support/plays/plays.h"
#include "tests/game/support/rounds/whole_game.h"
#include "tests/game/support/voice_lines.h"

namespace game::test {
namespace {

using namespace engine;

class OneVoiceTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
        driver.advance(3.0);  // the main menu's welcome is over
    }
    /// Straight into an activity, its intro not begun yet.
    void enter(const std::function<Scene*()>& make, const std::string& name) {
        leaveFor(make);
        ASSERT_TRUE(settle(name, 1.0));
    }
    Vec2 centre(const std::string& path) {
        Vec2 p;
        EXPECT_TRUE(nodeCentre(*this, path, p)) << path;
        return p;
    }
};

struct IntroCase {
    const char* name;
    std::function<Scene*()> make;
    double seconds;  // until the intro's lines are over
    std::vector<std::string> lines;
};

void PrintTo(const IntroCase& c, std::ostream* os) {
    *os << c.name;
}

class IntroVoiceTest : public OneVoiceTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(IntroVoiceTest, TheIntrosLinesFollowOneAnotherWhole) {
    const IntroCase& c = GetParam();
    VoiceWatch watch(*this);
    enter(c.make, c.name);
    driver.advance(c.seconds);
    EXPECT_EQ(watch.sounds(), c.lines);
    EXPECT_EQ(watch.overlaps(), "");
    EXPECT_EQ(watch.cuts(), "");
}

INSTANTIATE_TEST_SUITE_P(Activities, IntroVoiceTest,
                         ::testing::Values(IntroCase{"GamePlaySceneMakeUp",
                                                     &GamePlaySceneMakeUp::scene,
                                                     3.0,
                                                     {"sounds/makeUp/speaking/start.mp3",
                                                      "sounds/makeUp/speaking/comb.mp3"}},
                                           IntroCase{"GamePlaySceneCleaning",
                                                     &GamePlaySceneCleaning::scene,
                                                     4.0,
                                                     {"sounds/tool/startCare.mp3"}},
                                           IntroCase{"GamePlaySceneLevel3",
                                                     &GamePlaySceneLevel3::scene,
                                                     4.0,
                                                     {"sounds/level3/speaking/start.mp3"}},
                                           IntroCase{"GamePlaySceneCake",
                                                     &GamePlaySceneCake::scene,
                                                     4.5,
                                                     {"sounds/level4/speaking/start.mp3",
                                                      "sounds/level4/speaking/cake.mp3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneVoiceTest, AHeldPlayButtonSaysItsLineThenHoldItThenCheers) {
    enter(&GamePlaySceneLevel3::scene, "GamePlaySceneLevel3");
    driver.advance(3.8);  // the greeting is over, the first button reacts
    VoiceWatch watch(*this);
    const Vec2 button = centre("scene/btns/btn1");
    driver.touchDown(button);
    driver.advance(2.5);
    EXPECT_EQ(watch.sounds(), std::vector<std::string>{"sounds/level3/speaking/1.mp3"});
    driver.advance(1.0);
    EXPECT_EQ(watch.last(), "sounds/party/speaking/hold-it.mp3");
    driver.advance(7.0);  // the bar is full after 10 s
    driver.touchUp(button);
    EXPECT_EQ(watch.last(), "sounds/expressions/3.mp3");
    EXPECT_EQ(watch.overlaps(), "");
    EXPECT_EQ(watch.cuts(), "");
}

// In German, whose greeting of the play buttons is still speaking when the first button reacts.
class OneVoiceInGermanTest : public OneVoiceTest {
  protected:
    void SetUp() override {
        LaunchOptions options;
        options.language = "de";
        setLaunchOptions(options);
        OneVoiceTest::SetUp();
    }
    void TearDown() override {
        setLaunchOptions({});
        OneVoiceTest::TearDown();
    }
};

TEST_F(OneVoiceInGermanTest, ANewInstructionStopsTheLineStillSpeaking) {
    enter(&GamePlaySceneLevel3::scene, "GamePlaySceneLevel3");
    VoiceWatch watch(*this);
    // The first button reacts at 3.0 s, while the greeting (from 0.5 s) is still speaking.
    driver.advance(3.1);
    ASSERT_EQ(watch.sounds(), std::vector<std::string>{"sounds/level3/speaking/start.mp3"});
    ASSERT_GT(watch.lines()[0].end, 3.2);
    driver.touchDown(centre("scene/btns/btn1"));
    driver.advance(0.5);
    EXPECT_EQ(watch.sounds(), (std::vector<std::string>{"sounds/level3/speaking/start.mp3",
                                                        "sounds/level3/speaking/1.mp3"}));
    EXPECT_NE(watch.cuts().find("sounds/level3/speaking/start.mp3"), std::string::npos)
        << watch.cuts();
    EXPECT_EQ(watch.overlaps(), "");
}

TEST_F(OneVoiceTest, TheOpenBookAsksForAColourNotForTheComb) {
    using namespace makeup;
    enter(&GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp");
    driver.advance(1.1);
    rubHead(*this, "comb", kMovesToFinish);
    driver.advance(1.4);
    rubHead(*this, "shower", kMovesToFinish);
    driver.advance(1.4);
    driver.touchDown(makeup::centreOf(*this, "scissor"));
    driver.touchMove(kHeadA);
    driver.touchUp(kHeadA);
    driver.advance(5.3);
    VoiceWatch watch(*this);
    driver.advance(1.5);  // the book's line is over
    driver.tap(makeup::centreOf(*this, "bookBtn"));
    driver.advance(0.5);
    EXPECT_EQ(watch.sounds(), std::vector<std::string>{"sounds/makeUp/speaking/page.mp3"});
    // The pages react now: the line is true.
    driver.tap(makeup::centreOf(*this, "book/page1"));
    EXPECT_TRUE(sceneNode(*this, "book/tick1")->isVisible());
    EXPECT_EQ(watch.overlaps(), "");
}

TEST_F(OneVoiceTest, AWholePlayNeverHasTwoLinesSpeakingAtOnce) {
    VoiceWatch watch(*this);
    ASSERT_TRUE(playWholeGame(*this));
    EXPECT_GT(watch.lines().size(), 40u);
    EXPECT_EQ(watch.overlaps(), "");
}

}  // namespace
}  // namespace game::test
