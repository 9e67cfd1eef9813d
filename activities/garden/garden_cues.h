#pragma once
// The steps of activity 3 end in short scripts: wait, play an animation on one of the scene's
// timelines, start or stop a sound, burst, cheer, and finally arm what comes next. A script
// is a list of cues; GamePlaySceneLevel3 turns it into one action sequence, so every stage of
// the tables in garden_steps.h is data and one mechanism plays them all.
//
//   const std::vector<Cue> cues = {wait(1.7), once("musicCome"), wait(1.0),
//                                  looping(On::Panel, "btnAni2"), arm(Arm::PlayButton, 1)};

#include <vector>

namespace garden {

/// The timeline a cue plays on.
enum class On {
    Scene,       ///< the scene file's own timeline
    Panel,       ///< the button panel "btns"
    Player1,     ///< "charPlay1" .. "charPlay3"
    Player2,
    Player3,
    Characters,  ///< both watching children, "char1" and "char2"
};

/// What becomes possible when a script has run.
enum class Arm {
    PlayButton,   ///< a play button reacts to a press (index 0..3)
    Pencil,       ///< a pencil can be picked up and pulses (index 0..5)
    GardenStep,   ///< a garden tap reacts (index of its step flag, 6..11)
    FlowerStage,  ///< the flowers can be picked up
};

struct Cue {
    enum class Kind {
        Wait,            ///< `seconds`
        PlayOnce,        ///< animation `name` on `on`, once
        PlayLooping,     ///< animation `name` on `on`, looping
        PauseOn,         ///< `on` held on frame `frame`
        Sound,           ///< effect `name`, once
        LoopSound,       ///< effect `name`, looping
        StopSounds,      ///< every effect stops
        CompletionBurst, ///< the completion sound and the burst particle
        HappyVoice,      ///< one of the nine happy exclamations, at random
        CharactersIdle,  ///< the watching children start their idle loop
        ArmNext,         ///< `arm` / `index` becomes possible
    };
    Kind kind;
    On on = On::Scene;
    const char* name = nullptr;
    double seconds = 0.0;
    int frame = 0;
    Arm arm = Arm::PlayButton;
    int index = 0;
};

using Script = std::vector<Cue>;

inline Cue wait(double seconds) { return {Cue::Kind::Wait, On::Scene, nullptr, seconds}; }
inline Cue once(const char* animation, On on = On::Scene) { return {Cue::Kind::PlayOnce, on, animation}; }
inline Cue looping(On on, const char* animation) { return {Cue::Kind::PlayLooping, on, animation}; }
inline Cue looping(const char* animation) { return looping(On::Scene, animation); }
inline Cue pauseOn(On on, int frame) { return {Cue::Kind::PauseOn, on, nullptr, 0.0, frame}; }
inline Cue sound(const char* path) { return {Cue::Kind::Sound, On::Scene, path}; }
inline Cue loopSound(const char* path) { return {Cue::Kind::LoopSound, On::Scene, path}; }
inline Cue stopSounds() { return {Cue::Kind::StopSounds}; }
inline Cue completionBurst() { return {Cue::Kind::CompletionBurst}; }
inline Cue happyVoice() { return {Cue::Kind::HappyVoice}; }
inline Cue charactersIdle() { return {Cue::Kind::CharactersIdle}; }
inline Cue arm(Arm what, int index = 0) { return {Cue::Kind::ArmNext, On::Scene, nullptr, 0.0, 0, what, index}; }

}  // namespace garden
