#pragma once
// The grooming activity's own words for the frame's cues (activities/frame/activity_script.h):
// the four timelines an animation plays on and the nails as a group of steps of their own.
// The step table spells every step's reaction and end as a list of cues.
//
//   Cues end = {moveTo(67, 340, 0.2), stopSounds(), burst(), wait(0.22), cheer(),
//               wait(0.5), loop("btn3"), arm(6)};
//   Cues nail = {play("nailMove1", Clip::Hoof), wait(1.5), arm(1, kNailGroup)};

#include <string>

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

/// The groups of steps a cue arms: the chain's steps (0 to 21) and the nine nails.
enum ArmGroup { kStepGroup = 0, kNailGroup = 1 };

using cue::loop;
using cue::play;
inline Cue play(std::string animation, Clip clip) {
    return cue::play(std::move(animation), int(clip));
}
inline Cue loop(std::string animation, Clip clip) {
    return cue::loop(std::move(animation), int(clip));
}

}  // namespace grooming

}  // namespace salon
