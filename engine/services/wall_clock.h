#pragma once
// The calendar time of the machine, for what must outlast a launch (a lock that a restart
// keeps, a count forgotten on a new day). The system's clock unless a program or a test fixes
// it: the headless runner starts from a fixed moment, so that its reports are the same in every
// run, and tests move the clock to where they need it.
//
//   double now = wallClockSeconds();                    // seconds since 1970, UTC
//   std::string day = calendarDay(now);                 // "2027-01-04" in local time
//   setWallClock([] { return 1800000000.0; });          // a fixed moment

#include <functional>
#include <string>

namespace engine {

/// Seconds since 1970-01-01 UTC, from the clock in force.
double wallClockSeconds();
/// Replaces the clock (an empty function: the system's again).
void setWallClock(std::function<double()> clock);
/// A clock that stands at `start` when the game starts and moves on with the director's game
/// time only (the headless runner: a run meets the same calendar as every other).
std::function<double()> gameTimeCalendar(double start);
/// The headless runner's start: 2027-01-04 12:00 UTC.
constexpr double kRunnerCalendarStart = 1799064000.0;
/// The local calendar day of `seconds` as "YYYY-MM-DD".
std::string calendarDay(double seconds);

}  // namespace engine
