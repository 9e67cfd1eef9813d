#pragma once
// The grooming activity's own words for the frame's cues (activities/frame/activity_script.h):
// the four timelines an animation plays on and the nails as a group of steps of their own.
// The step table spells every step's reaction and end as a list of cues.
//
//   Cues end = {moveTo(67, 340, 0.2), stopSounds(), burst(), wait(0.22), cheer(),
//               wait(0.5), loop("btn3"), arm(6)};
//   Cues nail = {play("nailMove1", Clip::Hoof), wait(1.5), arm(1, ArmGroup::Nails)};

#include "activities/frame/activity_script.h"

namespace salon {

namespace grooming {

using namespace cue;

/// The timelines an animation cue plays on.
enum class Clip {
    Scene,  ///< the activity's own timeline ("Level2.csb")
    Hoof,   ///< the hoof close-up ("Level2Working1.csb")
    Horse,  ///< the horse ("Level2Char2.csb")
    Child,  ///< the stable child ("Level2Char1.csb")
};

/// The groups of steps a cue arms: the chain's steps (0 to 21, the group of a cue that names
/// none) and the nine nails.
enum class ArmGroup { Steps, Nails };

}  // namespace grooming

}  // namespace salon
