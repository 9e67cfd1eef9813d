#pragma once
// The stages of activity 3 as tables: the four hold-to-fill play buttons, the six pencils of
// the picture book and the six garden taps. GamePlaySceneLevel3 has one mechanism for each
// kind of stage and reads everything that differs from these rows.

#include <array>

#include "activities/frame/rub_stage.h"
#include "activities/garden/garden_cues.h"
#include "engine/core/geometry.h"

namespace salon {

namespace garden {

/// A play button: held down, it makes its player play while the progress bar fills.
struct PlayButtonStep {
    const char* button;    ///< child of "btns"
    Script whileHeld;      ///< started at the press
    const char* voice;     ///< spoken at the press (pressScript)
    double fillSeconds;    ///< time to fill an empty bar
    Script afterFill;      ///< the two sounds and the end actions, after the bar is full
    Script releasedEarly;  ///< the finger lifted before the bar was full
};

/// A pencil of the picture book: dragged onto its spot and rubbed until the bar is full.
struct PencilStep {
    const char* pencil;     ///< child of the scene
    const char* target;     ///< the box it is rubbed on
    const char* colour;     ///< the colour layer, child of "book" (path "book/" + colour)
    engine::Vec2 hintSpot;  ///< where the hint hand points while it is held
    engine::Vec2 rest;      ///< its place beside the book
    Script handOver;        ///< after the cheer: what comes next
};

/// A garden tap: a tap on the tool plays its work and then arms the next tap.
struct GardenStep {
    int flag;          ///< its entry of the step flags
    const char* tool;  ///< child of the scene
    Script work;       ///< everything after the tap
};

extern const std::array<PlayButtonStep, 4> kPlayButtons;

/// After the entry fade: the greeting, the button panel comes in and the first button reacts.
Script introScript();

/// What a press of play button `k` runs on the progress fill, whose scale is `fill` at the
/// press: the button's line, the fill growing to full in what is left of the button's time
/// with "hold it" said once the line is over, then the end of the row. A press that finds
/// little time left skips the lines that would not be over before the fill is full.
Script pressScript(int k, engine::Vec2 fill);
/// Into a press, "hold it" is said this late (after the button's line) and only when this
/// much of the fill is still left after it.
constexpr double kHoldItAt = 3.0;
constexpr double kHoldItRoom = 2.0;
/// The button's line is said only when the fill has more than this left.
constexpr double kLineRoom = 3.0;

/// Flower `i` (0 to 3) dropped in the vase: it flies in; the next flower reacts, or after the
/// last the own cue LastFlowerDone starts lastFlowerScript().
Script flowerDropScript(int i);
/// After the last flower: the burst, a cheer, the flowers settle and the level is complete.
Script lastFlowerScript();
extern const std::array<PencilStep, 6> kPencils;
extern const std::array<GardenStep, 6> kGardenSteps;

/// The rub stage of pencil i (rub_stage.h): picked up (its pulse stops), rubbed on
/// its spot with the pencil sound and the star particle, its colour layer filling in; full,
/// it flies back, a cheer, and its hand-over. Given up, it flies back and pulses again.
const std::array<RubStageRow, 6>& pencilRubs();

/// Entries of the step flags: the pencils first, then the garden taps.
constexpr int kFirstGardenFlag = 6;
constexpr int kStepFlags = kFirstGardenFlag + 6;

/// Scene timeline frames where flower 1..4 is at home and the ones before it are in the vase.
constexpr std::array<int, 4> kFlowerFrames = {2330, 2430, 2530, 2630};
/// Where the hint hand points while a flower is held: the vase.
constexpr engine::Vec2 kFlowerHintSpot{499, 366};

}  // namespace garden

}  // namespace salon
