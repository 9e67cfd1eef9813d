#pragma once
// Activity 2, grooming: a horse is cleaned, brushed and shod. On the activity frame it builds
// the stable scene ("Level2.csb" with the background, the stable child, the horse and the hoof
// close-up nested in it), runs the intro and the two idle loops, and plays the chain of steps
// of the step table (activities/grooming/grooming_steps.h): germs found with the magnifier,
// soap, shower and dryer rubbed over the horse, teeth brushed, the splashed screen wiped, an
// ear cleaned, the hoof sponged, the old horseshoe off and the new one on, nine nails dragged
// into their holes one after another and hammered home; then the level-complete popup.
//
// Every step is armed by the end of the one before. A tap step reacts to one tap on its node
// and runs its sequence; a rub stage (rub_stage.h) shows its tool on a press, the tool
// follows the finger, and each move in which the tool's box meets the target's counts one rub.
// Lifting the finger, or dragging the tool into the top band, sends it back and keeps the
// progress.

#include <array>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/grooming/grooming_beats.h"
#include "activities/grooming/grooming_steps.h"

namespace engine {
class FiniteTimeAction;
}

namespace salon {

class GamePlaySceneCleaning : public ActivityFrame {
  public:
    static constexpr int kStepFlags = 30;
    static constexpr int kNailFlags = 10;

    /// A scene with a physics world holding one GamePlaySceneCleaning built with that world.
    static engine::Scene* scene() { return physicsScene<GamePlaySceneCleaning>(); }
    /// The layer, built in a scene with `world`; autoreleased, null when the build fails.
    static GamePlaySceneCleaning* create(engine::PhysicsWorld* world) {
        return engine::createAutoreleased<GamePlaySceneCleaning>(world);
    }

    GamePlaySceneCleaning() : ActivityFrame(Activity::Cleaning) {}

    using ActivityFrame::init;
    bool init(engine::PhysicsWorld* world);
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// Whether step `k` answers its button or tool (0 to 21).
    bool isStepArmed(int k) const { return k >= 0 && k < kStepFlags && stepArmed[k]; }
    /// Whether the tool of rub stage `k` is being dragged.
    bool isStepHeld(int k) const { return k >= 0 && k < kStepFlags && stepHeld[k]; }
    /// Whether nail `i` (0 to 8) can be picked up / is being dragged.
    bool isNailArmed(int i) const { return i >= 0 && i < kNailFlags && nailArmed[i]; }
    bool isNailHeld(int i) const { return i >= 0 && i < kNailFlags && nailHeld[i]; }
    /// The nail picked up last.
    int getCurrentNail() const { return currentNail; }
    /// The timeline that `clip` names (the scene's, the hoof's, the horse's or the child's).
    engine::Timeline* timelineOf(grooming::Clip clip) const;

  private:
    void buildContent();
    /// The node at `path` (a name or a path of names) below `parent`, or null, logged.
    engine::Node* child(engine::Node* parent, const std::string& path);

    // The step mechanism.
    bool pressed(const grooming::GroomingStep& step, const engine::Vec2& point);
    void tapStep(const grooming::GroomingStep& step);
    /// The rub stage of step `number`, or null.
    RubStage* rubStageOf(int number);

    // Nails.
    bool pickUpNail(const engine::Vec2& point);
    void dragNail(engine::Touch* touch);
    void returnNail(int nail);

    // Cues.
    std::vector<engine::Timeline*> cueTimelines(CueTarget on) override;
    void armCue(const Cue& cue) override;
    /// The reminder's questions about the step `arm` armed (activity_frame.h).
    engine::Node* stepTool(const Cue& arm) override;
    bool stepWaiting(const Cue& arm) override;
    void showHint(const engine::Vec2& at);

    // Nodes of the scene files (owned by the scene graph).
    engine::Timeline* bgTimeline = nullptr;
    engine::Node* char1Node = nullptr;
    engine::Timeline* char1Timeline = nullptr;
    engine::Node* horseNode = nullptr;
    engine::Timeline* horseTimeline = nullptr;
    engine::Node* hoofNode = nullptr;
    engine::Timeline* hoofTimeline = nullptr;
    std::array<engine::Node*, 11> toolButtons{};
    std::array<engine::Node*, 11> buttonItems{};
    std::array<engine::Node*, 3> germs{};
    engine::Node* magnifier = nullptr;
    engine::Node* screenWater = nullptr;
    engine::Node* toothBrushShelf = nullptr;
    engine::Node* toothBrushHand = nullptr;
    engine::Node* toothPaste = nullptr;
    engine::Node* earZoom = nullptr;
    engine::Node* earDirt = nullptr;
    engine::Node* earTarget = nullptr;
    engine::Node* teethTarget = nullptr;
    engine::Node* earBud = nullptr;
    engine::Node* oldHorseshoe = nullptr;
    engine::Node* newHorseshoe = nullptr;
    engine::Node* nailRemover = nullptr;
    engine::Node* hammer = nullptr;
    engine::Node* hoofDirt = nullptr;
    std::array<engine::Node*, grooming::kNails> oldNails{};
    std::array<engine::Node*, grooming::kNails> nails{};
    engine::Node* bodyHitArea = nullptr;
    engine::Node* soap = nullptr;
    engine::Node* shower = nullptr;
    engine::Node* dryer = nullptr;
    engine::Node* towel = nullptr;
    engine::Node* sponge = nullptr;
    engine::ParticleSystem* showerWater = nullptr;
    engine::ParticleSystem* dryerAir = nullptr;
    engine::ParticleSystem* soapFoam = nullptr;
    engine::ParticleSystem* dustCloud = nullptr;
    engine::ParticleSystem* brushFoam = nullptr;
    engine::Node* horseDirt = nullptr;
    engine::Node* horseFoam = nullptr;
    engine::Node* horseDrops = nullptr;
    std::array<engine::Node*, 3> horseGerms{};
    engine::Node* lipDirt = nullptr;

    // Activity state.
    bool stepArmed[kStepFlags] = {};
    bool stepHeld[kStepFlags] = {};
    bool nailArmed[kNailFlags] = {};
    bool nailHeld[kNailFlags] = {};
    int currentNail = 0;
    std::array<int, grooming::kNails> nailFrames{};
    std::array<engine::Vec2, grooming::kNails> nailHintSpots{};
    std::vector<RubStage> rubStages_;                // the rub rows of groomingSteps(), in order
    std::array<RubStage*, kStepFlags> rubOfStep_{};  // into rubStages_, by step number
    engine::Vec2 lastTouch_;                         // the finger of the current move, world space
};

}  // namespace salon
