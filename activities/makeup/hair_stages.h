#pragma once
// The hair part of the make-up activity as data: the girl's hair layers, the cues that arm a
// step (a looping hint animation, the flag that lets it start, a spoken instruction), and the
// five dragged tools (comb, shower, scissor, colour comb, colour brush) as rows of one table.
// GamePlaySceneMakeUp runs every row with the same pick-up, drag, top band, counted move,
// finish, give-up and release code; the book and its pages are taps and arm like the rest.
//
//   for (const HairStage& stage : hairStages())
//       if (this->*stage.held && this->*stage.armed) dragStage(stage, point);

#include <string>
#include <vector>

#include "activities/frame/activity_script.h"
#include "engine/core/geometry.h"

class GamePlaySceneMakeUp;

/// The girl's hair layers the stages change, below her "faceBone".
enum class HairLayer { Comb1, Comb2, Comb3, Cut1, Cut2, Color1, Color2, Color3, Color4 };
constexpr int kHairLayerCount = 9;
/// Path of `layer` below "faceBone" ("hairBone3/hairComb1").
const char* hairLayerPath(HairLayer layer);
/// Path of `layer` below the scene root, through the girl ("char2/.../faceBone/hairBone3/hairComb1").
std::string hairLayerNodePath(HairLayer layer);

/// A flag of the make-up scene (combArmed, showerHeld, ...).
using StageFlag = bool GamePlaySceneMakeUp::*;

/// The steps of the hair chain that a cue arms, each with its flag in the scene.
enum class HairStep { Comb, Shower, Scissor, Book, Page, ColourComb, Brush };
/// The flag of `step` (combArmed, showerArmed, ...).
StageFlag hairStepFlag(HairStep step);
/// The cues that open `step`: its hint animation loops on the scene's timeline, its flag is
/// set and its instruction is spoken.
Cues arming(const char* hintAnimation, HairStep step, const char* voice);

/// The make-up activity's own cues.
enum class MakeUpCue {
    SwapStylistTool,  ///< the stylist puts her round brush away for the powder brush
    PulseTool,        ///< make-up tool `value` (0 to 2) pulses
};
/// The timelines a cue plays on: 0 the scene file's, then the stylist's and the girl's.
enum MakeUpTimeline { kSceneTimeline = 0, kStylistTimeline = 1, kGirlTimeline = 2 };

/// One opacity step of a hair layer on a counted move.
struct LayerChange {
    HairLayer layer;
    int delta;
};

/// Where a layer ends when its stage is finished.
struct LayerEnd {
    HairLayer layer;
    int opacity;
    bool hide;
};

/// When the stage's particle system emits.
enum class StageParticle {
    OnContact,      ///< restarted while the tool touches the head (falling hair, sparkles)
    WhileDragged,   ///< restarted on every move, wherever the tool is (the shower's water)
    Never,          ///< only stopped (the scissor)
};

struct HairStage {
    const char* name;            ///< for log lines
    const char* tool;            ///< child of the scene file
    int pickUpFrame;             ///< the timeline pauses here while the tool is held
    engine::Vec2 rest;           ///< layer space
    const char* loopSound;       ///< looped while the tool works on the head; null: none
    const char* particle;        ///< child of the scene file
    StageParticle particleStart;
    const char* restAnimation;   ///< the hint that replays after a drag is given up or released
    StageFlag armed;
    StageFlag held;
    /// True: the first touch of the head finishes the stage (the cutting). False: the stage
    /// counts moves on the head until the bar is full.
    bool finishesOnContact;
    std::vector<LayerChange> perMove;
    std::vector<LayerEnd> finalChange;
    /// The end sequence, run on the tool after it is back at rest (0.2 s), 0.2 s and a happy
    /// voice: a wait, what comes on the scene, and the arming of the next step.
    Cues end;
};

/// The dragged-tool stages in the order the touch handlers visit them: combing, shower,
/// cutting, colour combing, colour brushing.
const std::vector<HairStage>& hairStages();

/// The steps armed outside the table: the comb by the intro, the book after the cutting, the
/// pages after the book, the colour comb after a page.
const Cues& combArming();
const Cues& bookArming();
const Cues& pageArming();
const Cues& colourCombArming();

/// The progress added to the bar's fill per counted move.
constexpr double kProgressStep = 0.004;
/// The hint hand's spot over the head while a tool is held.
constexpr engine::Vec2 kHintSpot{469, 448};
