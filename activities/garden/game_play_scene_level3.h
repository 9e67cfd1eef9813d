#pragma once
// Activity 3: play buttons, a colouring book and a flower garden, on the activity frame.
//
// Four movements, each armed by the end of the one before:
// - four play buttons, held in turn: a player plays while the progress bar fills (10 s, the
//   fourth 20 s); lifting the finger pauses the fill and the next press goes on from there;
// - six pencils, dragged onto the picture book and rubbed until the bar is full, each paints
//   one colour;
// - six garden taps: the digger twice, the seed bag twice, the watering can twice, then a
//   clock while the flowers grow;
// - four flowers, picked in turn and dragged into the vase; the fourth opens the
//   level-complete popup of level 3.
// The stages are the rows of garden_steps.h; the frame plays their scripts of cues.

#include <array>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/garden/garden_cues.h"
#include "activities/garden/garden_steps.h"

namespace engine {
class FiniteTimeAction;
}

namespace salon {

class GamePlaySceneLevel3 : public ActivityFrame {
  public:
    /// A scene with a physics world holding one GamePlaySceneLevel3 built with that world.
    static engine::Scene* scene() { return physicsScene<GamePlaySceneLevel3>(); }
    /// The layer, built in a scene with `world`; autoreleased, null when the build fails.
    static GamePlaySceneLevel3* create(engine::PhysicsWorld* world) {
        return engine::createAutoreleased<GamePlaySceneLevel3>(world);
    }

    GamePlaySceneLevel3() : ActivityFrame(Activity::Level3) {}

    bool init(engine::PhysicsWorld* world);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// The idle loop of the two watching children, endless on the layer (6.666 s a round).
    void charAni();

    /// True while play button `k` (0 to 3) may be pressed.
    bool isPlayArmed(int k) const { return k >= 0 && k < 4 && playArmed[k]; }
    /// True while step `i` may start: pencils 0 to 5, the garden's taps from kFirstGardenFlag.
    bool isStepArmed(int i) const { return i >= 0 && i < garden::kStepFlags && stepArmed[i]; }
    /// True while flower `i` (0 to 3) may be picked up.
    bool isFlowerArmed(int i) const { return i >= 0 && i < 4 && flowerArmed[i]; }

  private:
    bool findContent();

    // Play buttons
    void pressPlayButton(int k);
    void releasePlayButtons();
    // Garden and flowers
    void tapGardenStep(const garden::GardenStep& step);
    void startFlowerStage();
    bool pickUpFlower(const engine::Vec2& point);
    void dragFlower(const engine::Vec2& point);
    void dropFlowerInVase(int i);
    void sendFlowerHome(int i);
    void releaseFlower();

    // Cues
    std::vector<engine::Timeline*> cueTimelines(CueTarget on) override;
    void armCue(const Cue& cue) override;
    /// The reminder's questions about the step `arm` armed (activity_frame.h).
    engine::Node* stepTool(const Cue& arm) override;
    bool stepWaiting(const Cue& arm) override;
    void ownCue(const Cue& cue, engine::Node* runner) override;
    void pulse(engine::Node* node);
    /// The pencil (0 to 5) whose touch area's centre is nearest `point`, or -1. The pencils
    /// stand closer together than their areas are tall: a touch between two is the nearer one's.
    int nearestPencil(const engine::Vec2& point) const;
    /// Puts the hint hand at `spot`, bobbing, shown.
    void showHintAt(const engine::Vec2& spot);

    // Nodes of the scene file; the scene graph owns them.
    engine::ParticleSystem* starParticle = nullptr;
    std::array<engine::Node*, 3> players{};
    std::array<engine::Timeline*, 3> playerTimelines{};
    std::array<engine::Node*, 2> characters{};
    std::array<engine::Timeline*, 2> characterTimelines{};
    engine::Node* buttonPanel = nullptr;
    engine::Timeline* buttonTimeline = nullptr;
    std::array<engine::Node*, 4> playButtons{};
    engine::Node* vaseTarget = nullptr;
    std::array<engine::Node*, 4> flowers{};
    std::array<engine::Node*, 4> flowerHandles{};
    std::array<engine::Node*, 6> pencils{};
    std::array<engine::Node*, 6> colourLayers{};
    std::array<engine::Node*, 6> colourTargets{};
    std::array<engine::Node*, 6>
        gardenTools{};  // the tool of each garden tap: digger, seed bag, watering can

    // Activity state
    std::array<bool, 4> playArmed{};
    std::array<bool, 4> playHeld{};
    std::array<bool, garden::kStepFlags> stepArmed{};  // pencils 0..5, garden taps 6..11
    std::array<bool, garden::kStepFlags> stepHeld{};   // pencils being dragged
    std::array<bool, 4> flowerArmed{};
    std::array<bool, 4> flowerHeld{};
    int currentFlower = 0;
    std::vector<RubStage> pencilStages_;  // the rub stage of each pencil
    std::array<engine::Vec2, 4> flowerHomes{};
};

}  // namespace salon
