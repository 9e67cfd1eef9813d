#pragma once
// The parental gate: nothing leaves the game for a store, a browser or an ad's page until a
// grown-up has answered a question a young child cannot ("Ask a grown-up", then 7 + 5 drawn
// in pictures, its answer typed as two digits on a ten-key pad). A modal overlay over the
// running scene (docs/overlays.md): while it shows nothing beneath hears a touch, and the back
// key closes it instead of opening the exit dialog.
//
//   ParentalGate::openLink(storeLink);   // = engine::openLinkOutOfGame: asks, opens on the right
//   answer
//
// The second digit typed decides: the right sum closes the gate and opens the link through the
// door out of the game (engine::openLinkOutOfGame, then the link opener and its checks); a
// wrong one, the cancel button or the back key close it with nothing opened. A key or the
// cancel button acts when its finger is lifted, and only when no other finger touched the gate
// meanwhile: a whole hand on the pad is no answer. Wrong answers lock the gate for longer and
// longer (promotion/gate_lock.h, kept over a restart): a way out tapped meanwhile shows the
// locked gate (a padlock and the time running out) with only its cancel button, and the
// question comes back when the time is up. The gate is off when the launch says so
// (`--no-parental-gate`) or the setting "parentalGate" is false: links then open at once.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "engine/services/link_gate.h"
#include "promotion/gate_question.h"
#include "shared/music.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Sprite;
class Touch;
}  // namespace engine

namespace salon {

class ParentalGate : public engine::Layer, public Music {
  public:
    /// The spoken line when the question shows.
    static constexpr const char* kVoiceLine = "sounds/askGrownUp.mp3";
    /// The pad's keys in their places, left to right, top row first.
    static constexpr int kKeys = 10;

    /// Whether links wait for the gate: the launch option and the setting both leave it on.
    static bool isEnabled();
    /// Every way out of the game calls it: the door out (engine::openLinkOutOfGame) asks the
    /// gate when it is on and the link opener would take the link, and opens it once a
    /// grown-up passed. While a gate shows, another link is not taken (logged).
    static void openLink(const std::string& url);
    /// Shows the gate over the running scene and runs `passed` on the right answer. Null
    /// (logged, `passed` never runs) without a running scene or while a gate already shows.
    static ParentalGate* ask(std::string link, std::function<void()> passed);
    /// The gate on screen, or null.
    static ParentalGate* current();
    /// Makes the gate the engine's link gate, so every link out of the game passes it, and
    /// starts its clock for this launch (the start hook). A lock stored by an earlier launch
    /// holds on.
    static void installAsLinkGate();
    /// Forgets wrong answers and the lock.
    static void resetLock();

    bool init(std::string link, std::function<void()> passed);
    using engine::Layer::init;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, bool lifted);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    /// What the gate shows, in design space (the runner reports it).
    engine::LinkGateState state() const;
    const GateQuestion& question() const { return question_; }
    /// The digits typed so far.
    const std::string& typed() const { return typed_; }
    bool isLocked() const;

  private:
    /// A finger on the gate: what it went down on, and whether it stayed the only one.
    struct Press {
        int target = -1;  // a key's index, kCancelTarget, or -1
        bool alone = true;
    };
    static constexpr int kCancelTarget = -2;

    void buildPanel();
    void showQuestion();
    void showLock();
    /// Closes the gate; `passed` runs after it left the screen when `open` is true.
    void close(bool open);
    void type(int digit);
    void answer();
    int targetAt(const engine::Vec2& point) const;
    void pressKey(int target, bool down);
    /// A number drawn with the digit pictures, centred on the node's position.
    engine::Node* makeNumber(int value, float scale);
    engine::Node* makeDigit(char digit, float scale);

    std::string link_;
    std::function<void()> passed_;
    GateQuestion question_;
    std::string typed_;
    bool asking_ = false;  // the question shows (not locked)
    bool closed_ = false;
    std::map<int, Press> fingers_;  // touch id: its press
    engine::Node* panel_ = nullptr;
    engine::Node* questionRow_ = nullptr;
    std::vector<engine::Node*> slots_;
    engine::Sprite* cancel_ = nullptr;
    engine::Node* lock_ = nullptr;
    engine::Node* lockFill_ = nullptr;
    engine::Node* pad_ = nullptr;
    std::vector<engine::Sprite*> keys_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};

}  // namespace salon
