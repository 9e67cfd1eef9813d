/*
 * Checks the timing and end values of actions by stepping a test driver frame by frame, at 1/30 s
 * per frame. Most tests run an action on a node inside a running scene, advance the clock, then
 * compare the frames in which callbacks fired or the node's final state. The expected frame is the
 * total time in frames, rounded up once for the whole chain and not once per step. The rest cover
 * easing curves, stopping actions from within callbacks, and bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/action_compose.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/easing.h"
#include "engine/core/node.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

class ActionsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The node has to sit in a running scene, because actions on a node that is not running do
        // not advance.
        layer = runSceneWithLayer();
        node = Node::create();
        layer->addChild(node);
    }
    /// The frame (counted from now, starting at 1) in which `flag` first became true.
    int frameWhen(const bool& flag, int limit) {
        // Steps before testing, so 1 means the very next frame. `flag` is a reference, so a change
        // made by a callback during the step is seen; -1 means it stayed false for `limit` frames.
        for (int f = 1; f <= limit; ++f) {
            driver.step();
            if (flag) return f;
        }
        return -1;
    }
    Layer* layer = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, ChainOfWaitsFiresOnTheFrameWhereItsTotalIsReached) {
    // 3.0 s + 0.5 s at 1/30 s per frame: 3.5 s is reached on frame 105, not 106 or later.
    std::vector<int> firedAt;
    // Captured by reference and reused as the loop counter below, so each callback records the
    // frame being stepped.
    int frame = 0;
    node->runAction(Sequence::create(
        {DelayTime::create(3.0), CallFunc::create([&] { firedAt.push_back(frame); }),
         DelayTime::create(0.5), CallFunc::create([&] { firedAt.push_back(frame); })}));
    for (frame = 1; frame <= 120; ++frame) driver.step();
    ASSERT_EQ(firedAt.size(), 2u);
    EXPECT_EQ(firedAt[0], 90);
    EXPECT_EQ(firedAt[1], 105);
}

TEST_F(ActionsTest, OddWaitsCarryTheirRemainderIntoTheNextStep) {
    // Seven waits of 0.25 s: each alone would round up to 8 frames (56 in all); carried over
    // they end at 1.75 s, frame 53.
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 7; ++i) steps.push_back(DelayTime::create(0.25));
    bool done = false;
    steps.push_back(CallFunc::create([&] { done = true; }));
    // The total is 52.5 frames, and the frame that reaches it is the 53rd.
    node->runAction(Sequence::create(steps));
    EXPECT_EQ(frameWhen(done, 100), 53);
}

TEST_F(ActionsTest, EveryStepOfAChainStartsWithTheTimeTheOneBeforeLeftOver) {
    // A callback after each wait, so a step that starts late shows at once, not only in the
    // last callback (which the chain's own duration brings on time regardless). Waits of
    // 0.25 s end at 7.5, 15, 22.5, ... frames: each callback runs in the frame that reaches
    // its total, never in a later one.
    struct Case {
        const char* what;
        // Builds the action anew for each run, tied to that run's own list and frame counter.
        std::function<FiniteTimeAction*(std::vector<int>&, const int&)> make;
        std::vector<int> frames;
    };
    // The callback keeps references to the caller's list and counter, so both must outlive the
    // action.
    auto mark = [](std::vector<int>& at, const int& frame) {
        return CallFunc::create([&at, &frame] { at.push_back(frame); });
    };
    const Case cases[] = {
        {"seven waits of 0.25 s",
         [&](std::vector<int>& at, const int& frame) {
             std::vector<FiniteTimeAction*> steps;
             for (int i = 0; i < 7; ++i)
                 steps.insert(steps.end(), {DelayTime::create(0.25), mark(at, frame)});
             return Sequence::create(steps);
         },
         {8, 15, 23, 30, 38, 45, 53}},
        {"moves and waits of odd lengths",
         [&](std::vector<int>& at, const int& frame) {
             // Running totals of 0.11, 0.63, 1.03 and 2.363 s are 3.3, 18.9, 30.9 and 70.89
             // frames, each rounded up. Moves and fades have to pass on their leftover time just
             // as waits do.
             return Sequence::create({MoveBy::create(0.11, {1, 0}), mark(at, frame),
                                      DelayTime::create(0.52), mark(at, frame),
                                      FadeTo::create(0.4, 10), mark(at, frame),
                                      DelayTime::create(1.333), mark(at, frame)});
         },
         {4, 19, 31, 71}},
        {"chains inside a chain",
         [&](std::vector<int>& at, const int& frame) {
             // Totals of 0.25, 0.55, 0.9 and 1.1 s are 7.5, 16.5, 27 and 33 frames, so leftover
             // time also has to cross from an inner chain to the outer one.
             return Sequence::create({Sequence::create({DelayTime::create(0.25), mark(at, frame),
                                                        DelayTime::create(0.3)}),
                                      mark(at, frame),
                                      Sequence::create({DelayTime::create(0.35), mark(at, frame)}),
                                      DelayTime::create(0.2), mark(at, frame)});
         },
         {8, 17, 27, 33}},
    };
    for (const Case& c : cases) {
        std::vector<int> at;
        int frame = 0;
        Node* target = Node::create();
        layer->addChild(target);
        target->runAction(c.make(at, frame));
        // 90 frames cover the longest case, which ends at frame 71.
        for (frame = 1; frame <= 90; ++frame) driver.step();
        EXPECT_EQ(at, c.frames) << c.what;
        // `at` and `frame` end with this pass, so the node and its action must not be stepped
        // again.
        target->removeFromParent();
    }
}

// Steps without duration must not cost a frame each: all three callbacks run in the frame that
// ends the wait.
TEST_F(ActionsTest, ConsecutiveCallbacksRunInOneFrame) {
    std::vector<uint64_t> frames;
    auto record = [&] { frames.push_back(director.getFrameCount()); };
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create(record),
                                      CallFunc::create(record), CallFunc::create(record)}));
    driver.advance(0.5);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(frames[1], frames[2]);
}

// One cycle is 199.98 frames. Rounding each up to 200 would drift by 0.02 frames a time, 2 frames
// after 100 cycles, which the tolerance of one frame catches.
TEST_F(ActionsTest, RepeatForeverKeepsItsPeriodOverAHundredCycles) {
    const double cycle = 6.666;
    std::vector<uint64_t> frames;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(cycle),
                          CallFunc::create([&] { frames.push_back(director.getFrameCount()); })})));
    uint64_t start = director.getFrameCount();
    // The extra second makes sure the hundredth callback falls inside the run.
    driver.advance(cycle * 100 + 1.0);
    ASSERT_GE(frames.size(), 100u);
    double interval = director.getAnimationInterval();
    for (std::size_t k = 0; k < 100; ++k) {
        double ideal = (k + 1) * cycle / interval;  // frames after start
        double actual = double(frames[k] - start);
        EXPECT_LE(std::fabs(actual - ideal), 1.0) << "cycle " << k + 1;
    }
}

TEST_F(ActionsTest, ActionsWaitUntilTheirNodeRuns) {
    Node* loose = Node::create();
    // Without a parent nothing else is sure to own the node, so this reference keeps it alive
    // while the clock runs.
    RefPtr<Node> keep(loose);
    bool fired = false;
    loose->runAction(
        Sequence::create({DelayTime::create(0.2), CallFunc::create([&] { fired = true; })}));
    driver.advance(1.0);
    EXPECT_FALSE(fired);
    layer->addChild(loose);
    // The second spent outside the scene does not count: 0.2 s is 6 frames, counted from when the
    // node joined.
    EXPECT_EQ(frameWhen(fired, 20), 6);  // 0.2 s after the node joined
}

TEST_F(ActionsTest, IntervalActionsReachTheirEndValues) {
    node->setPosition(10, 10);
    node->setOpacity(0);
    node->runAction(Spawn::create({MoveTo::create(0.5, {110, 60}), ScaleTo::create(0.5, 2.f, 3.f),
                                   FadeIn::create(0.5), RotateBy::create(0.5, 90.f)}));
    driver.advance(0.25);
    // Half way, x should be 10 + 50 = 60. But 0.25 s is 7.5 frames and each frame moves 100 / 15 =
    // 6.67, so being half a frame off shifts x by 3.3, within the tolerance of 4.
    EXPECT_NEAR(node->getPositionX(), 60.f, 4.f);
    // Brings the total to 0.55 s, past the end, where values have to be exact and finished actions
    // gone from the node.
    driver.advance(0.3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 60.f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MoveByThereAndBackForeverReturnsToTheStart) {
    node->setPosition(100, 100);
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5, {0, -5}), MoveBy::create(0.5, {0, 5})})));
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionY(), 95.f);
    // Together with the first half second this makes 10 s, or 10 cycles of 1 s. The small
    // tolerance allows for float rounding over many relative moves.
    driver.advance(0.5 * 19);  // 10 round trips in all
    EXPECT_NEAR(node->getPositionY(), 100.f, 0.01f);
}

TEST_F(ActionsTest, RepeatRunsItsActionNTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })}), 4));
    // Callbacks are due at 0.1, 0.2 and 0.3 s, so three have run. The second after that leaves
    // room for more than four, which the last check rules out.
    driver.advance(0.35);
    EXPECT_EQ(calls, 3);
    driver.advance(1.0);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionsTest, EasedSequenceRunsEveryCallbackOnce) {
    // A bounce-eased sequence bends time back and forth; each step still ends where it should.
    int calls = 0;
    node->setScale(1.f);
    node->runAction(EaseBounceInOut::create(Sequence::create(
        {DelayTime::create(0.3), ScaleTo::create(0.3, 0.5f), CallFunc::create([&] { ++calls; }),
         DelayTime::create(0.3), ScaleTo::create(0.3, 1.5f)})));
    // The four timed steps last 1.2 s, so this runs past the end. The callback sits at the middle,
    // 0.6 s, and must not run again if eased time crosses that point more than once.
    driver.advance(1.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    for (Easing e :
         {Easing::Linear, Easing::CubicInOut, Easing::ExponentialInOut, Easing::BounceInOut,
          Easing::SineInOut, Easing::BackInOut, Easing::QuadInOut}) {
        EXPECT_DOUBLE_EQ(ease(e, 0.0), 0.0) << easingName(e);
        EXPECT_DOUBLE_EQ(ease(e, 1.0), 1.0) << easingName(e);
        EXPECT_NEAR(ease(e, 0.5), 0.5, 0.01) << easingName(e);  // in-out curves pass the middle
        Easing back;
        // Names have to survive a round trip, so each curve needs a name of its own that
        // easingFromName knows.
        ASSERT_TRUE(easingFromName(easingName(e), back));
        EXPECT_EQ(back, e);
    }
    // An in-out curve starts and ends slowly, so it lies below the straight line in the first half
    // and above it in the second.
    EXPECT_LT(ease(Easing::CubicInOut, 0.25), 0.25);
    EXPECT_GT(ease(Easing::CubicInOut, 0.75), 0.75);
    // A time that is not a number has to give the start value and not spread into positions.
    EXPECT_DOUBLE_EQ(ease(Easing::CubicInOut, std::nan("")), 0.0);
    Easing unused;
    EXPECT_FALSE(easingFromName("wobbly", unused));
}

// The callback stops the chain it is running in as well as the separate chain due at 0.5 s, so
// neither later callback may add to `after`.
TEST_F(ActionsTest, StoppingAllActionsFromInsideACallbackIsSafe) {
    int after = 0;
    node->runAction(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { node->stopAllActions(); }),
                          CallFunc::create([&] { ++after; })}));
    node->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++after; })}));
    driver.advance(1.0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ACallbackMayRemoveItsOwnNode) {
    // Removing the node drops its parent's reference, so this one keeps it valid for the checks
    // below.
    RefPtr<Node> watch(node);
    node->runAction(Sequence::create({DelayTime::create(0.1),
                                      CallFunc::create([&] { node->removeFromParent(); }),
                                      DelayTime::create(0.1)}));
    driver.advance(0.5);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StopOneActionLeavesTheOthers) {
    Action* a = node->runAction(MoveBy::create(1.0, {100, 0}));
    node->runAction(ScaleTo::create(1.0, 2.f));
    driver.advance(0.5);
    // `a` is still running half way through its second, so the pointer returned by runAction is
    // valid here.
    node->stopAction(a);
    float x = node->getPositionX();
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
}

TEST_F(ActionsTest, StoppingALayerLeavesItsChildrenRunning) {
    layer->runAction(MoveBy::create(1.0, {100, 0}));
    node->runAction(MoveBy::create(1.0, {0, 100}));
    driver.advance(0.2);
    // Only the layer's own move stops. The node's position is relative to the layer, so its y
    // reaches 100 wherever the layer ended up.
    layer->stopAllActions();
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f);
}

// Each bad value has to leave an error in the log, while the good steps around it still run: both
// counting callbacks fire although a negative wait, a NaN wait, a null step and a null callback
// stand between or before them.
TEST_F(ActionsTest, BadInputIsLoggedAndHarmless) {
    int calls = 0;
    node->runAction(
        Sequence::create({DelayTime::create(-1.0), CallFunc::create([&] { ++calls; }),
                          DelayTime::create(std::nan("")), nullptr, CallFunc::create(nullptr),
                          CallFunc::create([&] { ++calls; })}));
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    RepeatForever* empty = RepeatForever::create(nullptr);
    // Whatever create gave for a null action is run as it is; neither this nor the empty spawn may
    // stop the frames that follow.
    node->runAction(empty);
    node->runAction(Spawn::create({nullptr}));
    driver.advance(0.2);
    EXPECT_EQ(calls, 2);  // the bad waits count as zero
    EXPECT_TRUE(log.contains("duration -1", LogLevel::Error));
    EXPECT_TRUE(log.contains("duration nan", LogLevel::Error));
    EXPECT_TRUE(log.contains("null step", LogLevel::Error));
    EXPECT_TRUE(log.contains("null callback", LogLevel::Error));
    EXPECT_TRUE(log.contains("null action", LogLevel::Error));
}

// An action without duration could repeat endlessly within one step, so the repeat has to give way
// after one run per frame: 10 steps make 10 calls.
TEST_F(ActionsTest, InstantRepeatForeverRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    driver.step(10);
    EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace engine::test
