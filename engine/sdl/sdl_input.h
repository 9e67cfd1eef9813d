#pragma once
// Desktop input for the player: the mouse is the finger, Escape is the back key.
//
// The left button pressed, moved and released becomes one touch (began, moved, ended) in
// design coordinates, through the director's View (window position -> frame pixel ->
// design point) or, without a view, an exact fit of the window. Keys are pressed and released
// as engine key codes: Escape (and Android's back) -> KeyCode::Back, Backspace ->
// KeyCode::Backspace, Return, Space and the arrows -> their codes, anything else ->
// KeyCode::Other. A window that is minimised, loses focus or goes to the background while
// the button is down cancels the touch.
//
//   SdlInput input;
//   input.setWindowStateHandler([](WindowState s) {
//       s == WindowState::Minimized ? app.didEnterBackground() : app.willEnterForeground();
//   });
//   while (!input.quitRequested()) { input.pollEvents(); director.mainLoop(); ... }

#include <cstdint>
#include <functional>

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
    void setWindowStateHandler(std::function<void(WindowState)> handler) { onWindowState_ = std::move(handler); }
    /// Called when the user closes the window (SDL_QUIT).
    void setQuitHandler(std::function<void()> handler) { onQuit_ = std::move(handler); }

    /// Handles one event. True when it was one this helper acts on.
    bool handleEvent(const SDL_Event& event);
    /// Handles every pending SDL event. Returns how many were acted on.
    int pollEvents();

    bool quitRequested() const { return quit_; }
    bool isTouchDown() const { return down_; }
    bool isMinimized() const { return minimized_; }
    /// The design point under window position (`x`, `y`) of window `windowId`.
    Vec2 toDesign(int x, int y, uint32_t windowId) const;
    /// The engine key for an SDL key code (SDL_Keycode).
    static KeyCode keyFor(int32_t sdlKey);

private:
    void cancelTouch();
    void reportState(WindowState state);

    Director& director_;
    std::function<void(WindowState)> onWindowState_;
    std::function<void()> onQuit_;
    bool down_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    int touchId_ = 0;
    Vec2 last_;
};

}  // namespace engine
