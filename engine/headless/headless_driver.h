#pragma once
// Drives the engine without a window: a virtual clock that advances whole frames only when
// told, and synthetic touches and keys in design coordinates. Tests and the headless runner
// use it to step any scene frame by frame, as fast as the machine allows.
//
//   HeadlessDriver driver;
//   driver.advance(3.5);          // 105 frames of 1/30 s
//   driver.tap({480, 320});       // down, one frame, up, one frame

#include <cstdint>
#include <functional>

#include "engine/core/event.h"
#include "engine/core/geometry.h"

namespace engine {

class Director;

class HeadlessDriver {
  public:
    explicit HeadlessDriver(Director& director);
    HeadlessDriver();

    /// Runs `frames` frames (each one interval of game time while the loop runs).
    void step(int frames = 1);
    /// Runs whole frames until at least `seconds` of frame time have passed since the call
    /// (0 or less runs none). Returns the frames run.
    int advance(double seconds);
    /// Frames needed to cover `seconds` at the director's interval.
    int framesFor(double seconds) const;

    /// One touch phase, then one frame. As on a real screen, a move to the point where the
    /// finger already is sends no event (the frame still runs).
    void touchDown(const Vec2& point);
    void touchMove(const Vec2& point);
    void touchUp(const Vec2& point);
    /// The touch down is cancelled where the finger is (as when the window loses focus), then
    /// one frame.
    void touchCancel();
    /// Touch down, one frame, touch up, one frame.
    void tap(const Vec2& point);
    /// `count` moves alternating between `a` and `b`, one frame each (the finger must be down;
    /// a move to where it already is sends nothing).
    void rub(const Vec2& a, const Vec2& b, int count);
    /// Key press and release of `key`, then one frame.
    void key(KeyCode key);
    /// Sends an accelerometer reading.
    void accelerate(const Acceleration& reading);
    /// The app goes to the background (the frame loop stops) and comes back.
    void background();
    void foreground();

    /// Frames run through this driver and the wall of virtual time they stand for.
    uint64_t framesRun() const { return frames_; }
    /// Virtual time in seconds since the driver was made (counts stopped frames too).
    double virtualTime() const { return virtualTime_; }
    /// Where the finger is while a touch is down.
    bool isTouchDown() const { return down_; }
    /// Called with the point of every touch down just before it reaches the game, to look at
    /// the screen as the finger meets it (an empty function removes the watcher).
    void setTouchDownWatcher(std::function<void(const Vec2&)> watcher) {
        touchDownWatcher_ = std::move(watcher);
    }

  private:
    Director& director_;
    uint64_t frames_ = 0;
    double virtualTime_ = 0.0;
    bool down_ = false;
    Vec2 last_;
    int touchId_ = 0;
    std::function<void(const Vec2&)> touchDownWatcher_;
};

}  // namespace engine
