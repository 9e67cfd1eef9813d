/*
 * Supplies the calendar time, from the system or a replacement clock, and turns it into a local
 * day.
 */
#include "engine/services/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/director.h"

namespace engine {
namespace {
std::function<double()>& fixedClock() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double wallClockSeconds() {
    if (fixedClock()) return fixedClock()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setWallClock(std::function<double()> clock) {
    fixedClock() = std::move(clock);
}

std::function<double()> gameTimeCalendar(double start) {
    // The total time is read on each call, so the clock moves with the director.
    return [start] { return start + Director::instance().getTotalTime(); };
}

std::string calendarDay(double seconds) {
    // Rounding down also holds before 1970: -0.5 becomes -1, where a plain cast would give 0.
    const std::time_t t = std::time_t(std::floor(seconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return day;
}

}  // namespace engine
