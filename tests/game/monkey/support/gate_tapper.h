#pragma once
// A child at the parental gate: from launch it takes one way out of the game (tests/game/support/
// ways_out.h) and then, for a stretch of game time, taps the gate's card at random, now and then
// with several fingers at once, at a small child's pace. Whenever the gate closes (a wrong
// answer, its cancel button) the way out is taken again, so the gate is always in front of it.
// It counts the gate's openings, answers and lock-outs, and the links that left the game.
//
//   GateTapper tapper(*this, {.seed = 3, .way = 1});
//   GateTapperResult r = tapper.run();   // r.linksOpened: what got past the gate
//
// The same seed gives the same run: the taps from the tapper's own generator, the questions
// from the game's random numbers (seeded from the seed), the lock-outs on the tests' calendar
// (GameTest).

#include <cstdint>

#include "engine/core/geometry.h"
#include "tests/game/support/game_test.h"

namespace game::test {

struct GateTapperOptions {
    std::uint64_t seed = 1;
    int way = 0;             ///< in waysOut()
    double seconds = 600.0;  ///< game time at the gate
};

struct GateTapperResult {
    int asked = 0;         ///< questions asked (an opening, or a lock running out while it showed)
    int locked = 0;        ///< openings that showed the padlock
    int wrongAnswers = 0;  ///< two digits typed, the wrong sum
    int rightAnswers = 0;  ///< two digits typed, the right sum
    int cancels = 0;       ///< closed by the cancel button
    int taps = 0;          ///< single fingers
    int handPresses = 0;   ///< several fingers at once
    int linksOpened = 0;   ///< links that left the game
    /// The gate's card and, in it, the keys' and the cancel button's share of the taps.
    double cardArea = 0, keyArea = 0, cancelArea = 0;
};

class GateTapper {
  public:
    GateTapper(GameTest& game, GateTapperOptions options);
    GateTapperResult run();

  private:
    std::uint64_t next();
    int below(int n);
    engine::Vec2 pointIn(const engine::Rect& box);
    /// Takes the way out until a gate shows (false when none came).
    bool openGate();
    void tapAtRandom(const engine::Rect& card);
    void pressHand(const engine::Rect& card);
    void measure(const engine::Rect& card);
    void countLinks();

    GameTest& game_;
    GateTapperOptions options_;
    std::uint64_t state_;
    GateTapperResult result_;
    int nextFinger_ = 5000;
};

}  // namespace game::test
