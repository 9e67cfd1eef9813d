/*
 * Runs short scripts through ScriptRunner against a live scene and checks what comes out: the
 * touches the scene hears, the frames spent, the dumped lines, the error text and the return code.
 * A listener on the layer writes each touch phase as a word and its x, so an expected list reads
 * as the order of events. Hooks stand in for the host's ads and for the end of the app. A run
 * returns 0 when it completes or the app ends, and 2 at a bad line.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "engine/core/action_instant.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "player/runner/script_runner.h"
#include "tests/support/engine_test.h"

namespace salon {
namespace {

class ScriptRunnerTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            touches.push_back("began " + std::to_string(int(t->getLocation().x)));
            // Claims the touch, so that its moves and its end come to this listener too.
            return true;
        };
        l->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            touches.push_back("moved " + std::to_string(int(t->getLocation().x)));
        };
        l->onTouchEnded = [this](engine::Touch*, engine::Event*) { touches.push_back("ended"); };
        director.eventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    }
    // Each call makes a new runner and counts script lines from 1 again, while `report` and
    // `errors` belong to the fixture and gather text over several calls. The state of the scene
    // and the director carries over as well.
    int run(const std::string& script, RunnerHooks hooks = {}) {
        ScriptRunner runner(driver, report, std::move(hooks));
        std::istringstream in(script);
        return runner.run(in, errors);
    }
    engine::Layer* layer = nullptr;
    std::vector<std::string> touches;
    std::ostringstream report, errors;
};

TEST_F(ScriptRunnerTest, InputCommandsReachTheSceneFrameByFrame) {
    uint64_t start = director.getFrameCount();
    EXPECT_EQ(
        run("tap 10 20\n# a comment\n\ndown 30 30\nmove 40 40\nrub 50 50 60 60 3\nup 60 60\n"), 0)
        << errors.str();
    // The rub has three points and swings back and forth between its ends: 50, 60, 50. With the
    // finger already down it makes moves only, no new press.
    EXPECT_EQ(touches, (std::vector<std::string>{"began 10", "ended", "began 30", "moved 40",
                                                 "moved 50", "moved 60", "moved 50", "ended"}));
    // The tap takes 2 frames, down 1, move 1, the rub 3 and up 1, which makes 8. The comment and
    // the blank line take none.
    EXPECT_EQ(director.getFrameCount() - start, 8u);  // one frame per phase
}

TEST_F(ScriptRunnerTest, AMoveToWhereTheFingerAlreadyIsMakesNoEventAsOnARealScreen) {
    uint64_t start = director.getFrameCount();
    // down, a move on the spot, a real move, the same again, a rub that starts where the finger
    // is, and a rub with the finger up (put down at its first point, the first move on the spot).
    EXPECT_EQ(run("down 30 30\nmove 30 30\nmove 40 40\nmove 40 40\nrub 40 40 50 50 3\nup 40 40\n"
                  "rub 70 70 80 80 2\nup 80 80\n"),
              0)
        << errors.str();
    EXPECT_EQ(touches, (std::vector<std::string>{"began 30", "moved 40", "moved 50", "moved 40",
                                                 "ended", "began 70", "moved 80", "ended"}));
    // The first line takes 1 for down, 3 for the moves, 3 for the rub and 1 for up. The second
    // takes 1 to put the finger down, 2 for the rub's points and 1 for up: 8 + 4 = 12.
    EXPECT_EQ(director.getFrameCount() - start, 12u) << "a move on the spot still takes its frame";
}

TEST_F(ScriptRunnerTest, AFingerPutDownOnTheHostsAdsIsTheirsUntilItIsLiftedAndSoIsATakenBackKey) {
    std::vector<std::string> host;
    RunnerHooks hooks;
    hooks.hostPress = [&host](const engine::Vec2& p) {  // the host's ad: x under 100
        // The hook is asked when a finger goes down and not for its moves: the later points at x
        // 300 would be the game's by this test, but the finger stays the host's until it is
        // lifted.
        if (p.x >= 100) return false;
        host.push_back("press " + std::to_string(int(p.x)));
        return true;
    };
    bool adUp = true;
    // Answers true once and false from then on, so the first back key closes the ad and the second
    // reaches the game.
    hooks.hostBackKey = [&adUp] { return std::exchange(adUp, false); };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { touches.push_back("key"); };
    director.eventDispatcher().addEventListenerWithFixedPriority(keys, 1);

    uint64_t start = director.getFrameCount();
    EXPECT_EQ(run("tap 10 20\ndown 20 20\nmove 300 300\nup 300 300\nrub 30 30 300 300 2\nup 30 30\n"
                  "tap 200 20\nkey back\nkey back\n",
                  std::move(hooks)),
              0)
        << errors.str();
    EXPECT_EQ(host, (std::vector<std::string>{"press 10", "press 20", "press 30"}));
    EXPECT_EQ(touches, (std::vector<std::string>{"began 200", "ended", "key"}))
        << "the game hears only its own";
    // The first tap takes 2, down, move and up 3, the rub with its press 3, its up 1, the second
    // tap 2 and the two keys 2, which makes 13.
    EXPECT_EQ(director.getFrameCount() - start, 13u)
        << "the host's input takes the frames the game's would";
}

TEST_F(ScriptRunnerTest, WaitAndDumpReportTheTimeAndScene) {
    EXPECT_EQ(run("wait 3.5\ndump\nwait 0.5\ndump\n"), 0);
    std::istringstream lines(report.str());
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    // Only the difference of the two times is checked, so the frames run before the first dump do
    // not matter.
    EXPECT_NEAR(double(b["t"]) - double(a["t"]), 0.5, 0.034);
    EXPECT_EQ(a["scene"], "Layer");
}

TEST_F(ScriptRunnerTest, BadLineStopsTheRunWithItsNumberAndCodeTwo) {
    EXPECT_EQ(run("wait 0.1\ntap 10\ndump\n"), 2);
    EXPECT_EQ(errors.str(), "salon: script line 2: tap needs X and Y\n");
    EXPECT_TRUE(report.str().empty()) << "nothing after the bad line runs";
    // The stream keeps the text of the earlier run, so it is emptied before the next message is
    // looked for.
    errors.str("");
    EXPECT_EQ(run("move 1 1\n"), 2);
    EXPECT_NE(errors.str().find("line 1: move with no finger down"), std::string::npos);
    errors.str("");
    EXPECT_EQ(run("screenshot a.png\n"), 2);
    EXPECT_NE(errors.str().find("line 1: screenshots need the offscreen renderer"),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, BackgroundFreezesTheGameUntilForeground) {
    int calls = 0;
    layer->runAction(engine::CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(run("background\nwait 1\n"), 0);
    EXPECT_EQ(calls, 0);
    // A second runner ends the pause the first one began, so the background state must outlive a
    // runner. The action queued before the pause then runs once; it was held back and not lost.
    EXPECT_EQ(run("foreground\nwait 0.1\n"), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScriptRunnerTest, RunStopsWhenTheAppEnds) {
    RunnerHooks hooks;
    hooks.ended = [this] { return director.hasEnded(); };
    layer->runAction(engine::CallFunc::create([&] { director.end(); }));
    // The action ends the app during the wait, so the dump is never reached. An ended app is a
    // normal finish with code 0, not an error.
    EXPECT_EQ(run("wait 0.1\ndump\n", hooks), 0);
    EXPECT_TRUE(report.str().empty());
}

}  // namespace
}  // namespace salon
