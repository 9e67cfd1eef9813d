#pragma once
// The hair part of the make-up activity as data: the girl's hair layers, the cues that arm a
// step (a looping hint animation, the flag that lets it start, a spoken instruction), and the
// five dragged tools (comb, shower, scissor, colour comb, colour brush) as rows of one table,
// each a row of a RubStage. The book and its pages are taps and arm like the rest.
//
//   for (const HairStage& stage : hairStages())
//       if (this->*stage.held && this->*stage.armed) ...   // a RubStage plays stage.rub

#include <string>
#include <vector>

#include "activities/frame/activity_script.h"
#include "activities/frame/rub_stage.h"
#include "engine/core/geometry.h"

namespace salon {

class GamePlaySceneMakeUp;

/// The girl's hair layers the stages change, below her "faceBone".
enum class HairLayer { Comb1, Comb2, Comb3, Cut1, Cut2, Color1, Color2, Color3, Color4 };
constexpr int kHairLayerCount = 9;
/// Path of `layer` below "faceBone" ("hairBone3/hairComb1").
const char* hairLayerPath(HairLayer layer);
/// Path of `layer` below the scene root, through the girl
/// ("char2/.../faceBone/hairBone3/hairComb1").
std::string hairLayerNodePath(HairLayer layer);

/// A flag of the make-up scene (combArmed, showerHeld, ...).
using StageFlag = bool GamePlaySceneMakeUp::*;

/// The steps of the hair chain that a cue arms, each with its flag in the scene.
enum class HairStep { Comb, Shower, Scissor, Book, Page, ColourComb, Brush };
/// The flag of `step` (combArmed, showerArmed, ...).
StageFlag hairStepFlag(HairStep step);
/// The cues that open `step`: its hint animation loops on the scene's timeline, its flag is
/// set and its instruction is spoken.
Cues arming(HairStep step);

/// The scripts between the hair steps that are not a tool's end (those are in hairStages()).
/// After the entry fade: the greeting, then the comb step opens.
Cues introCues();
/// The scissor's first touch of the head: the cut, then the book step opens.
Cues cuttingCues();
/// The book tapped: the page step opens.
Cues bookTappedCues();
/// Page `page` (0 or 1) chosen: the book goes, then the colour comb step opens.
Cues pageChosenCues(int page);
/// The finish moment, once each of the four categories has been put on: a pause for the last
/// pick's own cheer, the star chime, sparkles over the finished look, "She looks great!",
/// then the hint hand shows the next arrow.
Cues lookFinishedCues();

/// The make-up activity's own cues.
enum class MakeUpCue {
    SwapStylistTool,  ///< the stylist puts her round brush away for the powder brush
    PulseTool,        ///< make-up tool `value` (0 to 2) pulses
    FinishSparkles,   ///< the finish sparkles burst over the girl's face
    PointAtNext,      ///< the hint hand shows the next arrow
};
/// The timelines a cue plays on: the scene file's (a cue that names none), the stylist's and
/// the girl's.
enum class MakeUpTimeline { Scene, Stylist, Girl };

/// A dragged-tool stage: the tool and its particle in the scene file, the scene's flags, and
/// the RubStage row (the head "dummyHead" is every stage's target).
struct HairStage {
    const char* name;      ///< for log lines
    const char* tool;      ///< child of the scene file
    const char* particle;  ///< the tool's child, else the first of the scene file's nodes so named
    StageFlag armed;
    StageFlag held;
    /// True: the first touch of the head finishes the stage (the cutting). False: the stage
    /// counts moves on the head until the bar is full.
    bool finishesOnContact = false;
    RubStageRow rub;
};

/// The dragged-tool stages in the order the touch handlers visit them: combing, shower,
/// cutting, colour combing, colour brushing.
const std::vector<HairStage>& hairStages();

/// The hint hand's spot over the head while a tool is held.
constexpr engine::Vec2 kHintSpot{469, 448};

}  // namespace salon
