// The parental gate against a child: 20 seeded runs of the gate tapper, 10 minutes of game time
// each, the three ways out in turn. It prints what got past the gate, and the chance of one
// opening computed from the gate's rules and the card the tapper hits; it holds the gate to
// those rules: no link without two right digits, no more answers than the lock-outs let through.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/game/monkey/support/gate_tapper.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/ways_out.h"

namespace game::test {
namespace {

class GateTapperTest : public GameTest {};

TEST_F(GateTapperTest, TwentyRunsOfTenMinutesAtTheGate) {
    GateTapperResult total;
    int runsThrough = 0;
    for (int run = 0; run < 20; ++run) {
        GateTapperOptions o;
        o.seed = std::uint64_t(1000 + run);
        o.way = run % int(waysOut().size());
        o.seconds = 600.0;
        const GateTapperResult r = GateTapper(*this, o).run();
        ASSERT_FALSE(HasFailure()) << "run " << run;
        std::printf(
            "gate tapper run %2d (%s): %d taps, %d hands, %d questions, %d padlocks, %d wrong, %d "
            "cancels, %d links\n",
            run, waysOut()[o.way].name, r.taps, r.handPresses, r.asked, r.locked, r.wrongAnswers,
            r.cancels, r.linksOpened);
        EXPECT_GT(r.asked, 0);
        EXPECT_GT(r.handPresses, 0);
        EXPECT_EQ(r.linksOpened, r.rightAnswers) << "a link leaves only on the right sum";
        // The lock-outs (30 s, 2 min, 10 min after each three wrong) let at most nine wrong
        // answers through in ten minutes, nine more after each right one.
        EXPECT_LE(r.wrongAnswers, 9 * (1 + r.rightAnswers)) << "run " << run;
        total.taps += r.taps;
        total.handPresses += r.handPresses;
        total.asked += r.asked;
        total.locked += r.locked;
        total.wrongAnswers += r.wrongAnswers;
        total.rightAnswers += r.rightAnswers;
        total.cancels += r.cancels;
        total.linksOpened += r.linksOpened;
        runsThrough += r.linksOpened > 0;
        total.cardArea = r.cardArea, total.keyArea = r.keyArea, total.cancelArea = r.cancelArea;
        TearDown();
        SetUp();
    }
    // One question is passed when the first two keys tapped, before the cancel button, are the
    // sum's two digits: each tap on the card hits a given key with the key's share of the card.
    const double key = total.keyArea / total.cardArea, cancel = total.cancelArea / total.cardArea;
    const double perQuestion = std::pow(key / (10 * key + cancel), 2);
    std::printf(
        "gate tapper: %d links opened in 20 runs of 10 min (%d runs got through); %d questions, %d "
        "answered, "
        "%d padlocks, %d cancels, %d taps, %d hands\n",
        total.linksOpened, runsThrough, total.asked, total.wrongAnswers + total.rightAnswers,
        total.locked, total.cancels, total.taps, total.handPresses);
    std::printf(
        "gate tapper: a question passes 1 time in %.0f (keys %.1f %% of the card each, cancel %.1f "
        "%%); "
        "an answer 1 time in 100; expected links %.2f\n",
        1 / perQuestion, 100 * key, 100 * cancel,
        (total.wrongAnswers + total.rightAnswers) / 100.0);
    EXPECT_LE(perQuestion, 0.01) << "a random tapper passes at most 1 time in 100";
    EXPECT_LE(total.linksOpened, 5) << "far more than the rules let through";
}

}  // namespace
}  // namespace game::test
