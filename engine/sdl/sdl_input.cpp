/*
 * Turns SDL events into engine touches, keys, wheel steps and window state changes. pollEvents
 * drains SDL's queue into handleEvent, which passes finger events to handleFinger and background
 * changes to reportState. Mouse and fingers draw touch ids from one counter but keep separate
 * state: a flag and last point for the mouse, a map entry per finger. That state is updated before
 * the dispatcher is called, so handlers see it current. cancelTouch ends whatever is still down,
 * also at destruction, so the director must outlive this object.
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

// Searched from the top, first match wins, so an SDL key belongs in one row; several keys may
// share an engine code.
constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back},
    {SDLK_AC_BACK, KeyCode::Back},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_RETURN, KeyCode::Enter},
    {SDLK_KP_ENTER, KeyCode::Enter},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},
};

}  // namespace

SdlInput::SdlInput(Director& director) : director_(director) {}
SdlInput::SdlInput() : SdlInput(Director::instance()) {}
SdlInput::~SdlInput() {
    cancelTouch();
}

KeyCode SdlInput::keyFor(int32_t sdlKey) {
    for (const KeyMapping& m : kKeys)
        if (m.sdl == sdlKey) return m.key;
    return KeyCode::Other;
}

// Scales the window position to frame pixels, then lets the view map it. Without a view the design
// is 960x640: in a 480x320 window, (120, 80) becomes pixel (240, 160) and design point (240, 480),
// since window y grows down and design y up.
Vec2 SdlInput::toDesign(int x, int y, uint32_t windowId) const {
    View* view = director_.getOpenGLView();
    Size frame = view ? view->getFrameSize() : Size(960, 640);
    Size window = frame;
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // A size of zero would be divided by below; the frame size kept instead makes the scale 1.
        if (ww > 0 && wh > 0) window = Size(float(ww), float(wh));
    }
    // Window coordinates to frame pixels: equal unless the view was not told of a resize.
    Vec2 pixel(float(x) * frame.width / window.width, float(y) * frame.height / window.height);
    if (view) return view->frameToDesign(pixel);
    return {pixel.x / frame.width * 960.f, (1.f - pixel.y / frame.height) * 640.f};
}

// Fractions need no window size: without a view, (0.25, 0.25) gives (240, 480).
Vec2 SdlInput::fingerToDesign(float x, float y) const {
    View* view = director_.getOpenGLView();
    Size frame = view ? view->getFrameSize() : Size(960, 640);
    Vec2 pixel(x * frame.width, y * frame.height);
    if (view) return view->frameToDesign(pixel);
    return {x * 960.f, (1.f - y) * 640.f};
}

void SdlInput::cancelTouch() {
    EventDispatcher& dispatcher = director_.eventDispatcher();
    if (down_) {
        // Dropped before the dispatch, so a handler that gets back here cannot cancel the same
        // touch twice.
        down_ = false;
        dispatcher.dispatchTouch(TouchPhase::Cancelled, mouseTouch_, last_);
    }
    // The map is emptied before the first dispatch: a handler that changes fingers_ cannot upset
    // this loop.
    std::map<FingerKey, Finger> fingers;
    fingers.swap(fingers_);
    for (const auto& [key, finger] : fingers)
        dispatcher.dispatchTouch(TouchPhase::Cancelled, finger.id, finger.at);
}

bool SdlInput::handleFinger(const SDL_Event& e) {
    // Touches SDL made up from the mouse: the mouse events themselves are handled.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
    EventDispatcher& dispatcher = director_.eventDispatcher();
    // The device id is part of the key, so equal finger ids on two screens stay apart.
    FingerKey key{int64_t(e.tfinger.touchId), int64_t(e.tfinger.fingerId)};
    Vec2 at = fingerToDesign(e.tfinger.x, e.tfinger.y);
    auto it = fingers_.find(key);
    switch (e.type) {
        case SDL_FINGERDOWN:
            if (it != fingers_.end()) return false;  // down twice: the first touch goes on
            fingers_[key] = Finger{++touchId_, at};
            dispatcher.dispatchTouch(TouchPhase::Began, touchId_, at);
            return true;
        case SDL_FINGERMOTION:
            // A finger not in the map, such as one already cancelled, gets no further Moved or
            // Ended.
            if (it == fingers_.end()) return false;
            it->second.at = at;
            dispatcher.dispatchTouch(TouchPhase::Moved, it->second.id, at);
            return true;
        default: {  // SDL_FINGERUP
            if (it == fingers_.end()) return false;
            // Copied out because the erase invalidates the iterator; the finger is gone from the
            // map before Ended is delivered.
            int id = it->second.id;
            fingers_.erase(it);
            dispatcher.dispatchTouch(TouchPhase::Ended, id, at);
            return true;
        }
    }
}

void SdlInput::reportState(WindowState state) {
    bool minimized = state == WindowState::Minimized;
    // Minimised and hidden may both arrive for one change; the second stops here. So does a
    // Restored with no Minimized before it, as minimized_ starts false.
    if (minimized == minimized_) return;
    minimized_ = minimized;
    // Touches end before the handler hears of the background.
    if (minimized) cancelTouch();
    if (onWindowState_) onWindowState_(state);
}

bool SdlInput::handleEvent(const SDL_Event& e) {
    EventDispatcher& dispatcher = director_.eventDispatcher();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return handleFinger(e);
        case SDL_MOUSEBUTTONDOWN:
            // A press while down_ is set is refused, so the running touch keeps its id.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || down_)
                return false;
            down_ = true;
            mouseTouch_ = ++touchId_;
            last_ = toDesign(e.button.x, e.button.y, e.button.windowID);
            dispatcher.dispatchTouch(TouchPhase::Began, mouseTouch_, last_);
            return true;
        case SDL_MOUSEMOTION:
            // Motion with no button down is hovering and makes no touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !down_) return false;
            last_ = toDesign(e.motion.x, e.motion.y, e.motion.windowID);
            dispatcher.dispatchTouch(TouchPhase::Moved, mouseTouch_, last_);
            return true;
        case SDL_MOUSEBUTTONUP:
            // After cancelTouch the flag is clear, so the late release does not add an Ended to a
            // Cancelled touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !down_)
                return false;
            down_ = false;
            last_ = toDesign(e.button.x, e.button.y, e.button.windowID);
            dispatcher.dispatchTouch(TouchPhase::Ended, mouseTouch_, last_);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || !onWheel_) return false;
            // The precise value keeps fractions of a step; the whole count serves when it is zero.
            // With preciseY 0, y -1 and a flipped direction, the handler gets 1.
            float steps = e.wheel.preciseY != 0.f ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            // A purely sideways turn has no vertical steps and is not handled.
            if (steps == 0.f) return false;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            // From 2.26 the event carries the pointer position itself; before that the current
            // mouse state stands in.
            int x = e.wheel.mouseX, y = e.wheel.mouseY;
#else
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
#endif
            onWheel_(toDesign(x, y, e.wheel.windowID), steps);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its down event; the dispatcher hears of the first press and the
            // release.
            if (e.key.repeat) return false;
            dispatcher.dispatchKey(keyFor(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    reportState(WindowState::Minimized);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    reportState(WindowState::Restored);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Losing focus is not a state change: it counts as handled when there was a
                    // touch to cancel, and the window state handler is not called.
                    if (!isTouchDown()) return false;
                    cancelTouch();
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Keeps the view's frame in step with the window; a size with a zero side is
                    // ignored.
                    if (View* view = director_.getOpenGLView();
                        view && e.window.data1 > 0 && e.window.data2 > 0) {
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
            // Set before the handler runs, so quitRequested() is already true inside it; nothing
            // here clears it again.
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
    // Events that handleEvent refuses leave the queue too, uncounted.
    while (SDL_PollEvent(&e))
        if (handleEvent(e)) ++handled;
    return handled;
}

}  // namespace engine
