#pragma once
// The parental gate's lock-out. Wrong answers are counted, and every third one locks the gate
// for a while that grows: 30 s after the first three, 2 min after the next three, 10 min after
// every three from then on. The count and the lock live in the settings store, so a restart
// keeps them (keys::parentalGateWrong, parentalGateLockedUntil, parentalGateDay); a right
// answer, or a wrong answer on a new day, starts the count again.
//
//   GateLock::startClock();                  // the start hook: this launch's clock
//   double lock = GateLock::countWrong();    // 30 after the third wrong answer
//   if (GateLock::lockedFor() > 0) ...       // seconds left
//
// The gate's clock is the calendar time at the start of the launch plus the game time since,
// so a lock runs with the game (and with the headless runner's virtual clock) and survives a
// restart. A stored lock that reaches further ahead than its length (the machine's clock was
// set back) lasts its length from now.

#include <string>

namespace salon {

class GateLock {
  public:
    /// Wrong answers that lock the gate once more.
    static constexpr int kWrongPerLock = 3;

    /// Takes the calendar time and the game time of the start of this launch.
    static void startClock();
    /// The gate's clock: seconds since 1970.
    static double now();
    /// Wrong answers counted today since the last right answer.
    static int wrongAnswers();
    /// Seconds left until the gate answers again; 0 when it is open.
    static double lockedFor();
    /// Counts a wrong answer. Returns the length of the lock it starts, 0 for none.
    static double countWrong();
    /// A right answer: the count and the lock are forgotten.
    static void forget();
    /// The length of the lock that the `lock`-th lock of a day lasts (1: 30 s, 2: 120 s, 600 s
    /// after).
    static double lockLength(int lock);

  private:
    /// Forgets a count left from another day.
    static void forgetAnotherDay();
};

}  // namespace salon
