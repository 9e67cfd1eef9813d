#pragma once
// The player's core: what the window, the browser tab and the headless runner share once each
// has chosen its backends. It owns the host shell (when the host's ads are played), the frame
// steps' hooks (the services' pump and save, the host shell's clock), the rules of the
// background, the rules for the ads' input under and over the game's modal overlays, the fit
// of the picture in the window and the end of the game. A front end only turns its device's
// events into calls here and into the engine's events, runs the frames and draws.
//
//   PlayerCore core({.dataDirectory = dir, .hostShell = true});
//   backends.host = core.makeHostBridge();
//   Services::install(std::move(backends));
//   if (!core.launch(error)) return fail(error);
//   core.frameResized({1280, 720});     // logs "window 1280x720: game at 1080x720 from 100,0"
//   if (!core.takePress(at)) ...        // else the press goes to the game
//   core.enterBackground();             // minimised: frames stop, sounds hold, ads' clocks stop
//   while (!core.ended()) director.mainLoop();
//   core.shutdown();

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/geometry.h"
#include "player/core/view_fit.h"

namespace engine {
class HostMethodTable;
class RenderQueue;
}  // namespace engine

namespace salon {

class HostShell;

struct CoreSetup {
    std::string dataDirectory;     ///< the writable directory
    bool hostShell = true;         ///< the host shell plays the host (else the front end's own)
    FitMode fit = FitMode::Whole;  ///< how the design area fills the window
    bool handheld = false;         ///< a phone or tablet: upright, it shows the turn picture
};

class PlayerCore {
  public:
    explicit PlayerCore(CoreSetup setup);
    ~PlayerCore();
    PlayerCore(const PlayerCore&) = delete;
    PlayerCore& operator=(const PlayerCore&) = delete;

    /// The host shell, or null when the front end plays the host itself.
    HostShell* hostShell() const { return shell_.get(); }
    /// A host bridge bound to the host shell (null without one); the core must outlive it.
    std::unique_ptr<engine::HostMethodTable> makeHostBridge();

    /// After Services::install: the frame hooks, the drawing over the game (attach()), the game
    /// started through its native start hook, the fit applied. False with `error` when it did
    /// not start.
    bool launch(std::string& error);
    /// The host shell's clock as a frame hook and the core's drawing over every frame, without
    /// starting a game (launch() does it; tests of the core alone call it).
    void attach();
    /// Ends the game (if it has not ended), tears the scenes down and shuts the services down.
    void shutdown();
    /// True once the game has ended ("yes" in the exit dialog, or end()).
    bool ended() const;

    /// The window (or canvas) is `frame` pixels now: the view fits the design area in it, the
    /// log names the fit when it changed, and a portrait frame shows the turn picture.
    void frameResized(const engine::Size& frame);
    const ViewFit& fit() const { return fit_; }
    /// True while the frame is taller than wide: the game is covered by the turn picture.
    bool portrait() const { return fit_.portrait; }

    /// The app goes to the background (minimised, tab hidden, the host's pause): the frames
    /// stop, every sound holds and the host shell's clocks stop with the frames. Once only.
    void enterBackground();
    /// It comes back: all resume. Once only.
    void enterForeground();
    bool inBackground() const { return background_; }

    /// A press (mouse button or finger) going down at `design`: true when it is not the
    /// game's (an ad took it, or the turn picture covers the game).
    bool takePress(const engine::Vec2& design);
    /// A back key press or release: true when it is not the game's (an interstitial is up:
    /// its release closes it).
    bool takeBackKey(bool pressed);
    /// True while the moves and releases of a press the game did not get are to be dropped.
    bool holdsFollowUps() const;

    /// What the core knows, for the front ends' state reports ("player"): the fit's log line,
    /// the background, the turn picture, and what the host shell shows.
    nlohmann::json state() const;
    /// Queues what the core draws over the game now (the host shell's ads or the turn picture).
    void drawOver(engine::RenderQueue& queue) const;

  private:
    CoreSetup setup_;
    std::unique_ptr<HostShell> shell_;
    ViewFit fit_;
    bool fitKnown_ = false;
    std::string loggedFit_;  // the fit the log named last
    bool attached_ = false;
    bool background_ = false;
    int clockHook_ = 0;
};

}  // namespace salon
