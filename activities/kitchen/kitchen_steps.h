#pragma once
// The kitchen's cooking steps in their fixed order and the timed sequences between them,
// written as data: a script of the frame's cues (waits, animations of the kitchen's timeline,
// sounds, the kitchen's two completion cues, the arming of the next step) that the frame plays
// as one action sequence on the layer. Arming a step sets its ready flag; its voice line
// follows in the script.
//
//   const KitchenScript& s = finishScript(KitchenStep::Flour);   // what follows the flour
//   // wait 0.3, "flourMove" once, the pouring sound looping, wait 3.333, tool completion,
//   // wait 1.5, "sugarAni" looping, the sugar step opens with its voice line

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "activities/frame/activity_script.h"

namespace salon {

/// The steps in the order they are played. Each has a ready flag; only the current one is set.
enum class KitchenStep {
    Flour,
    Sugar,
    Egg,
    Jug,
    Spoon,
    Bowl,
    Oven,
    Cut1,
    Cut2,
    Cut3,
    Cut4,
    Cut5,
    Water,
    Salt1,
    Salt2,
    Salt3,
    Stove,
    Count
};
constexpr std::size_t kKitchenStepCount = std::size_t(KitchenStep::Count);

/// The `n`-th cut (1 to 5) and the `n`-th salt (1 to 3).
constexpr KitchenStep cutStep(int n) {
    return KitchenStep(int(KitchenStep::Cut1) + n - 1);
}
constexpr KitchenStep saltStep(int n) {
    return KitchenStep(int(KitchenStep::Salt1) + n - 1);
}

/// The timelines a cue plays on: the kitchen's (a cue that names none) and the two chefs'.
enum class KitchenTimeline { Kitchen, Chef1, Chef2 };

/// The voice line said when `step` opens, or null. Every script says it right after the
/// step's arming cue.
const char* openingVoice(KitchenStep step);

using KitchenScript = Cues;

/// After the entry fade: the start voice, the utensils come in, the flour step opens.
const KitchenScript& introScript();
/// What follows when `step` is finished (its item dropped on its target, or tapped).
const KitchenScript& finishScript(KitchenStep step);
/// What follows the cake's tick: the cake goes, the third fruit comes, the third cut opens.
const KitchenScript& cakeTickScript();
/// What follows the soup's tick: the soup settles, the burst, the level-complete popup.
const KitchenScript& soupTickScript();

}  // namespace salon
