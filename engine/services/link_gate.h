#pragma once
// The one door for links that leave the game (a store page, a browser): the web view's links,
// the host shell's ads and the game's own buttons all go through openLinkOutOfGame(). A game
// may install a gate in front of it (a parental gate: a question a grown-up answers) that
// decides, now or later, whether the link goes on to the link opener (Services::links(),
// whose checks still apply). Without a gate the link goes to the opener at once.
//
//   setLinkGate(std::make_shared<MyGate>());   // the game, at start
//   openLinkOutOfGame("market://details?id=net.zorbeta.tavilomerix");
//
// The engine never includes game code: the gate is an interface the game implements. Its
// state() is what the headless runner reports, so a script can answer the question.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

/// What a gate shows, for reports: the question and the choices with their places.
struct LinkGateState {
    struct Choice {
        int value = 0;  ///< what the choice stands for (a key's digit)
        Rect box;       ///< where it is, in design space
    };
    bool shown = false;      ///< the gate is on screen
    bool locked = false;     ///< it refuses every answer for now
    double lockedFor = 0.0;  ///< seconds of game time until it answers again
    std::string question;    ///< the question as a grown-up reads it ("7 + 5"), empty when locked
    int answer = 0;          ///< the right answer (typed digit by digit on the choices)
    std::string typed;       ///< the digits typed so far
    std::vector<Choice> choices;
    Rect cancel;       ///< the button that closes the gate
    std::string link;  ///< the link waiting for the answer
};

class LinkGate {
  public:
    virtual ~LinkGate() = default;
    /// Decides about `url`: calls `open` (now or later) when it may leave, never otherwise.
    virtual void ask(const std::string& url, std::function<void()> open) = 0;
    /// What the gate shows now.
    virtual LinkGateState state() const = 0;
};

/// Installs `gate` (null: links open at once).
void setLinkGate(std::shared_ptr<LinkGate> gate);
/// The installed gate, or null.
LinkGate* linkGate();
/// Every link out of the game: through the gate when one is installed, then to the link
/// opener. A link the opener would refuse anyway goes to it at once (it refuses and logs it),
/// with no question asked.
void openLinkOutOfGame(const std::string& url);

}  // namespace engine
