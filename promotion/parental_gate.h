#pragma once
// The parental gate: nothing leaves the game for a store, a browser or an ad's page until a
// grown-up has answered a question a young child cannot ("Ask a grown-up", then 7 + 5 drawn
// in pictures and six answers to tap). A modal overlay over the running scene
// (docs/overlays.md): while it shows nothing beneath hears a touch, and the back key closes
// it instead of opening the exit dialog.
//
//   ParentalGate::openLink(storeLink);   // asks, and opens the link on the right answer
//
// A right answer closes it and opens the link through the link opener (its checks apply); a
// wrong answer or its cancel button closes it with nothing opened. Three wrong answers in a
// row lock it for 30 s of game time: a way out tapped meanwhile shows the locked gate (a
// padlock and the time running out) with only its cancel button, and the question comes back
// when the time is up. The gate is off when the launch says so (`--no-parental-gate`) or the
// setting "parentalGate" is false: links then open at once.

#include <functional>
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

class ParentalGate : public engine::Layer, public Music {
public:
    /// The setting that turns the gate off when false (default true).
    static constexpr const char* kSettingKey = "parentalGate";
    /// Wrong answers in a row that lock the gate, and for how long.
    static constexpr int kWrongAnswersToLock = 3;
    static constexpr double kLockSeconds = 30.0;
    /// The spoken line when the question shows.
    static constexpr const char* kVoiceLine = "sounds/askGrownUp.mp3";

    /// Whether links wait for the gate: the launch option and the setting both leave it on.
    static bool isEnabled();
    /// Opens `url` once a grown-up passed the gate, or at once when the gate is off or the
    /// link opener would refuse the link anyway (it refuses it and logs). While a gate shows,
    /// another link is not taken (logged).
    static void openLink(const std::string& url);
    /// Shows the gate over the running scene and runs `passed` on the right answer. Null
    /// (logged, `passed` never runs) without a running scene or while a gate already shows.
    static ParentalGate* ask(std::string link, std::function<void()> passed);
    /// The gate on screen, or null.
    static ParentalGate* current();
    /// Makes the gate the engine's link gate, so the web view's and the host's links pass it,
    /// with no wrong answers counted yet (the start hook).
    static void installAsLinkGate();
    /// Forgets wrong answers and the lock (a new launch).
    static void resetLock();

    bool init(std::string link, std::function<void()> passed);
    using engine::Layer::init;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    /// What the gate shows, in design space (the runner reports it).
    engine::LinkGateState state() const;
    const GateQuestion& question() const { return question_; }
    bool isLocked() const;

private:
    void buildPanel();
    void showQuestion();
    void showLock();
    /// Closes the gate; `passed` runs after it left the screen when `open` is true.
    void close(bool open);
    void answer(int choice);
    /// A number drawn with the digit pictures, centred on the node's position.
    engine::Node* makeNumber(int value, float scale);

    std::string link_;
    std::function<void()> passed_;
    GateQuestion question_;
    bool asking_ = false;  // the question shows (not locked)
    bool closed_ = false;
    engine::Node* panel_ = nullptr;
    engine::Node* questionRow_ = nullptr;
    engine::Sprite* cancel_ = nullptr;
    engine::Node* lock_ = nullptr;
    engine::Node* lockFill_ = nullptr;
    std::vector<engine::Sprite*> choices_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};
