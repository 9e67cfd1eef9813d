// The frame's cue player: a list of cues becomes one action sequence whose waits and moves
// last exactly their seconds and whose other cues run in list order, in the frame they are
// reached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/frame/activity_script.h"
#include "engine/core/node.h"
#include "tests/support/engine_test.h"

namespace game::test {
namespace {

using namespace engine;
using namespace salon;

/// The test's own cue, as an activity names its own.
enum class TestCue { One = 1 };

/// Records every cue it is asked to perform, with the frame it came in and the runner.
class RecordingPerformer : public CuePerformer {
  public:
    struct Performed {
        CueKind kind;
        std::string name;
        uint64_t frame;
        Node* runner;
    };
    void perform(const Cue& cue, Node* runner) override {
        performed.push_back({cue.kind, cue.name, Director::instance().getFrameCount(), runner});
    }
    std::vector<Performed> performed;
};

class CuePlayerTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
        node = Node::create();
        layer->addChild(node);
        start = director.getFrameCount();
    }
    /// The frame, counted from 1 after the list was started, in which cue `i` was performed
    /// (the director counts a frame once it is done).
    uint64_t frameOf(std::size_t i) const { return performer.performed.at(i).frame - start + 1; }

    Layer* layer = nullptr;
    Node* node = nullptr;
    uint64_t start = 0;
    RecordingPerformer performer;
};

TEST_F(CuePlayerTest, WaitsAddUpExactlyAcrossTheList) {
    using namespace cue;
    // 3.0 s and 0.5 s at 30 frames a second: the sounds come on frames 90 and 105; seven
    // waits of 0.25 s carry their remainders and end at 1.75 s more, frame 158.
    Cues cues = {wait(3.0), sound("a"), wait(0.5), sound("b")};
    for (int i = 0; i < 7; ++i) cues.push_back(wait(0.25));
    cues.push_back(sound("c"));
    node->runAction(cueSequence(cues, performer, node));
    driver.advance(6.0);
    ASSERT_EQ(performer.performed.size(), 3u);
    EXPECT_EQ(frameOf(0), 90u);
    EXPECT_EQ(frameOf(1), 105u);
    EXPECT_EQ(frameOf(2), 158u);
}

TEST_F(CuePlayerTest, CuesBetweenTwoWaitsRunInOneFrameInListOrder) {
    using namespace cue;
    node->runAction(cueSequence(
        {wait(0.1), play("a"), loopSound("b"), arm(3), own(TestCue::One), wait(0.2), stopSounds()},
        performer, node));
    driver.advance(1.0);
    ASSERT_EQ(performer.performed.size(), 5u);
    const CueKind order[] = {CueKind::Play, CueKind::LoopSound, CueKind::Arm, CueKind::Own,
                             CueKind::StopSounds};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(performer.performed[i].kind, order[i]) << i;
        EXPECT_EQ(performer.performed[i].runner, node) << i;
    }
    EXPECT_EQ(frameOf(0), frameOf(3));
    EXPECT_EQ(frameOf(4) - frameOf(3), 6u);  // 0.2 s later
}

TEST_F(CuePlayerTest, AMoveTakesItsSecondsAndIsNotPerformedAsACall) {
    using namespace cue;
    node->setPosition(0, 0);
    node->runAction(cueSequence({moveTo(300, 60, 1.0), sound("after")}, performer, node));
    driver.advance(0.5);
    EXPECT_GT(node->getPositionX(), 0.f);
    EXPECT_LT(node->getPositionX(), 300.f);
    EXPECT_TRUE(performer.performed.empty());
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 300.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 60.f);
    ASSERT_EQ(performer.performed.size(), 1u);
    EXPECT_EQ(frameOf(0), 30u);
}

TEST_F(CuePlayerTest, MovesAsWaitsKeepTheTimingWithoutMoving) {
    using namespace cue;
    Cues kept = movesAsWaits({moveTo(300, 60, 1.0), sound("after")});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].kind, CueKind::Wait);
    EXPECT_DOUBLE_EQ(kept[0].seconds, 1.0);
    node->setPosition(5, 5);
    node->runAction(cueSequence(kept, performer, node));
    driver.advance(2.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.f);
    ASSERT_EQ(performer.performed.size(), 1u);
    EXPECT_EQ(frameOf(0), 30u);
}

TEST_F(CuePlayerTest, JoinedListsPlayAsOne) {
    using namespace cue;
    Cues joined = joinCues({{sound("a"), wait(0.5)}, {}, {sound("b")}});
    ASSERT_EQ(joined.size(), 3u);
    node->runAction(cueSequence(joined, performer, node));
    driver.advance(1.0);
    ASSERT_EQ(performer.performed.size(), 2u);
    EXPECT_EQ(performer.performed[0].name, "a");
    EXPECT_EQ(performer.performed[1].name, "b");
    EXPECT_EQ(frameOf(0), 1u);  // the first step of the first frame
    EXPECT_EQ(frameOf(1), 15u);
}

}  // namespace
}  // namespace game::test
