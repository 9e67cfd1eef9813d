#pragma once
// Browser input and lifecycle for the web build, through emscripten/html5.h:
//
// - touches on the canvas are fingers (several at once, each its own touch id), and the mouse
//   is one more finger while its left button is down (a press that started on the canvas is
//   followed until it is released anywhere on the page);
// - Escape and Backspace are the back key (Backspace is kept from the browser), the browser's
//   own back button too (one history entry of the page's own catches it); Return, Space and
//   the arrows are their keys;
// - the tab hidden is the background, shown again the foreground; a page that loses focus or
//   goes to the background cancels the touches still down.
//
// Positions go from CSS pixels of the canvas through the director's View (whose frame size
// the web player keeps at the canvas's CSS size) to design space.
//
//   WebInput input(director, "#canvas");
//   input.setLifecycleHandler([](bool visible) { visible ? Application::enterForeground()
//                                                        : Application::enterBackground(); });

#include <functional>
#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/core/geometry.h"

namespace engine {

class Director;

class WebInput {
  public:
    /// Starts listening on `canvasSelector` and the page; delivers to `director`'s dispatcher.
    WebInput(Director& director, std::string canvasSelector);
    /// Stops listening and cancels the touches still down.
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// Called with false when the tab is hidden and true when it is shown again (once each).
    void setLifecycleHandler(std::function<void(bool visible)> handler) {
        onLifecycle_ = std::move(handler);
    }
    /// Sees every touch that begins before the game does; returning true takes it from the
    /// game (the web player's stand-in ads take their clicks this way).
    void setTouchFilter(std::function<bool(const Vec2& design)> filter) {
        filter_ = std::move(filter);
    }
    /// Sees every key press and release before the game does; returning true takes it from
    /// the game (the web player's stand-in interstitial takes the back key this way).
    void setKeyFilter(std::function<bool(KeyCode, bool pressed)> filter) {
        keyFilter_ = std::move(filter);
    }

    bool isVisible() const { return visible_; }
    std::size_t touchesDown() const { return touches_.size(); }
    /// The design point under CSS pixel (`x`, `y`) of the canvas.
    Vec2 toDesign(double x, double y) const;

    // Called by the browser callbacks (public for them; not for other use).
    void touch(TouchPhase phase, long browserId, double x, double y);
    void key(KeyCode code, bool pressed);
    void visibility(bool visible);
    void cancelAll();
    void backButton();

  private:
    Director& director_;
    std::string canvas_;
    std::function<void(bool)> onLifecycle_;
    std::function<bool(const Vec2&)> filter_;
    std::function<bool(KeyCode, bool)> keyFilter_;
    struct Down {
        int id = 0;
        Vec2 last;
    };
    std::map<long, Down> touches_;  // browser id (mouse: -1) -> engine touch
    int nextId_ = 0;
    bool visible_ = true;
};

/// The engine key for a browser KeyboardEvent.key value (KeyCode::Other for the rest).
KeyCode webKeyFor(const std::string& key);

}  // namespace engine
