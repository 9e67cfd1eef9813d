/*
 * Turns frame time into progress: stepping an interval adds dt to its elapsed time and calls
 * update with the fraction reached, while stepping an instant calls update(1.0) once and hands dt
 * back.
 */
#include "engine/core/action.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}
void Action::stop() {
    target_ = nullptr;
}

void FiniteTimeAction::setDuration(double seconds) {
    // Written as a negated comparison because NaN fails every comparison; infinity is refused as
    // well.
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        logError("action duration %g is not a non-negative number; using 0", seconds);
        seconds = 0.0;
    }
    duration_ = seconds;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_ || !target_) return dt;
    if (!(dt >= 0.0)) dt = 0.0;
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        // With duration 3.0 and elapsed 3.2 this is 0.2; an end reached within kTimeEpsilon makes
        // it negative, so the return floors it.
        double leftover = elapsed_ - duration_;
        done_ = true;
        update(1.0);
        return leftover > 0.0 ? leftover : 0.0;
    }
    update(duration_ > 0.0 ? elapsed_ / duration_ : 1.0);
    return 0.0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::step(double dt) {
    if (done_ || !target_) return dt;
    done_ = true;
    update(1.0);
    return dt > 0.0 ? dt : 0.0;
}

}  // namespace engine
