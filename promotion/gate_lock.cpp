/*
 * Counts wrong answers in the settings and turns each kWrongPerLock-th one into a timed lock. The
 * count, the lock's end and the day they belong to are stored together, and readers first drop
 * them when the day has changed. Times come from one clock, anchored to the wall clock once and
 * then carried on by game time.
 */
#include "promotion/gate_lock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/wall_clock.h"
#include "shared/settings_keys.h"

namespace salon {

using namespace engine;

namespace {
struct ClockStart {
    bool taken = false;
    double wall = 0;
    double game = 0;
};
ClockStart& clockStart() {
    static ClockStart start;
    return start;
}
double gameTime() {
    return Director::instance().getTotalTime();
}

/// The stored end of the lock; false when none is stored or it is not a time (logged).
bool storedUntil(double& until) {
    const std::string text = settings::read(keys::parentalGateLockedUntil);
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    until = std::strtod(text.c_str(), &end);
    // Trailing text, an out-of-range number, "inf" and "nan" all count as no lock.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(until)) {
        logWarning(
            "parental gate: the setting \"%s\" holds '%s', not a time; the lock is forgotten",
            keys::parentalGateLockedUntil.name.data(), text.c_str());
        return false;
    }
    return true;
}
}  // namespace

void GateLock::startClock() {
    clockStart() = {true, wallClockSeconds(), gameTime()};
}

// With a start at wall 1000 and game 5, game time 65 gives 1060. Changing the system clock in
// between has no effect until startClock runs again.
double GateLock::now() {
    if (!clockStart().taken) startClock();
    return clockStart().wall + (gameTime() - clockStart().game);
}

double GateLock::lockLength(int lock) {
    if (lock <= 0) return 0.0;
    if (lock == 1) return 30.0;
    if (lock == 2) return 120.0;
    return 600.0;
}

void GateLock::forgetAnotherDay() {
    if (!settings::contains(keys::parentalGateWrong) &&
        !settings::contains(keys::parentalGateLockedUntil))
        return;
    if (settings::read(keys::parentalGateDay) == calendarDay(now())) return;
    forget();
}

int GateLock::wrongAnswers() {
    forgetAnotherDay();
    return std::max(0, settings::read(keys::parentalGateWrong));
}

double GateLock::lockedFor() {
    forgetAnotherDay();
    double until = 0;
    if (!storedUntil(until)) return 0.0;
    // The wait is capped by the length that the current count earns: at the second lock, an end
    // stored 500 seconds ahead still gives 120. Below kWrongPerLock answers the cap is 0.
    const double longest = lockLength(wrongAnswers() / kWrongPerLock);
    return std::clamp(until - now(), 0.0, longest);
}

double GateLock::countWrong() {
    // wrongAnswers has already dropped another day's count, so the first mistake of a new day
    // makes this 1.
    const int wrong = wrongAnswers() + 1;
    const double at = now();
    settings::write(keys::parentalGateWrong, wrong);
    settings::write(keys::parentalGateDay, calendarDay(at));
    if (wrong % kWrongPerLock != 0) return 0.0;
    const double length = lockLength(wrong / kWrongPerLock);
    char until[32];
    std::snprintf(until, sizeof until, "%.3f", at + length);
    settings::write(keys::parentalGateLockedUntil, until);
    return length;
}

void GateLock::forget() {
    settings::remove(keys::parentalGateWrong);
    settings::remove(keys::parentalGateLockedUntil);
    settings::remove(keys::parentalGateDay);
}

}  // namespace salon
