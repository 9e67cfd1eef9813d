#pragma once
// The grooming chain as one table: every step from the magnifier to the hammer, a tap step or
// a rub stage, with the nodes it touches and its cues. A tap step's sequence arms the step
// after it; a rub stage is a row of a RubStage (what a pick-up shows, what a rub
// changes, the end that arms the next step, the way back when the drag is given up).
// GamePlaySceneCleaning runs every row with the same mechanism; the nine nails between steps
// 19 and 20 are the nail table below.
//
//   for (const GroomingStep& s : groomingSteps())
//       if (s.kind == StepKind::Rub) ...   // soap, shower, dryer, brush, towel, ear bud, sponge

#include <array>
#include <vector>

#include "activities/frame/rub_stage.h"
#include "activities/grooming/grooming_beats.h"
#include "engine/core/geometry.h"

namespace salon {

namespace grooming {

enum class StepKind {
    Tap,  ///< one tap runs a fixed sequence
    Rub,  ///< a press picks a tool up; rubs on the target fill the progress bar (rub_stage.h)
};

struct GroomingStep {
    int number;  ///< index into the armed and held flags
    StepKind kind;
    const char* pressed;  ///< node path of what is tapped or pressed
    /// Tap: the node that runs `sequence`. Rub: the dragged tool.
    const char* runner;
    /// Tap: what happens at once.
    Cues onPress = {};
    /// Tap: the sequence whose end arms the next step.
    Cues sequence = {};

    // Rub stages only.
    const char* target = nullptr;    ///< rubs count while the tool's box meets this box
    const char* particle = nullptr;  ///< restarted while the tool rubs
    const char* stopsParticle =
        nullptr;  ///< stopped when the drag ends or the stage finishes; null: `particle`
    bool dustFollowsFinger = false;  ///< the dust cloud is put under the finger on each move
    RubStageRow rub = {};
};

/// After the entry fade: the greeting, the tools come in and the magnifier's button starts
/// its hint.
Cues introCues();

/// Steps 0 to 21, in the order the touch handler tests them.
const std::vector<GroomingStep>& groomingSteps();

/// The step that the nail test comes before, in the order of the touch handler.
constexpr int kStepAfterNails = 20;

/// Nails: each is "nail" + (i + 1), its hole "oldNail" + (i + 1), both in the hoof close-up.
constexpr int kNails = 9;
constexpr engine::Vec2 kNailRest{648, 92};
/// Hoof timeline frames on which nail i is held ready.
constexpr std::array<int, kNails> kNailFrames = {810,  910,  1020, 1110, 1210,
                                                 1310, 1410, 1510, 1610};
/// Where the hand points while nail i is held (above its hole).
constexpr std::array<engine::Vec2, kNails> kNailHintSpots = {{{599, 299},
                                                              {589, 226},
                                                              {569, 175},
                                                              {526, 152},
                                                              {469, 136},
                                                              {415, 154},
                                                              {374, 191},
                                                              {350, 253},
                                                              {354, 298}}};

/// The beats of nail i going back to the dish, run on the layer after its 0.2 s move.
Cues nailReturn(int nail);
/// The beats of nail i dropped into its hole, run on the layer.
Cues nailDriven(int nail);

}  // namespace grooming

}  // namespace salon
