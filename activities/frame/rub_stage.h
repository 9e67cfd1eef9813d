#pragma once
// One rub stage: a tool is picked up, follows the finger, and every move in which its box
// meets the target's counts one rub, filling the frame's progress bar by kRubProgressStep;
// when the bar is full the stage finishes (the completion burst, the tool runs its end). The
// finger lifted, or the tool taken into the top band, gives the drag up: the tool goes back
// and the progress stays. A row says what differs from one stage to the next; the activity
// finds the nodes and keeps the flags, and the stage plays itself on the activity's frame.
//
//   RubStageRow soap{.pickUpFrame = 390, .hintSpot = {500, 290},
//                    .loopSound = "sounds/tool/rub.mp3",
//                    .end = {moveTo(67, 340, 0.2), arm(6)},
//                    .givenUp = {moveTo(67, 340, 0.2), openGate()}};
//   RubStage stage{*this, &soap, armed, held};
//   stage.tool = nodeAt("soap");
//   stage.target = nodeAt("dummy");
//   stage.pickUp();           // touch began on the tool
//   stage.drag(point);        // each move, in the space of the tool's parent
//   stage.giveUp();           // touch ended

#include <functional>
#include <string>
#include <vector>

#include "activities/frame/activity_script.h"
#include "engine/core/geometry.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

namespace salon {

class ActivityFrame;

/// Horizontal scale of the progress fill gained per counted rub.
constexpr double kRubProgressStep = 0.004;

/// The progress every rub stage of an activity fills (activity 3's play buttons fill the same
/// bar): the scene file's bar and its fill, whose horizontal scale runs from 0 to 1, and
/// whether a rub's looping sound plays for the current drag. The frame finds the bar.
struct RubProgress {
    engine::Node* bar = nullptr;   ///< in the scene file, when the table names one
    engine::Node* fill = nullptr;  ///< child of bar
    /// A rub's looping sound has been started for the current drag.
    bool loopSoundOn = false;
};

/// When the stage's particle system is restarted (it is never restarted while running).
enum class RubParticle {
    OnContact,     ///< on every counted rub (falling hair, foam, sparkles)
    WhileDragged,  ///< on every move, wherever the tool is (the shower's water)
    Never,         ///< only stopped
};

/// A change of a layer's opacity by `delta` per counted rub, kept within 0..255.
struct RubFade {
    std::string layer;  ///< node path below the scene root
    int delta;
};

/// The values of one rub stage. Spell only what differs from these defaults.
struct RubStageRow {
    /// The scene timeline is held on this frame while the tool is held; negative: left alone.
    int pickUpFrame = -1;
    /// The pick-up stops the tool's own actions (the pulse of a waiting pencil).
    bool pickUpStopsTool = false;
    /// Performed at the pick-up, before the hint hand shows (shows and hides of the tool).
    Cues onPickUp = {};
    /// The hint hand points here (layer space) while the tool is held.
    engine::Vec2 hintSpot = {};
    /// Looped from the first counted rub until the drag ends; null: none.
    const char* loopSound = nullptr;
    RubParticle particleStart = RubParticle::OnContact;
    /// The particle is put on the target's position when it is restarted.
    bool particleOnTarget = false;
    /// A drag given up in the top band leaves the particle running (the finger lifted stops it).
    bool bandKeepsParticle = false;
    /// Opacity changes of one counted rub.
    std::vector<RubFade> perRub = {};
    /// Performed at once when the bar is full.
    Cues finalChange = {};
    /// Played after the completion sound when the bar is full; null: none.
    const char* extraSound = nullptr;
    /// Run by the tool when the bar is full (its way back, the cheer, the next step armed).
    Cues end = {};
    /// Run by the tool when the drag is given up; its last cue opens the touch gate again.
    Cues givenUp = {};
};

/// A rub stage in play on `frame`: its row, the nodes the activity found for it and the
/// activity's flags.
class RubStage {
  public:
    RubStage(ActivityFrame& frame, const RubStageRow* row, bool& armed, bool& held)
        : row(row), armed(&armed), held(&held), frame_(&frame) {}

    /// The pick-up of the tool: the selection sound, the pick-up pose, the hint hand at the
    /// row's spot. The stage stays armed.
    void pickUp();
    /// One move of the held tool to `point` (in the space of the tool's parent). A tool already
    /// in the top band gives the drag up instead; a move on the target counts a rub.
    void drag(const engine::Vec2& point);
    /// The drag given up (the finger lifted, or `inBand`: the tool taken into the top band):
    /// the tool runs the row's way back with the touch gate closed; the progress stays.
    void giveUp(bool inBand = false);

    const RubStageRow* row;
    bool* armed;                     ///< the stage may be picked up (the activity's flag)
    bool* held;                      ///< its tool is being dragged (the activity's flag)
    engine::Node* tool = nullptr;    ///< the dragged tool; null: the stage does nothing
    engine::Node* target = nullptr;  ///< rubs count while the tool's box meets this one's
    engine::ParticleSystem* particle = nullptr;  ///< restarted as the row says
    /// Stopped when the drag ends or the stage finishes.
    engine::ParticleSystem* stoppedParticle = nullptr;
    /// Set: the first contact with the target calls it instead of counting (the cutting).
    std::function<void()> onContact;
    /// Set: called after every move that kept the drag going, before the contact test.
    std::function<void()> onMoved;

  private:
    void countRub();
    void finish();

    ActivityFrame* frame_;
};

}  // namespace salon
