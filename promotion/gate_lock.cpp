#include "promotion/gate_lock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/services/wall_clock.h"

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
    const std::string text = Services::settings().getString(GateLock::kUntilKey, "");
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    until = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(until)) {
        logWarning(
            "parental gate: the setting \"%s\" holds '%s', not a time; the lock is forgotten",
            GateLock::kUntilKey, text.c_str());
        return false;
    }
    return true;
}
}  // namespace

void GateLock::startClock() {
    clockStart() = {true, wallClockSeconds(), gameTime()};
}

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
    SettingsStore& s = Services::settings();
    if (!s.contains(kWrongKey) && !s.contains(kUntilKey)) return;
    if (s.getString(kDayKey, "") == calendarDay(now())) return;
    forget();
}

int GateLock::wrongAnswers() {
    forgetAnotherDay();
    return std::max(0, Services::settings().getInt(kWrongKey, 0));
}

double GateLock::lockedFor() {
    forgetAnotherDay();
    double until = 0;
    if (!storedUntil(until)) return 0.0;
    const double longest = lockLength(wrongAnswers() / kWrongPerLock);
    return std::clamp(until - now(), 0.0, longest);
}

double GateLock::countWrong() {
    const int wrong = wrongAnswers() + 1;
    SettingsStore& s = Services::settings();
    const double at = now();
    s.setInt(kWrongKey, wrong);
    s.setString(kDayKey, calendarDay(at));
    if (wrong % kWrongPerLock != 0) return 0.0;
    const double length = lockLength(wrong / kWrongPerLock);
    char until[32];
    std::snprintf(until, sizeof until, "%.3f", at + length);
    s.setString(kUntilKey, until);
    return length;
}

void GateLock::forget() {
    SettingsStore& s = Services::settings();
    s.remove(kWrongKey);
    s.remove(kUntilKey);
    s.remove(kDayKey);
}

}  // namespace salon
