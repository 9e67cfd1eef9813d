// A rub stage on a bare make-up frame (its scene file has the progress bar): a tool
// and a target of the test's own, rubbed move by move.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/timeline.h"
#include "engine/core/sprite.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

/// The make-up frame with one rub stage whose tool (20 x 20) rests at (100, 100) and whose
/// target (100 x 100) stands at (400, 300), both below the scene root.
class RubLayer : public ActivityFrame {
  public:
    static Scene* scene() { return plainScene<RubLayer>(); }
    static RubLayer* create() { return createAutoreleased<RubLayer>(); }
    RubLayer() : ActivityFrame(Activity::MakeUp) {}

    // The base class goes first because sceneRoot and progress are used right after it. The tool,
    // the target and the particle hang below the same root, so the positions the tests give share
    // one coordinate space.
    bool init() override {
        if (!ActivityFrame::init()) return false;
        tool = Node::create();
        tool->setContentSize({20, 20});
        tool->setPosition(100, 100);
        target = Node::create();
        target->setContentSize({100, 100});
        target->setPosition(400, 300);
        sceneRoot->addChild(tool);
        sceneRoot->addChild(target);
        particle = ParticleSystem::create("particles/moveParticle.plist");
        // Stopped here so that an active particle later in a test means a rub started it.
        particle->stopSystem();
        sceneRoot->addChild(particle);
        if (progress.fill) progress.fill->setScaleX(0);
        return true;
    }
    /// A stage of `row` on the test's tool, target and particle.
    RubStage& stageOf(const RubStageRow& row) {
        // The stage gets the row's address, so the row must outlive every call on the stage; the
        // tests keep it as a local beside the reference. armed and held are the layer's own
        // fields, which is how a test sees the stage change them. A second call replaces the stage
        // and leaves the earlier reference dangling.
        stage = std::make_unique<RubStage>(*this, &row, armed, held);
        stage->tool = tool;
        stage->target = target;
        stage->particle = particle;
        stage->stoppedParticle = particle;
        return *stage;
    }
    // Records the step instead of arming it, so a test can check which steps were armed and in
    // what order.
    void armCue(const Cue& cue) override { armedSteps.push_back(cue.value); }

    // Without a fill node this gives -1, which fails both a check for an empty bar (0) and one for
    // a full bar (1).
    float fill() const { return progress.fill ? progress.fill->getScaleX() : -1.f; }
    bool barShown() const { return progress.bar && progress.bar->isVisible(); }
    bool hintShown() const { return hintHand && hintHand->isVisible(); }
    Timeline* timeline() const { return sceneTimeline; }

    Node* tool = nullptr;
    Node* target = nullptr;
    ParticleSystem* particle = nullptr;
    bool armed = true;
    bool held = false;
    // Declared after armed and held, so it is destroyed before the two fields it works on.
    std::unique_ptr<RubStage> stage;
    std::vector<int> armedSteps;  // steps armed by the stage's cues
};

class RubStageTest : public GameTest {
  protected:
    // Runs a second of frames before looking the layer up. The cast gives null if another layer is
    // on stage, and the assertion then ends the set-up. The last call takes the sounds heard so
    // far, so a test starts with an empty list.
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
        leaveFor([] { return RubLayer::scene(); });
        driver.advance(1.0);
        layer = dynamic_cast<RubLayer*>(mainLayer());
        ASSERT_NE(layer, nullptr);
        soundsStarted();
    }
    /// `n` moves back and forth on the target.
    void rubOnTarget(RubStage& stage, int n) {
        // Both points lie inside the 100 x 100 target, whether (400, 300) is its centre or its
        // lower left corner. Successive moves go to different points, also across calls: 250 moves
        // end at (420, 320) and the next call starts at (430, 330).
        for (int i = 0; i < n; ++i) stage.drag(i % 2 ? Vec2{420, 320} : Vec2{430, 330});
    }
    static int countOf(const std::vector<std::string>& sounds, const std::string& path) {
        return int(std::count(sounds.begin(), sounds.end(), path));
    }

    RubLayer* layer = nullptr;
};

TEST_F(RubStageTest, PickUpHoldsTheFrameDoesItsCuesAndPointsTheHint) {
    Node* mark = Node::create();
    mark->setName("pickUpMark");
    // A sibling of the target, put into the scene before the pick-up because the cue finds it by
    // name.
    layer->target->getParent()->addChild(mark);
    RubStageRow row{
        .pickUpFrame = 20, .onPickUp = {cue::hide("pickUpMark")}, .hintSpot = {469, 448}};
    RubStage& stage = layer->stageOf(row);
    stage.pickUp();
    EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(layer->held);
    // Picking up does not use up the arming; the finishing rub does that.
    EXPECT_TRUE(layer->armed);
    EXPECT_EQ(layer->timeline()->getCurrentFrame(), 20);
    EXPECT_TRUE(layer->hintShown());
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{"sounds/selection.mp3"});
}

TEST_F(RubStageTest, TwoHundredFiftyRubsFillTheBarAndTheNextFinishes) {
    RubStageRow row{.loopSound = "sounds/makeUp/combing.mp3",
                    .extraSound = "sounds/tool/soap.mp3",
                    .end = {cue::moveTo(100, 100, 0.2), cue::arm(7)},
                    .givenUp = {cue::openGate()}};
    RubStage& stage = layer->stageOf(row);
    stage.pickUp();
    // Takes the pick-up's selection sound, so the exact comparison below sees just what the rubs
    // start.
    soundsStarted();
    rubOnTarget(stage, 250);
    EXPECT_GE(layer->fill(), 1.f);
    EXPECT_TRUE(layer->barShown());
    EXPECT_TRUE(layer->held) << "a full bar finishes on the next counted rub";
    EXPECT_TRUE(layer->particle->isActive());
    EXPECT_FALSE(layer->hintShown());
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{"sounds/makeUp/combing.mp3"})
        << "the loop sound starts once";
    EXPECT_EQ(loops.running("sounds/makeUp/combing.mp3"), 1);

    // Rub 251: the bar was already full after 250, and this one ends the stage and empties it.
    rubOnTarget(stage, 1);
    EXPECT_EQ(loops.running(), 0) << "the loop sound stops with the finishing rub";
    EXPECT_FALSE(layer->held);
    EXPECT_FALSE(layer->armed);
    EXPECT_EQ(layer->fill(), 0.f);
    EXPECT_FALSE(layer->barShown());
    EXPECT_FALSE(layer->particle->isActive());
    // The comparison covers the order too: the completion sound comes before the row's extra
    // sound.
    EXPECT_EQ(soundsStarted(),
              (std::vector<std::string>{"sounds/completion.mp3", "sounds/tool/soap.mp3"}));
    // The arm cue waits behind the 0.2 s move, so nothing is armed in the frame of the finishing
    // rub.
    EXPECT_TRUE(layer->armedSteps.empty());
    driver.advance(0.3);  // the tool's end: back in 0.2 s, then the next step armed
    EXPECT_EQ(layer->tool->getPosition(), (Vec2{100, 100}));
    EXPECT_EQ(layer->armedSteps, std::vector<int>{7});
}

TEST_F(RubStageTest, MovesOffTheTargetOnlyCarryTheTool) {
    RubStageRow row{.loopSound = "sounds/makeUp/combing.mp3"};
    RubStage& stage = layer->stageOf(row);
    stage.pickUp();
    soundsStarted();
    // Outside the target, so the tool follows the finger but the rub counts for nothing.
    stage.drag({200, 120});
    EXPECT_EQ(layer->tool->getPosition(), (Vec2{200, 120}));
    EXPECT_EQ(layer->fill(), 0.f);
    EXPECT_FALSE(layer->particle->isActive());
    EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(RubStageTest, OpacityChangesOfARubStayWithinTheirRange) {
    Node* layerA = Node::create();
    layerA->setName("fadeA");
    // One step from the top: three rubs of +1 reach 255 and must stay there, where a plain byte
    // would run on to 1. The other node starts at 1 and must stop at 0 in the same way.
    layerA->setOpacity(254);
    Node* layerB = Node::create();
    layerB->setName("fadeB");
    layerB->setOpacity(1);
    layer->target->getParent()->addChild(layerA);
    layer->target->getParent()->addChild(layerB);
    RubStageRow row{.perRub = {{"fadeA", +1}, {"fadeB", -1}}};
    RubStage& stage = layer->stageOf(row);
    stage.pickUp();
    rubOnTarget(stage, 3);
    EXPECT_EQ(layerA->getOpacity(), 255);
    EXPECT_EQ(layerB->getOpacity(), 0);
}

struct GiveUpCase {
    const char* name;
    bool inBand;
    bool bandKeepsParticle;
    // Whether the particle is still active right after the drag is given up.
    bool particleRunsAfter;
};

class RubGiveUpTest : public RubStageTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(RubGiveUpTest, TheToolGoesBackWithTheGateClosedAndTheProgressStays) {
    const GiveUpCase& c = GetParam();
    RubStageRow row{.bandKeepsParticle = c.bandKeepsParticle,
                    .givenUp = {cue::moveTo(100, 100, 0.2), cue::wait(0.2), cue::openGate()}};
    RubStage& stage = layer->stageOf(row);
    stage.pickUp();
    rubOnTarget(stage, 10);
    // Taken after ten rubs and compared exactly at the end, so neither the move into the band nor
    // the one back onto the target may add to the bar.
    const float progress = layer->fill();
    ASSERT_GT(progress, 0.f);
    if (c.inBand) {
        stage.drag({430, 600});  // into the band: the tool is drawn there once
        EXPECT_TRUE(layer->held);
        stage.drag({430, 330});  // the next move gives the drag up
    } else {
        stage.giveUp();
    }
    EXPECT_FALSE(layer->held);
    // Still armed, so the tool can be picked up again once the gate opens.
    EXPECT_TRUE(layer->armed);
    EXPECT_FALSE(layer->isSceneTouchEnable());
    EXPECT_EQ(layer->particle->isActive(), c.particleRunsAfter);
    // The cues take 0.2 s for the move and 0.2 s for the wait, so 0.5 s carries them past the
    // opening of the gate.
    driver.advance(0.5);
    EXPECT_EQ(layer->tool->getPosition(), (Vec2{100, 100}));
    EXPECT_TRUE(layer->isSceneTouchEnable());
    EXPECT_EQ(layer->fill(), progress);
}

// The two lifted cases show that bandKeepsParticle has no effect outside the band; the particle
// runs on just when the flag and the band come together. The names become test name suffixes, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Ways, RubGiveUpTest,
                         ::testing::Values(GiveUpCase{"Lifted", false, false, false},
                                           GiveUpCase{"LiftedKeepingInBand", false, true, false},
                                           GiveUpCase{"TopBand", true, false, false},
                                           GiveUpCase{"TopBandKeepingTheParticle", true, true,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The top band begins at y 544 exactly: a tool put there gives the drag up on the next move,
// one put just below it does not. Given up in the band, the rub's looping sound stops with it.
struct BandEdge {
    const char* name;
    float y;  // where the held tool is put
    bool givesUp;
};

class RubTopBandTest : public RubStageTest, public ::testing::WithParamInterface<BandEdge> {};

TEST_P(RubTopBandTest, TheBandBeginsAtY544AndTheRubSoundStopsWhenTheDragIsGivenUpThere) {
    const BandEdge& edge = GetParam();
    // The row keeps only the pointer from c_str(), so this string has to live as long as the row.
    const std::string rub = "sounds/tool/rub.mp3";
    RubStageRow row{.loopSound = rub.c_str(),
                    .givenUp = {cue::moveTo(100, 100, 0.2), cue::wait(0.2), cue::openGate()}};
    RubStage& stage = layer->stageOf(row);
    stage.pickUp();
    rubOnTarget(stage, 10);
    // Without a running loop here, the later checks for 0 would pass without proving anything.
    ASSERT_EQ(loops.running(rub), 1) << "the rub's loop plays while the tool rubs";
    stage.drag({430, edge.y});
    // Back on the target: from y 543.5 this is one more rub and the loop plays on, while from 544
    // or 600 it ends the drag.
    stage.drag({430, 330});
    EXPECT_EQ(layer->held, !edge.givesUp) << "tool put at y " << edge.y;
    EXPECT_EQ(loops.running(rub), edge.givesUp ? 0 : 1) << "tool put at y " << edge.y;
    if (layer->held) stage.giveUp();  // lifted: the loop ends with the drag
    EXPECT_EQ(loops.running(rub), 0);
    // Lets the 0.4 s of give-up cues run out while the row still exists.
    driver.advance(0.5);
}

// 543.5 and 544 are exact as floats, so rounding cannot move a case across the edge.
INSTANTIATE_TEST_SUITE_P(Edges, RubTopBandTest,
                         ::testing::Values(BandEdge{"JustBelow", 543.5f, false},
                                           BandEdge{"AtTheEdge", 544.f, true},
                                           BandEdge{"Above", 600.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
