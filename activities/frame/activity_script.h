#pragma once
// One way to script an activity: a list of cues (wait, play an animation, a sound, the
// completion burst, a cheer, the hint hand, a node shown or moved, the next step armed, the
// activity's own code, the level-complete popup) turned into one action sequence. A wait is a
// delay of exactly its seconds and a move is a move of exactly its seconds; every other cue is
// an instant step, so the cues between two waits happen in the same frame, in list order.
//
// The frame performs every cue (ActivityFrame::perform); an activity only answers which
// timeline a cue plays on, what arming a step means and what its own cues do.
//
//   using namespace cue;
//   const Cues end = {moveTo(67, 340, 0.2), burst(), wait(0.22), cheer(), wait(0.5),
//                     loop("btn3"), arm(6), voice("sounds/tool/dry.mp3")};
//   playCues(end, tool);   // on the activity frame: the tool runs the sequence
//
// What a cue plays on, arms or names (its target) is in the activity's own words: an enum of
// the activity's, passed as it is and read back by the activity with the same type.
//
//   enum class Clip { Scene, Hoof, Horse, Child };
//   const Cues nail = {play("nailMove1", Clip::Hoof), wait(1.5), arm(1, ArmGroup::Nails)};
//   ... timelineOf(cue.on.as<Clip>()) ...
//
// Voice lines (Voice, RandomVoice, Cheer) go through the one voice of the game: a line that
// starts while another is still speaking stops the older one (Music::playVoice). Effects
// (Sound, LoopSound) play beside them.

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace salon {

/// What a cue plays on, arms or names, as an enumerator of the activity's own enum (the
/// timeline an animation plays on, the step or the group of steps an arm cue arms, the
/// activity's own cue). The frame passes it on untouched; the activity reads it back with the
/// enum it was written with. A cue without a target reads as the enum's first enumerator (the
/// scene file's own timeline, the activity's first group of steps).
class CueTarget {
  public:
    constexpr CueTarget() = default;
    template <class E>
    requires std::is_enum_v<E>
    constexpr CueTarget(E target) : number_(static_cast<int>(target)), named_(true) {}

    /// The target as an `E`.
    template <class E>
    requires std::is_enum_v<E>
    constexpr E as() const { return static_cast<E>(number_); }
    /// True when the cue names a target.
    constexpr explicit operator bool() const { return named_; }
    /// The target's number, for log lines.
    constexpr int number() const { return number_; }

    template <class E>
    requires std::is_enum_v<E>
    friend constexpr bool operator==(const CueTarget& target, E e) { return target.as<E>() == e; }

  private:
    int number_ = 0;
    bool named_ = false;
};

/// The kinds of step; one name each across the game.
enum class CueKind {
    Wait,             ///< `seconds` pass
    Play,             ///< animation `name` on the timeline `on`, once
    Loop,             ///< animation `name` on the timeline `on`, looping
    PauseOn,          ///< the timeline `on` held on frame `value`
    Sound,            ///< effect `name`, once
    Voice,            ///< voice line `name`, once, stopping the line still speaking
    RandomVoice,      ///< voice line `name` + k + ".mp3", k picked from `value` to `last`
    LoopSound,        ///< effect `name`, looping (until effects are stopped)
    StopSounds,       ///< every effect stopped
    Burst,            ///< the completion burst particle restarted, without a sound
    CompletionBurst,  ///< the completion sound and the burst particle restarted
    Cheer,            ///< one of the nine happy exclamations, picked at random
    HintAt,           ///< the hint hand put at `at`, bobbing, and shown
    ShowHint,         ///< the hint hand shown where it was last put
    HideHint,         ///< the hint hand hidden
    Show,             ///< node `name` (a path below the scene root) shown
    Hide,             ///< node `name` hidden
    Opacity,          ///< node `name` set to opacity `value` (kept within 0..255)
    FadeIn,           ///< node `name` starts fading in over `seconds` (not waited for)
    FadeOut,          ///< node `name` starts fading out over `seconds` (not waited for)
    MoveTo,           ///< the node running the sequence moves to `at` in `seconds` (waited for)
    ScaleTo,      ///< the node running the sequence scales to `at` (x, y) in `seconds` (waited for)
    StillButton,  ///< node `name`'s actions stopped and its scale set to 1
    Arm,          ///< step `on`, or step `value` of group `on`, armed (its meaning the activity's)
    OpenGate,     ///< the touch gate opened
    CloseGate,    ///< the touch gate closed
    Own,          ///< the activity's own cue `on`, with `value` and `name`
    LevelComplete,  ///< the level-complete popup
};

/// One step of a script. Which fields a kind reads is said at its kind.
struct Cue {
    CueKind kind = CueKind::Wait;
    std::string name;  ///< an animation, a sound or a node path below the scene root
    double seconds = 0.0;
    engine::Vec2 at;
    int value = 0;  ///< a frame, an opacity, the step of a group to arm
    CueTarget on;   ///< the activity's timeline (none: the scene file's own), step or own cue
    int last = 0;   ///< RandomVoice: the highest number picked
};

using Cues = std::vector<Cue>;

/// Performs a cue at once; the activity frame is one.
class CuePerformer {
  public:
    virtual ~CuePerformer() = default;
    /// Does what `cue` says; `runner` is the node running the sequence (MoveTo moves it).
    virtual void perform(const Cue& cue, engine::Node* runner) = 0;
};

/// The actions of `cues` in order, ready to go into a sequence: a delay per wait, a move of
/// `runner` per MoveTo, a scaling per ScaleTo and a call of `performer` per other cue.
std::vector<engine::FiniteTimeAction*> cueActions(const Cues& cues, CuePerformer& performer,
                                                  engine::Node* runner);
/// `cues` as one sequence for `runner` to run.
engine::FiniteTimeAction* cueSequence(const Cues& cues, CuePerformer& performer,
                                      engine::Node* runner);
/// `cues` in which every move and scaling has become a wait of its length (for a runner that
/// is missing).
Cues movesAsWaits(Cues cues);
/// `parts` one after another.
Cues joinCues(std::initializer_list<Cues> parts);

/// The cue builders, one a kind.
namespace cue {
inline Cue make(CueKind kind, std::string name = {}, double seconds = 0.0, engine::Vec2 at = {},
                int value = 0, CueTarget on = {}) {
    Cue c;
    c.kind = kind;
    c.name = std::move(name);
    c.seconds = seconds;
    c.at = at;
    c.value = value;
    c.on = on;
    return c;
}
inline Cue wait(double seconds) {
    return make(CueKind::Wait, {}, seconds);
}
inline Cue play(std::string animation, CueTarget on = {}) {
    return make(CueKind::Play, std::move(animation), 0, {}, 0, on);
}
inline Cue loop(std::string animation, CueTarget on = {}) {
    return make(CueKind::Loop, std::move(animation), 0, {}, 0, on);
}
inline Cue pauseOn(int frame, CueTarget on = {}) {
    return make(CueKind::PauseOn, {}, 0, {}, frame, on);
}
inline Cue sound(std::string path) {
    return make(CueKind::Sound, std::move(path));
}
inline Cue voice(std::string path) {
    return make(CueKind::Voice, std::move(path));
}
inline Cue randomVoice(std::string folder, int first, int last) {
    Cue c = make(CueKind::RandomVoice, std::move(folder), 0, {}, first);
    c.last = last;
    return c;
}
inline Cue loopSound(std::string path) {
    return make(CueKind::LoopSound, std::move(path));
}
inline Cue stopSounds() {
    return make(CueKind::StopSounds);
}
inline Cue burst() {
    return make(CueKind::Burst);
}
inline Cue completionBurst() {
    return make(CueKind::CompletionBurst);
}
inline Cue cheer() {
    return make(CueKind::Cheer);
}
inline Cue hintAt(float x, float y) {
    return make(CueKind::HintAt, {}, 0, {x, y});
}
inline Cue hintAt(engine::Vec2 spot) {
    return make(CueKind::HintAt, {}, 0, spot);
}
inline Cue showHint() {
    return make(CueKind::ShowHint);
}
inline Cue hideHint() {
    return make(CueKind::HideHint);
}
inline Cue show(std::string path) {
    return make(CueKind::Show, std::move(path));
}
inline Cue hide(std::string path) {
    return make(CueKind::Hide, std::move(path));
}
inline Cue opacity(std::string path, int value) {
    return make(CueKind::Opacity, std::move(path), 0, {}, value);
}
inline Cue fadeIn(std::string path, double seconds) {
    return make(CueKind::FadeIn, std::move(path), seconds);
}
inline Cue fadeOut(std::string path, double seconds) {
    return make(CueKind::FadeOut, std::move(path), seconds);
}
inline Cue moveTo(engine::Vec2 at, double seconds) {
    return make(CueKind::MoveTo, {}, seconds, at);
}
inline Cue moveTo(float x, float y, double seconds) {
    return moveTo(engine::Vec2{x, y}, seconds);
}
inline Cue scaleTo(float x, float y, double seconds) {
    return make(CueKind::ScaleTo, {}, seconds, {x, y});
}
inline Cue stillButton(std::string path) {
    return make(CueKind::StillButton, std::move(path));
}
/// Step `step` of `group` (none: the activity's first group).
inline Cue arm(int step, CueTarget group = {}) {
    return make(CueKind::Arm, {}, 0, {}, step, group);
}
/// `what`: a step of the activity's, or the first step of a group.
inline Cue arm(CueTarget what) {
    return make(CueKind::Arm, {}, 0, {}, 0, what);
}
inline Cue openGate() {
    return make(CueKind::OpenGate);
}
inline Cue closeGate() {
    return make(CueKind::CloseGate);
}
inline Cue own(CueTarget code, int value = 0, std::string name = {}) {
    return make(CueKind::Own, std::move(name), 0, {}, value, code);
}
inline Cue levelComplete() {
    return make(CueKind::LevelComplete);
}
}  // namespace cue

}  // namespace salon
