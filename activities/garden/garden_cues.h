#pragma once
// Activity 3's own words for the frame's cues (activities/frame/activity_script.h): the
// timelines an animation plays on, the groups of steps a cue arms, and its one cue of its own
// (the watching children start their idle loop). Every stage of garden_steps.h ends in a
// script of cues, played by the frame.
//
//   const Script cues = {wait(1.7), play("musicCome"), wait(1.0), loop("btnAni2", On::Panel),
//                        arm(1, Arm::PlayButton)};

#include "activities/frame/activity_script.h"

namespace salon {

namespace garden {

using namespace cue;

/// The timeline a cue plays on.
enum class On {
    Scene,    ///< the scene file's own timeline
    Panel,    ///< the button panel "btns"
    Player1,  ///< "charPlay1" .. "charPlay3"
    Player2,
    Player3,
    Characters,  ///< both watching children, "char1" and "char2"
    Character1,  ///< "char1" alone
    Character2,  ///< "char2" alone
};

/// What becomes possible when a script has run.
enum class Arm {
    PlayButton,   ///< a play button reacts to a press (index 0..3)
    Pencil,       ///< a pencil can be picked up and pulses (index 0..5)
    GardenStep,   ///< a garden tap reacts (index of its step flag, 6..11)
    FlowerStage,  ///< the flowers can be picked up
    Flower,       ///< the next flower (index 1..3) can be picked up
};

/// The activity's own cues.
enum class Own {
    CharactersIdle,  ///< the watching children start their idle loop
    LastFlowerDone,  ///< the fourth flower is in the vase: the burst, then the level is complete
    PlayButtonFull,  ///< play button `value`'s bar is full: the bar empties and hides, the button
                     ///< is done
};

using Script = Cues;

inline Cue charactersIdle() {
    return own(Own::CharactersIdle);
}

}  // namespace garden

}  // namespace salon
