#include "engine/headless/headless_driver.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"

namespace engine {

HeadlessDriver::HeadlessDriver(Director& director) : director_(director) {}
HeadlessDriver::HeadlessDriver() : director_(Director::instance()) {}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        director_.mainLoop();
        ++frames_;
        // The interval is read after the frame, so a change made during it already counts here.
        virtualTime_ += director_.getAnimationInterval();
    }
}

int HeadlessDriver::framesFor(double seconds) const {
    if (!(seconds > 0.0)) return 0;
    double interval = director_.getAnimationInterval();
    // Rounds up to whole frames, but the small allowance stops rounding noise from adding one: 3.5
    // s at 1/30 s may come out a hair above 105 and must not become 106.
    return int(std::ceil(seconds / interval - 1e-6));
}

int HeadlessDriver::advance(double seconds) {
    if (std::isnan(seconds) || seconds < 0.0) {
        logError("HeadlessDriver::advance: %g s is not a time to wait", seconds);
        return 0;
    }
    int frames = framesFor(seconds);
    step(frames);
    return frames;
}

void HeadlessDriver::touchDown(const Vec2& point) {
    if (down_) touchUp(last_);
    ++touchId_;
    down_ = true;
    last_ = point;
    if (touchDownWatcher_) touchDownWatcher_(point);
    director_.eventDispatcher().dispatchTouch(TouchPhase::Began, touchId_, point);
    step();
}

void HeadlessDriver::touchMove(const Vec2& point) {
    if (!down_) {
        logWarning("HeadlessDriver: move to (%g, %g) with no finger down; ignored", point.x,
                   point.y);
        step();
        return;
    }
    if (point != last_) {
        last_ = point;
        director_.eventDispatcher().dispatchTouch(TouchPhase::Moved, touchId_, point);
    }
    step();
}

void HeadlessDriver::touchCancel() {
    if (!down_) {
        logWarning("HeadlessDriver: cancel with no finger down; ignored");
        step();
        return;
    }
    down_ = false;
    director_.eventDispatcher().dispatchTouch(TouchPhase::Cancelled, touchId_, last_);
    step();
}

void HeadlessDriver::touchUp(const Vec2& point) {
    if (!down_) {
        logWarning("HeadlessDriver: up at (%g, %g) with no finger down; ignored", point.x, point.y);
        step();
        return;
    }
    down_ = false;
    last_ = point;
    director_.eventDispatcher().dispatchTouch(TouchPhase::Ended, touchId_, point);
    step();
}

void HeadlessDriver::tap(const Vec2& point) {
    touchDown(point);
    touchUp(point);
}

void HeadlessDriver::rub(const Vec2& a, const Vec2& b, int count) {
    // Even steps go to a and odd ones to b, so a count of 3 visits a, b, a.
    for (int i = 0; i < count; ++i) touchMove(i % 2 == 0 ? a : b);
}

void HeadlessDriver::key(KeyCode key) {
    // Press and release both go out before the frame runs, so no frame passes with the key held.
    director_.eventDispatcher().dispatchKey(key, true);
    director_.eventDispatcher().dispatchKey(key, false);
    step();
}

void HeadlessDriver::accelerate(const Acceleration& reading) {
    director_.eventDispatcher().dispatchAcceleration(reading);
}

void HeadlessDriver::background() {
    director_.stopAnimation();
}
void HeadlessDriver::foreground() {
    director_.startAnimation();
}

}  // namespace engine
