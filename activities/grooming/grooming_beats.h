#pragma once
// The beats the grooming activity's sequences are written in: one instruction each (wait,
// play an animation, a sound, a sparkle, show the hint hand, arm the next step, ...). The step
// table spells every step's reaction and end as a list of beats; the scene turns a list into
// an engine action sequence run on a node, or performs a list at once.
//
//   std::vector<Beat> end = {moveTo(67, 340, 0.2), sparkle(), wait(0.22), happyVoice(),
//                            wait(0.5), loop("btn3"), arm(6)};

#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace grooming {

/// The timelines an animation beat plays on.
enum class Clip {
    Scene,  ///< the activity's own timeline ("Level2.csb")
    Hoof,   ///< the hoof close-up ("Level2Working1.csb")
    Horse,  ///< the horse ("Level2Char2.csb")
    Child,  ///< the stable child ("Level2Char1.csb")
};

enum class BeatKind {
    Wait,           ///< `seconds` pass
    Play,           ///< animation `name` of `clip`, once
    Loop,           ///< animation `name` of `clip`, looping
    PauseOn,        ///< the scene timeline held on frame `value`
    Sound,          ///< effect `name`, once
    LoopSound,      ///< effect `name`, looping
    StopSounds,     ///< every effect stopped
    Sparkle,        ///< every effect stopped and the completion burst restarted
    Completion,     ///< the completion sound and the burst restarted
    Burst,          ///< the completion burst restarted
    HappyVoice,     ///< one of the nine happy exclamations, picked at random
    Hint,           ///< the hint hand shown at `at`
    HideHint,       ///< the hint hand hidden
    Arm,            ///< step `value` armed
    ArmNail,        ///< nail `value` armed
    Show,           ///< node `name` shown
    Hide,           ///< node `name` hidden
    Opacity,        ///< node `name` set to opacity `value`
    FadeIn,         ///< node `name` starts fading in over `seconds` (not waited for)
    FadeOut,        ///< node `name` starts fading out over `seconds` (not waited for)
    MoveTo,         ///< the node running the sequence moves to `at` in `seconds` (waited for)
    StillButton,    ///< node `name`'s actions stopped and its scale set to 1
    OpenGate,       ///< the touch gate opened
    CloseGate,      ///< the touch gate closed
    LevelComplete,  ///< the level-complete popup
};

/// One instruction. `name` is an animation, a sound or a node path below the scene root
/// ("working1/hammer"), by kind.
struct Beat {
    BeatKind kind = BeatKind::Wait;
    std::string name;
    double seconds = 0.0;
    engine::Vec2 at;
    int value = 0;
    Clip clip = Clip::Scene;
};

using Beats = std::vector<Beat>;

/// A beat of `kind` with its arguments.
inline Beat beat(BeatKind kind, std::string name = {}, double seconds = 0.0, engine::Vec2 at = {}, int value = 0,
                 Clip clip = Clip::Scene) {
    Beat b;
    b.kind = kind;
    b.name = std::move(name);
    b.seconds = seconds;
    b.at = at;
    b.value = value;
    b.clip = clip;
    return b;
}

inline Beat wait(double seconds) { return beat(BeatKind::Wait, {}, seconds); }
inline Beat play(std::string animation, Clip clip = Clip::Scene) { return beat(BeatKind::Play, std::move(animation), 0, {}, 0, clip); }
inline Beat loop(std::string animation, Clip clip = Clip::Scene) { return beat(BeatKind::Loop, std::move(animation), 0, {}, 0, clip); }
inline Beat pauseOn(int frame) { return beat(BeatKind::PauseOn, {}, 0, {}, frame); }
inline Beat sound(std::string path) { return beat(BeatKind::Sound, std::move(path)); }
inline Beat loopSound(std::string path) { return beat(BeatKind::LoopSound, std::move(path)); }
inline Beat stopSounds() { return beat(BeatKind::StopSounds); }
inline Beat sparkle() { return beat(BeatKind::Sparkle); }
inline Beat completion() { return beat(BeatKind::Completion); }
inline Beat burst() { return beat(BeatKind::Burst); }
inline Beat happyVoice() { return beat(BeatKind::HappyVoice); }
inline Beat hintAt(float x, float y) { return beat(BeatKind::Hint, {}, 0, {x, y}); }
inline Beat hideHint() { return beat(BeatKind::HideHint); }
inline Beat arm(int step) { return beat(BeatKind::Arm, {}, 0, {}, step); }
inline Beat armNail(int nail) { return beat(BeatKind::ArmNail, {}, 0, {}, nail); }
inline Beat show(std::string path) { return beat(BeatKind::Show, std::move(path)); }
inline Beat hide(std::string path) { return beat(BeatKind::Hide, std::move(path)); }
inline Beat opacity(std::string path, int value) { return beat(BeatKind::Opacity, std::move(path), 0, {}, value); }
inline Beat fadeIn(std::string path, double seconds) { return beat(BeatKind::FadeIn, std::move(path), seconds); }
inline Beat fadeOut(std::string path, double seconds) { return beat(BeatKind::FadeOut, std::move(path), seconds); }
inline Beat moveTo(float x, float y, double seconds) { return beat(BeatKind::MoveTo, {}, seconds, {x, y}); }
inline Beat stillButton(std::string path) { return beat(BeatKind::StillButton, std::move(path)); }
inline Beat openGate() { return beat(BeatKind::OpenGate); }
inline Beat closeGate() { return beat(BeatKind::CloseGate); }
inline Beat levelComplete() { return beat(BeatKind::LevelComplete); }

}  // namespace grooming
