/*
 * Carries the browser's touch, mouse, key, focus and visibility events to the director's event
 * dispatcher. The static callbacks reach the live input through gInput, which the constructor sets
 * and the destructor clears. A press opens an entry in touches_ that ties the browser's id to a
 * fresh engine id; moves and releases are delivered only while that entry exists. Blur and hiding
 * the tab close the open entries with a cancel.
 */
#include "engine/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/core/director.h"
#include "engine/core/view.h"
#include "engine/web/web_bridge.h"

namespace engine {
namespace {

constexpr long kMouse = -1;

struct KeyName {
    const char* name;
    KeyCode key;
};

constexpr KeyName kKeys[] = {
    {"Escape", KeyCode::Back},      {"GoBack", KeyCode::Back},
    {"BrowserBack", KeyCode::Back}, {"Backspace", KeyCode::Backspace},
    {"Enter", KeyCode::Enter},      {" ", KeyCode::Space},
    {"ArrowLeft", KeyCode::Left},   {"ArrowRight", KeyCode::Right},
    {"ArrowUp", KeyCode::Up},       {"ArrowDown", KeyCode::Down},
};

WebInput* gInput = nullptr;  // the browser calls back into the one live input

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!gInput) return EM_FALSE;
    TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                       : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                            : TouchPhase::Cancelled;
    // The event also lists fingers that did not change; without the isChanged test a second
    // finger's release would end the first one's touch too.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) gInput->touch(phase, t.identifier, double(t.targetX), double(t.targetY));
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling or zooming
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Mouse moves with no press get past this test, since browsers report button 0 for them;
    // touch() drops them because no entry is open for the mouse.
    if (!gInput || e->button != 0) return EM_FALSE;
    // Relative to the page's canvas (Module.canvas), also for the page-wide move and release.
    TouchPhase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? TouchPhase::Began
                       : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? TouchPhase::Moved
                                                            : TouchPhase::Ended;
    gInput->touch(phase, kMouse, double(e->canvasX), double(e->canvasY));
    return phase == TouchPhase::Began ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    // Auto-repeats are dropped, so a held key gives one press and one release.
    if (!gInput || e->repeat) return EM_FALSE;
    KeyCode code = webKeyFor(e->key);
    if (code == KeyCode::Other) return EM_FALSE;
    gInput->key(code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;  // Backspace and Space do nothing of the browser's own
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gInput) gInput->visibility(!e->hidden);
    return EM_FALSE;
}

// A release that happens while another window has the focus may never be reported here, so open
// touches are ended now.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    if (gInput) gInput->cancelAll();
    return EM_FALSE;
}

}  // namespace

// The match is exact and case-sensitive; a key outside the table gives Other, which onKey leaves
// to the browser.
KeyCode webKeyFor(const std::string& key) {
    for (const KeyName& k : kKeys)
        if (key == k.name) return k.key;
    return KeyCode::Other;
}

WebInput::WebInput(Director& director, std::string canvasSelector)
    : director_(director), canvas_(std::move(canvasSelector)) {
    // Set before the callbacks are registered, as they do nothing without it.
    gInput = this;
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, onMouse);
    // A press that began on the canvas is followed over the whole page.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
    salon_web_watch_history();
}

WebInput::~WebInput() {
    // Cancels go out through the director, which must therefore still be alive when the input is
    // destroyed.
    cancelAll();
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    // A newer input that has taken over the pointer keeps it.
    if (gInput == this) gInput = nullptr;
}

Vec2 WebInput::toDesign(double x, double y) const {
    View* view = director_.getOpenGLView();
    if (view) return view->frameToDesign(Vec2(float(x), float(y)));
    double css[4] = {960, 640, 960, 640};
    salon_web_fit_canvas(css);
    // Without a view the canvas is stretched over 960 by 640, with y turned to point up: on a 480
    // by 320 canvas, CSS point (120, 80) becomes (240, 480).
    return {float(x / css[0] * 960.0), float((1.0 - y / css[1]) * 640.0)};
}

void WebInput::touch(TouchPhase phase, long browserId, double x, double y) {
    EventDispatcher& dispatcher = director_.eventDispatcher();
    Vec2 at = toDesign(x, y);
    if (phase == TouchPhase::Began) {
        if (touches_.count(browserId)) return;
        if (browserId == kMouse && !touches_.empty()) return;  // a touch screen's made-up click
        // A touch taken by the filter gets no entry, so its later moves and release are dropped by
        // the lookup below as well.
        if (filter_ && filter_(at)) return;
        Down d{++nextId_, at};
        // Stored before dispatching, so a cancelAll() made by a handler already finds this touch.
        touches_[browserId] = d;
        dispatcher.dispatchTouch(TouchPhase::Began, d.id, at);
        return;
    }
    auto found = touches_.find(browserId);
    if (found == touches_.end()) return;
    found->second.last = at;
    int id = found->second.id;
    // Erased before dispatching, so a handler that calls cancelAll() cannot end the same touch
    // twice; the id was copied because the iterator is dead after this.
    if (phase != TouchPhase::Moved) touches_.erase(found);
    dispatcher.dispatchTouch(phase, id, at);
}

void WebInput::key(KeyCode code, bool pressed) {
    if (keyFilter_ && keyFilter_(code, pressed)) return;
    director_.eventDispatcher().dispatchKey(code, pressed);
}

// The history button has no release of its own, so both halves are sent at once, each through the
// key filter.
void WebInput::backButton() {
    key(KeyCode::Back, true);
    key(KeyCode::Back, false);
}

void WebInput::cancelAll() {
    // The map is emptied before anything is dispatched: handlers may begin or end touches without
    // disturbing this loop, and a nested call finds nothing left to cancel. Each touch is
    // cancelled at its last known point.
    auto down = std::move(touches_);
    touches_.clear();
    for (auto& [browserId, d] : down)
        director_.eventDispatcher().dispatchTouch(TouchPhase::Cancelled, d.id, d.last);
}

void WebInput::visibility(bool visible) {
    // Repeated reports of the same state stop here, so the handler hears each change once.
    if (visible == visible_) return;
    visible_ = visible;
    // Touches are cancelled before the lifecycle handler runs, so the game has no finger down when
    // it goes to the background.
    if (!visible) cancelAll();
    if (onLifecycle_) onLifecycle_(visible);
}

}  // namespace engine

// Exported under its plain C name for the page's script to call; without a live input it does
// nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void salon_web_back_button() {
    if (engine::gInput) engine::gInput->backButton();
}
