#pragma once
// Desktop input for the player: the fingers on a touch screen and the mouse are the fingers,
// Escape is the back key.
//
// Every finger on a touch screen is a touch of its own (began, moved, ended; several at once),
// with an id of its own for as long as it is down, in design coordinates. The left button
// pressed, moved and released becomes one touch too. Points go through the director's View
// (window position -> frame pixel -> design point) or, without a view, an exact fit of the
// window. The mouse events SDL makes up for a finger (which == SDL_TOUCH_MOUSEID) and the
// touch events it makes up for the mouse (touchId == SDL_MOUSE_TOUCHID) are ignored, so one
// finger is never two touches. The mouse wheel is handed to a wheel handler with the design
// point under the pointer. Keys are pressed and released
// as engine key codes: Escape (and Android's back) -> KeyCode::Back, Backspace ->
// KeyCode::Backspace, Return, Space and the arrows -> their codes, anything else ->
// KeyCode::Other. A window that is minimised, hidden, loses focus or goes to the background
// cancels every touch that is down; minimised or hidden is the background, restored or shown
// again the foreground.
//
//   SdlInput input;
//   input.setWindowStateHandler([](WindowState s) {
//       s == WindowState::Minimized ? app.didEnterBackground() : app.willEnterForeground();
//   });
//   while (!input.quitRequested()) { input.pollEvents(); director.mainLoop(); ... }

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/geometry.h"

union SDL_Event;

namespace engine {

class Director;

enum class WindowState { Minimized, Restored };

class SdlInput {
  public:
    /// Delivers to `director`'s event dispatcher.
    explicit SdlInput(Director& director);
    SdlInput();
    /// Cancels the touch still down, so the dispatcher does not keep it.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Called once when the window is minimised (or the app goes to the background) and once
    /// when it comes back; repeated reports of the same state are not passed on.
    void setWindowStateHandler(std::function<void(WindowState)> handler) {
        onWindowState_ = std::move(handler);
    }
    /// Called when the user closes the window (SDL_QUIT).
    void setQuitHandler(std::function<void()> handler) { onQuit_ = std::move(handler); }
    /// Called for the mouse wheel with the design point under the pointer and the steps turned
    /// (positive: away from the user, whatever the system's "natural" setting).
    void setWheelHandler(std::function<void(Vec2, float)> handler) {
        onWheel_ = std::move(handler);
    }

    /// Handles one event. True when it was one this helper acts on.
    bool handleEvent(const SDL_Event& event);
    /// Handles every pending SDL event. Returns how many were acted on.
    int pollEvents();

    bool quitRequested() const { return quit_; }
    /// True while the mouse button or a finger is down.
    bool isTouchDown() const { return down_ || !fingers_.empty(); }
    /// How many fingers are down on a touch screen.
    std::size_t fingersDown() const { return fingers_.size(); }
    bool isMinimized() const { return minimized_; }
    /// The design point under window position (`x`, `y`) of window `windowId`.
    Vec2 toDesign(int x, int y, uint32_t windowId) const;
    /// The design point of a finger at (`x`, `y`), fractions of the window's width and height
    /// from its top left corner (as SDL reports fingers).
    Vec2 fingerToDesign(float x, float y) const;
    /// The engine key for an SDL key code (SDL_Keycode).
    static KeyCode keyFor(int32_t sdlKey);

  private:
    using FingerKey = std::pair<int64_t, int64_t>;  // SDL's touch device id and finger id
    bool handleFinger(const SDL_Event& event);
    void cancelTouch();
    void reportState(WindowState state);

    Director& director_;
    std::function<void(WindowState)> onWindowState_;
    std::function<void()> onQuit_;
    std::function<void(Vec2, float)> onWheel_;
    bool down_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    int touchId_ = 0;  // the last engine touch id handed out (mouse and fingers share them)
    int mouseTouch_ = 0;
    Vec2 last_;
    struct Finger {
        int id;
        Vec2 at;
    };
    std::map<FingerKey, Finger> fingers_;
};

}  // namespace engine
