// The scenarios' rule on looping sounds (tests/game/support/loop_watch.h) seen failing where it
// must: a loop carried over a scene change, a loop started on top of itself, a loop left at a
// step's end; and quiet where a loop is stopped in time or allowed to run on.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/services.h"
#include "menus/game_play_scene_selection.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

constexpr const char* kKnife = "sounds/tool/knife.mp3";

class LoopWatchTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }
    EffectId loop(const char* path) {
        return Services::audio().playEffect(path, true, 1.f, 0.f, 1.f);
    }
    /// The failures `run` reports, caught instead of failing this test.
    template <class Run>
    std::vector<std::string> failuresOf(Run run) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            run();
        }
        std::vector<std::string> messages;
        for (int i = 0; i < results.size(); ++i)
            messages.push_back(results.GetTestPartResult(i).message());
        return messages;
    }
    void toTheSelection() {
        leaveFor([] { return GamePlaySceneSelection::scene(); });
        ASSERT_TRUE(settle("GamePlaySceneSelection", 2.0));
    }
};

TEST_F(LoopWatchTest, ALoopCarriedOverASceneChangeFailsNamingItAndTheScenes) {
    EffectId knife = loop(kKnife);
    driver.step();
    std::vector<std::string> failures = failuresOf([this] { toTheSelection(); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(std::string(kKnife) + " (started in MainMenu"), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[0].find("after MainMenu gave way to GamePlaySceneSelection"),
              std::string::npos)
        << failures[0];
    Services::audio().stopEffect(knife);
}

TEST_F(LoopWatchTest, ALoopStoppedBeforeTheSceneChangesOrAllowedToRunOnPasses) {
    EffectId knife = loop(kKnife);
    driver.step();
    Services::audio().stopEffect(knife);
    loops.allow({"sounds/tool/stove.mp3"});
    loop("sounds/tool/stove.mp3");
    EXPECT_EQ(failuresOf([this] { toTheSelection(); }), std::vector<std::string>{});
    EXPECT_EQ(loops.running(kKnife), 0);
    ASSERT_EQ(loops.spans().size(), 2u);
    EXPECT_EQ(loops.spans()[0].scene, "MainMenu");
    EXPECT_FALSE(loops.spans()[0].playing());
}

TEST_F(LoopWatchTest, ALoopStartedOnTopOfItselfFails) {
    loop(kKnife);
    driver.step();
    std::vector<std::string> failures = failuresOf([this] {
        loop(kKnife);
        driver.step();
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(std::string(kKnife) + " started again in MainMenu"),
              std::string::npos)
        << failures[0];
    EXPECT_EQ(loops.running(kKnife), 2);
    Services::audio().stopAllEffects();
    EXPECT_EQ(loops.running(), 0);
}

TEST_F(LoopWatchTest, ALoopLeftAtAStepsEndFailsUnlessItIsAllowed) {
    loop(kKnife);
    std::vector<std::string> failures =
        failuresOf([this] { loops.checkNoneLeft("when the cut is over"); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("still plays when the cut is over"), std::string::npos)
        << failures[0];
    // One-shot sounds are not loops; an allowed loop may run to the scenario's end.
    Services::audio().playEffect("sounds/selection.mp3", false, 1.f, 0.f, 1.f);
    loops.allow({kKnife});
    EXPECT_EQ(failuresOf([this] { loops.checkNoneLeft("at the scenario's end"); }),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace game::test
