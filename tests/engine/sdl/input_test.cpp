// The player's input helper, fed synthetic SDL events through SDL's own queue, with the dummy
// video driver and a real (invisible) window.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/core/view.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

// A copy of the values taken while the callback runs, so the checks after pollEvents never have to
// look at a Touch again.
struct TouchRecord {
    TouchPhase phase;
    int id;
    Vec2 at;
};

struct KeyRecord {
    KeyCode key;
    bool pressed;
    // The defaulted comparison lets whole vectors of key records be compared with one EXPECT_EQ.
    bool operator==(const KeyRecord&) const = default;
};

// Gives each test a window, a view and listeners that write down what they receive. The helpers
// below only queue events; nothing reaches touches or keys until the test calls
// input.pollEvents(), whose return value counts the events the input helper acted on, not the ones
// it read.
class InputTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        // SDL picks its video driver when the video subsystem starts, so the hint has to be set
        // before the window opens.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = SdlWindow::open("input test", 480, 320);
        ASSERT_NE(window, nullptr) << "the dummy video driver did not open a window";
        // The view's frame matches the window, 480 by 320, and the design size is double that on
        // both axes. Design x is therefore 2 * x and design y is 640 - 2 * y, which is where the
        // expected points in the tests come from.
        view = View::create("input", {480, 320});
        view->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
        director.setOpenGLView(view.get());
        runScene();

        // This local pointer hides the vector member of the same name for the rest of SetUp. The
        // callbacks go through record(), where touches means the vector again.
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            record(TouchPhase::Began, t);
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { record(TouchPhase::Moved, t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { record(TouchPhase::Ended, t); };
        touches->onTouchCancelled = [this](Touch* t, Event*) { record(TouchPhase::Cancelled, t); };
        director.eventDispatcher().addEventListenerWithFixedPriority(touches, 1);
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [this](KeyCode k, Event*) { keys.push_back({k, true}); };
        keyboard->onKeyReleased = [this](KeyCode k, Event*) { keys.push_back({k, false}); };
        director.eventDispatcher().addEventListenerWithFixedPriority(keyboard, 1);
        // Several tests compare the result of pollEvents() with an exact number, so no event from
        // the setup may still be waiting.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
    }
    // The director was given bare pointers to the view and, in one test, to the window's renderer,
    // so it lets go first. The input helper is a plain member and outlives this call; it is
    // destroyed with the fixture.
    void TearDown() override {
        director.reset();
        view.reset();
        window.reset();
        SdlTest::TearDown();
    }

    void record(TouchPhase phase, Touch* t) {
        touches.push_back({phase, t->getId(), t->getLocation()});
    }

    // The parameter is the button number. The event's own which field, the mouse id, stays zero,
    // so this is not taken for a mouse event made from a finger. SDL_PushEvent copies the event,
    // so a local is enough.
    void button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window->id();
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // The button mask is left at zero even when a test has pressed the button. A move counts as
    // part of a touch because of the press event before it, not because of this event's state.
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window->id();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window from 0 to 1, not window units: (0.25, 0.5)
    // lands on design point (240, 320). Tests that pass no device all share one, so their fingers
    // differ by id alone.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
        e.tfinger.windowID = window->id();
        SDL_PushEvent(&e);
    }
    // The mouse events SDL adds for a finger.
    void fingerMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the SDL_Event union, so each type must
        // fill its own fields. Both carry SDL_TOUCH_MOUSEID, the mark by which a made-up mouse
        // event can be told from a real one.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->id();
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->id();
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // The whole-number field drops the fraction while preciseY keeps it: for 1.5 steps y is 1 and
    // preciseY is 1.5. A handler that receives 1.5 must have been fed from the precise field.
    void wheel(float steps, int x, int y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window->id();
        e.wheel.y = int(steps);
        e.wheel.preciseY = steps;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        SDL_PushEvent(&e);
    }
    // Only the key symbol is filled in, with no scancode and no modifiers, so the translation to
    // engine codes has to work from the symbol.
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    // The two data values carry the new width and height for a size change; the other window
    // events used here leave them at zero.
    void windowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlWindow> window;
    RefPtr<View> view;
    // Built before SetUp opens the window, so it is not tied to one. Events and toDesign() name
    // their window by id instead.
    SdlInput input;
    std::vector<TouchRecord> touches;
    std::vector<KeyRecord> keys;
};

// Compares within a thousandth, because scaled float fractions such as 0.1f need not land exactly
// on a whole design point.
void expectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// x and y are window units counted from the top left; design is the same spot counted from the
// bottom left.
struct PointCase {
    int x, y;
    Vec2 design;
};

TEST_F(InputTest, WindowPositionsMapToDesignPoints) {
    // The window is half the design size: one window unit is two design units, y turned up.
    const PointCase cases[] = {
        {0, 0, {0, 640}},       {240, 160, {480, 320}}, {480, 320, {960, 0}},
        {120, 240, {240, 160}}, {479, 1, {958, 638}},
    };
    // Each case is a full click, so one touch has ended before the next begins. For (479, 1) the
    // point is 2 * 479 = 958 and 640 - 2 = 638. toDesign() must give the same answer when asked
    // directly, without an event.
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        touches.clear();
        button(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        button(SDL_MOUSEBUTTONUP, c.x, c.y);
        EXPECT_EQ(input.pollEvents(), 2);
        ASSERT_EQ(touches.size(), 2u);
        expectPoint(touches[0].at, c.design);
        expectPoint(input.toDesign(c.x, c.y, window->id()), c.design);
    }
}

TEST_F(InputTest, PressMoveReleaseMakeOneTouch) {
    button(SDL_MOUSEBUTTONDOWN, 100, 100);
    motion(110, 120);
    motion(130, 140);
    button(SDL_MOUSEBUTTONUP, 131, 141);
    input.pollEvents();
    ASSERT_EQ(touches.size(), 4u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                 TouchPhase::Ended};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(touches[i].phase, phases[i]);
        EXPECT_EQ(touches[i].id, touches[0].id);
    }
    expectPoint(touches[1].at, {220, 400});
    // The end carries the release's own position: (131, 141) gives (262, 358), where the last move
    // would have given (260, 360).
    expectPoint(touches[3].at, {262, 358});
    EXPECT_FALSE(input.isTouchDown());
    // The next press is another finger.
    button(SDL_MOUSEBUTTONDOWN, 10, 10);
    input.pollEvents();
    ASSERT_EQ(touches.size(), 5u);
    // A touch id is not handed out again for the next press, even though the first touch is over.
    EXPECT_NE(touches[4].id, touches[0].id);
    EXPECT_TRUE(input.isTouchDown());
}

TEST_F(InputTest, EveryFingerIsATouchOfItsOwnInDesignSpace) {
    finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 12, 0.75f, 0.25f);
    EXPECT_EQ(input.pollEvents(), 2);
    EXPECT_EQ(input.fingersDown(), 2u);
    // The input helper and the dispatcher each keep their own count of open touches, and the two
    // have to agree.
    EXPECT_EQ(director.eventDispatcher().activeTouches(), 2u);
    finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 11, 0.f, 1.f);
    finger(SDL_FINGERUP, 11, 0.f, 1.f);
    finger(SDL_FINGERMOTION, 12, 1.f, 0.f);
    finger(SDL_FINGERUP, 12, 1.f, 0.f);
    EXPECT_EQ(input.pollEvents(), 5);
    ASSERT_EQ(touches.size(), 7u);
    // The id column here is not a touch id but an index into ids below: 0 is the finger that went
    // down first, 1 the second. Real ids are only known once the events have run.
    const TouchRecord expected[] = {
        {TouchPhase::Began, 0, {240, 320}}, {TouchPhase::Began, 1, {720, 480}},
        {TouchPhase::Moved, 1, {480, 320}}, {TouchPhase::Moved, 0, {0, 0}},
        {TouchPhase::Ended, 0, {0, 0}},     {TouchPhase::Moved, 1, {960, 640}},
        {TouchPhase::Ended, 1, {960, 640}},
    };
    const int ids[] = {touches[0].id, touches[1].id};
    EXPECT_NE(ids[0], ids[1]);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touches[i].phase, expected[i].phase);
        EXPECT_EQ(touches[i].id, ids[expected[i].id]);
        expectPoint(touches[i].at, expected[i].at);
    }
    EXPECT_FALSE(input.isTouchDown());
    EXPECT_EQ(director.eventDispatcher().activeTouches(), 0u);
    // The same finger id on another screen, or the same finger again later, is a new touch.
    finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f, 8);
    input.pollEvents();
    ASSERT_EQ(touches.size(), 9u);
    EXPECT_NE(touches[7].id, ids[0]);
    EXPECT_NE(touches[7].id, touches[8].id);
}

TEST_F(InputTest, TheMouseSdlMakesUpForAFingerIsIgnored) {
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    fingerMouse(SDL_MOUSEBUTTONDOWN, 240, 160);
    finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f);
    fingerMouse(SDL_MOUSEMOTION, 288, 160);
    finger(SDL_FINGERUP, 5, 0.6f, 0.5f);
    fingerMouse(SDL_MOUSEBUTTONUP, 288, 160);
    // Six events were queued and three count: the finger's own. Had the made-up mouse events been
    // accepted, there would be a second touch at the same points.
    EXPECT_EQ(input.pollEvents(), 3);
    ASSERT_EQ(touches.size(), 3u);
    for (const TouchRecord& t : touches) EXPECT_EQ(t.id, touches[0].id);
    // And the touches SDL makes up for the mouse: the mouse itself is the touch.
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    button(SDL_MOUSEBUTTONDOWN, 48, 32);
    EXPECT_EQ(input.pollEvents(), 1);
    ASSERT_EQ(touches.size(), 4u);
    expectPoint(touches[3].at, {96, 576});
}

TEST_F(InputTest, MouseAndFingersTogetherKeepTheirOwnTouches) {
    button(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    motion(110, 100);
    finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    button(SDL_MOUSEBUTTONUP, 120, 100);
    finger(SDL_FINGERUP, 3, 0.5f, 0.5f);      // up twice: the second is nobody's
    finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f);  // never went down
    // Seven events went in. The second release and the move of finger 9 have no open touch to
    // belong to, so five are left.
    EXPECT_EQ(input.pollEvents(), 5);
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[2].id, touches[0].id);  // the mouse's move
    EXPECT_EQ(touches[3].id, touches[1].id);  // the finger's end
    EXPECT_EQ(touches[4].id, touches[0].id);
    EXPECT_EQ(touches[4].phase, TouchPhase::Ended);
}

TEST_F(InputTest, LeavingTheWindowCancelsEveryFinger) {
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    button(SDL_MOUSEBUTTONDOWN, 10, 10);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
    input.pollEvents();
    // Three touches begin and the lost focus cancels all three, the mouse's included. The finger
    // release that follows finds nothing open and adds no seventh record.
    ASSERT_EQ(touches.size(), 6u);
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(touches[i].phase, TouchPhase::Cancelled);
    EXPECT_FALSE(input.isTouchDown());
    EXPECT_EQ(director.eventDispatcher().activeTouches(), 0u);
}

TEST_F(InputTest, TheWheelReachesItsHandlerWithThePointUnderThePointer) {
    std::vector<std::pair<Vec2, float>> turns;
    wheel(1.f, 240, 160);  // no handler yet: nobody's
    EXPECT_EQ(input.pollEvents(), 0);
    input.setWheelHandler([&](Vec2 at, float steps) { turns.push_back({at, steps}); });
    wheel(2.f, 240, 160);
    wheel(1.5f, 0, 0, true);  // "natural" scrolling reports the turn flipped
    wheel(0.f, 0, 0);
    // The turn of zero steps is dropped before it reaches the handler, so two of the three events
    // count.
    EXPECT_EQ(input.pollEvents(), 2);
    ASSERT_EQ(turns.size(), 2u);
    expectPoint(turns[0].first, {480, 320});
    EXPECT_FLOAT_EQ(turns[0].second, 2.f);
    expectPoint(turns[1].first, {0, 640});
    // A flipped event has its sign turned back, so the handler sees the same direction whatever
    // the desktop's scroll setting: 1.5 flipped arrives as -1.5.
    EXPECT_FLOAT_EQ(turns[1].second, -1.5f);
    EXPECT_TRUE(touches.empty());
}

TEST_F(InputTest, HoveringAndOtherButtonsTouchNothing) {
    motion(50, 50);
    button(SDL_MOUSEBUTTONDOWN, 60, 60, SDL_BUTTON_RIGHT);
    motion(70, 70);
    button(SDL_MOUSEBUTTONUP, 70, 70, SDL_BUTTON_RIGHT);
    button(SDL_MOUSEBUTTONUP, 70, 70);  // a release with no press before it
    // Nothing is pressed with the left button, so neither the moves nor the right button count,
    // and the lone left release has no touch to end.
    EXPECT_EQ(input.pollEvents(), 0);
    EXPECT_TRUE(touches.empty());
    // A right click during a left press neither ends nor restarts the touch.
    button(SDL_MOUSEBUTTONDOWN, 60, 60);
    button(SDL_MOUSEBUTTONDOWN, 61, 61, SDL_BUTTON_RIGHT);
    button(SDL_MOUSEBUTTONUP, 61, 61, SDL_BUTTON_RIGHT);
    input.pollEvents();
    // The left press is the only record: the right button's release at another point must not
    // close it, and its press must not open a second one.
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_TRUE(input.isTouchDown());
}

struct KeyCase {
    SDL_Keycode sdl;
    KeyCode engine;
};

// Escape and the system back key share one engine code. A key without a code of its own still
// arrives, as Other, instead of being swallowed.
TEST_F(InputTest, KeysArriveAsEngineCodes) {
    const KeyCase cases[] = {
        {SDLK_ESCAPE, KeyCode::Back},
        {SDLK_AC_BACK, KeyCode::Back},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_RETURN, KeyCode::Enter},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_LEFT, KeyCode::Left},
        {SDLK_a, KeyCode::Other},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        keys.clear();
        key(SDL_KEYDOWN, c.sdl);
        key(SDL_KEYDOWN, c.sdl, true);  // held down: repeats are not new presses
        key(SDL_KEYUP, c.sdl);
        // Three events are queued for each key, and the repeat neither counts nor adds a record.
        EXPECT_EQ(input.pollEvents(), 2);
        EXPECT_EQ(keys, (std::vector<KeyRecord>{{c.engine, true}, {c.engine, false}}));
    }
}

TEST_F(InputTest, MinimiseAndRestoreEachReachTheHandlerOnce) {
    std::vector<WindowState> states;
    input.setWindowStateHandler([&](WindowState s) { states.push_back(s); });
    // The handler hears of changes only: of these five events the first minimise and the first
    // restore after it get through.
    windowEvent(SDL_WINDOWEVENT_RESTORED);  // un-maximising: never minimised, nothing to report
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    input.pollEvents();
    EXPECT_EQ(states, (std::vector<WindowState>{WindowState::Minimized, WindowState::Restored}));
    // A mobile host's background and foreground come the same way.
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    input.handleEvent(e);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    input.handleEvent(e);
    EXPECT_EQ(states.size(), 4u);
    EXPECT_FALSE(input.isMinimized());
}

TEST_F(InputTest, LeavingTheWindowDuringAPressCancelsTheTouch) {
    // The first pass leaves the window minimised until the restore near the end of the loop, so
    // the second pass starts from the same state.
    for (Uint8 leaving : {Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_FOCUS_LOST)}) {
        SCOPED_TRACE(int(leaving));
        touches.clear();
        button(SDL_MOUSEBUTTONDOWN, 100, 100);
        motion(120, 100);
        windowEvent(leaving);
        motion(140, 100);                     // no longer part of a touch
        button(SDL_MOUSEBUTTONUP, 140, 100);  // nor is its release
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        input.pollEvents();
        ASSERT_EQ(touches.size(), 3u);
        EXPECT_EQ(touches[2].phase, TouchPhase::Cancelled);
        // A window event has no position, so the cancel repeats the touch's last known one: the
        // move to (120, 100), which is (240, 440).
        expectPoint(touches[2].at, {240, 440});
        EXPECT_EQ(director.eventDispatcher().activeTouches(), 0u);
    }
}

TEST_F(InputTest, HelperGoingAwayEndsItsTouch) {
    {
        // A second helper in its own scope, because the fixture's lives until after the test. Its
        // destructor has to cancel the open touch; otherwise the dispatcher would go on counting a
        // finger that nobody can lift.
        SdlInput other;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.windowID = window->id();
        other.handleEvent(e);
        EXPECT_EQ(director.eventDispatcher().activeTouches(), 1u);
    }
    EXPECT_EQ(director.eventDispatcher().activeTouches(), 0u);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Cancelled);
}

TEST_F(InputTest, ResizedWindowKeepsThePointsExact) {
    SDL_SetWindowSize(window->sdlWindow(), 960, 640);
    // Whether or not the driver reports the resize itself, the event the desktop sends:
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 640);
    input.pollEvents();
    // The view has to take over the new frame size. Window and design size are now equal, so x
    // stays as it is and y only turns over; with the old scale (480, 320) would come out as (960,
    // 0).
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));
    expectPoint(input.toDesign(480, 320, window->id()), {480, 320});
    expectPoint(input.toDesign(960, 0, window->id()), {960, 640});
}

TEST_F(InputTest, WithoutAViewTheWindowIsStretchedOverDesignSpace) {
    // The fixture still owns the view; only the director forgets it. The mapping then has to come
    // from the window's own size: 240 of 480 is half of 960.
    director.setOpenGLView(nullptr);
    expectPoint(input.toDesign(240, 160, window->id()), {480, 320});
    expectPoint(input.toDesign(480, 0, window->id()), {960, 640});
    expectPoint(input.toDesign(0, 320, window->id()), {0, 0});
}

TEST_F(InputTest, ClosingTheWindowAsksToQuit) {
    int asked = 0;
    input.setQuitHandler([&] { ++asked; });
    EXPECT_FALSE(input.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // One SDL_QUIT does both things: it sets the flag that can be asked for later and calls the
    // handler once.
    input.pollEvents();
    EXPECT_TRUE(input.quitRequested());
    EXPECT_EQ(asked, 1);
}

TEST_F(InputTest, F11AndAltEnterAreTheFullscreenShortcut) {
    // The release of F11 matches as well as the press, so a caller that toggles on every match
    // would toggle twice for one stroke. Either Alt key and either Enter key will do, but Control
    // will not.
    struct Case {
        Uint32 type;
        SDL_Keycode key;
        Uint16 mod;
        bool shortcut;
    } cases[] = {
        {SDL_KEYDOWN, SDLK_F11, KMOD_NONE, true},     {SDL_KEYUP, SDLK_F11, KMOD_NONE, true},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, true},  {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT, true},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, false}, {SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL, false},
        {SDL_KEYDOWN, SDLK_F10, KMOD_NONE, false},    {SDL_KEYDOWN, SDLK_a, KMOD_LALT, false},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.mod;
        EXPECT_EQ(SdlWindow::isFullscreenShortcut(e), c.shortcut)
            << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
    // In a mouse event the bytes of the key fields hold something else, so the event type has to
    // be checked before the key is read.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(SdlWindow::isFullscreenShortcut(click));
}

TEST_F(InputTest, TheWindowFillsTheScreenAndComesBackWithItsIcon) {
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_TRUE(window->setFullscreen(true));
    EXPECT_TRUE(window->isFullscreen());
    // The result tells whether the window is in the state asked for, not whether it changed.
    EXPECT_TRUE(window->setFullscreen(true)) << "asking twice is fine";
    EXPECT_TRUE(window->setFullscreen(false));
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_TRUE(
        window->setIconFromFile(std::string(SALON_SOURCE_DIR) +
                                "/install/icons/hicolor/64x64/apps/net.zorbeta.tavilomerix.png"));
    // A missing icon is not fatal: the call returns false and leaves a warning that names the
    // path.
    EXPECT_FALSE(window->setIconFromFile("/nonexistent/icon.png"));
    EXPECT_TRUE(log.contains("no icon from '/nonexistent/icon.png'", LogLevel::Warning));
}

TEST_F(InputTest, WindowDrawsTheDirectorsFrames) {
    EXPECT_TRUE(window->renderer().isValid());
    EXPECT_EQ(window->size(), Size(480, 320));
    Sprite* s = Sprite::createWithTexture(solidTexture(10, 10, {255, 0, 0, 255}));
    s->setRotation(10);
    director.getRunningScene()->addChild(s);
    // The backend must be set before the driver steps. The director holds a pointer into the
    // window, which stays valid because TearDown resets the director first.
    director.setRenderBackend(&window->renderer());
    driver.step(2);
    EXPECT_EQ(window->renderer().outputWidth(), 480);
    // One upload against two draw calls: sending the texture again for each draw would fail here.
    EXPECT_EQ(window->renderer().stats().textureUploads, 1u);
    EXPECT_EQ(window->renderer().stats().drawCalls, 2u);
    EXPECT_FALSE(log.contains("SdlRenderer", LogLevel::Warning));
}

}  // namespace
}  // namespace engine::test
