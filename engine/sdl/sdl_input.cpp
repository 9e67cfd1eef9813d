/*
 * Translates SDL events into touches, keys and window states for the director. pollEvents() drains
 * SDL's queue into handleEvent(), which dispatches at once on the calling thread. One touch exists
 * at a time, held in down_, touchId_ and last_: a press starts it, motion and release count only
 * while it is down, and cancelTouch() ends it early at its last known point.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/core/view.h"

namespace engine {
namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode key;
};

constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back},      {SDLK_AC_BACK, KeyCode::Back}, {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_RETURN, KeyCode::Enter},     {SDLK_KP_ENTER, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space},
    {SDLK_LEFT, KeyCode::Left},        {SDLK_RIGHT, KeyCode::Right},  {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},
};

}  // namespace

SdlInput::SdlInput(Director& director) : director_(director) {}
SdlInput::SdlInput() : SdlInput(Director::instance()) {}
// The director is held by reference and must outlive this object, since a Cancelled touch may
// still be dispatched through it here.
SdlInput::~SdlInput() { cancelTouch(); }

KeyCode SdlInput::keyFor(int32_t sdlKey) {
    for (const KeyMapping& m : kKeys)
        if (m.sdl == sdlKey) return m.key;
    return KeyCode::Other;
}

Vec2 SdlInput::toDesign(int x, int y, uint32_t windowId) const {
    View* view = director_.getOpenGLView();
    Size frame = view ? view->getFrameSize() : Size(960, 640);
    // The window is taken to be as large as the frame, a scale of 1, unless SDL knows the window
    // id and reports a size above zero.
    Size window = frame;
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) window = Size(float(ww), float(wh));
    }
    // Window coordinates to frame pixels: equal unless the view was not told of a resize.
    Vec2 pixel(float(x) * frame.width / window.width, float(y) * frame.height / window.height);
    if (view) return view->frameToDesign(pixel);
    // Window y grows downwards and design y upwards, hence the flip. Without a view, a click at
    // (480, 320) in a 1920x1280 window becomes pixel (240, 160) and then design point (240, 480).
    return {pixel.x / frame.width * 960.f, (1.f - pixel.y / frame.height) * 640.f};
}

void SdlInput::cancelTouch() {
    if (!down_) return;
    // Cleared before the dispatch, so a handler that leads back here does not cancel the same
    // touch twice.
    down_ = false;
    director_.eventDispatcher().dispatchTouch(TouchPhase::Cancelled, touchId_, last_);
}

void SdlInput::reportState(WindowState state) {
    bool minimized = state == WindowState::Minimized;
    // A window event and an app event can both report one change, and the second is dropped here.
    // The state starts as not minimised, so a Restored that comes first is dropped too.
    if (minimized == minimized_) return;
    minimized_ = minimized;
    // The touch is cancelled before the handler runs, so the handler already finds no touch down.
    if (minimized) cancelTouch();
    if (onWindowState_) onWindowState_(state);
}

bool SdlInput::handleEvent(const SDL_Event& e) {
    EventDispatcher& dispatcher = director_.eventDispatcher();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press while a touch is down is ignored, so its id and position stay those
            // of the first press.
            if (e.button.button != SDL_BUTTON_LEFT || down_) return false;
            down_ = true;
            ++touchId_;
            last_ = toDesign(e.button.x, e.button.y, e.button.windowID);
            dispatcher.dispatchTouch(TouchPhase::Began, touchId_, last_);
            return true;
        case SDL_MOUSEMOTION:
            if (!down_) return false;
            last_ = toDesign(e.motion.x, e.motion.y, e.motion.windowID);
            dispatcher.dispatchTouch(TouchPhase::Moved, touchId_, last_);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !down_) return false;
            // Cleared first, so isTouchDown() is already false while the Ended touch is being
            // handled.
            down_ = false;
            last_ = toDesign(e.button.x, e.button.y, e.button.windowID);
            dispatcher.dispatchTouch(TouchPhase::Ended, touchId_, last_);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key gives one press and one release; the repeats SDL sends in between are
            // dropped.
            if (e.key.repeat) return false;
            dispatcher.dispatchKey(keyFor(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    reportState(WindowState::Minimized);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    reportState(WindowState::Restored);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (!down_) return false;
                    cancelTouch();
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (View* view = director_.getOpenGLView(); view && e.window.data1 > 0 && e.window.data2 > 0) {
                        view->setFrameSize({float(e.window.data1), float(e.window.data2)});
                        return true;
                    }
                    return false;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            reportState(WindowState::Minimized);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            reportState(WindowState::Restored);
            return true;
        case SDL_QUIT:
            // Set before the handler is called, so quitRequested() is already true inside it.
            quit_ = true;
            if (onQuit_) onQuit_();
            return true;
        default:
            return false;
    }
}

int SdlInput::pollEvents() {
    int handled = 0;
    SDL_Event e;
    // Events that handleEvent() does not act on are taken off the queue as well, but not counted.
    while (SDL_PollEvent(&e))
        if (handleEvent(e)) ++handled;
    return handled;
}

}  // namespace engine
