#include "player/core/frame_pacer.h"

#include <gtest/gtest.h>

namespace salon {
namespace {

constexpr double kInterval = 1.0 / 30.0;

// The window shows the game at once: the first frame is due when the loop first looks, not
// one interval later; the next ones follow an interval apart.
TEST(FramePacer, TheFirstFrameIsDueAtOnceAndTheNextOnesAnIntervalApart) {
    FramePacer pacer(kInterval);
    EXPECT_EQ(pacer.secondsToNextFrame(0.0), 0.0);
    EXPECT_EQ(pacer.framesDue(0.0), 1);
    EXPECT_EQ(pacer.framesDue(0.0), 0);
    EXPECT_NEAR(pacer.secondsToNextFrame(0.0), kInterval, 1e-12);
    EXPECT_NEAR(pacer.secondsToNextFrame(0.02), kInterval - 0.02, 1e-12);
    EXPECT_EQ(pacer.framesDue(0.02), 0);
    EXPECT_EQ(pacer.framesDue(kInterval), 1);
    EXPECT_EQ(pacer.framesDue(2.5 * kInterval), 1);
    EXPECT_EQ(pacer.framesDue(3 * kInterval + 1e-9), 1);
    EXPECT_EQ(pacer.framesRun(), 4);
}

// A loop that first looks late (a slow start) still draws one frame at once, not the frames
// it missed; a short stall is caught up frame by frame, a long one skipped.
TEST(FramePacer, StallsAreCaughtUpWhenShortAndSkippedWhenLong) {
    struct Case {
        double firstLook, secondLook;
        int firstDue, secondDue;
    } cases[] = {
        {0.0, 10 * kInterval + 1e-9, 1, 10},  // a third of a second behind: every frame
        {0.0, 2.0, 1, 1},                     // two seconds behind: one frame
        {3.0, 3.0 + kInterval / 2, 1, 0},     // a late first look: one frame, then the pace
        {3.0, 3.0 + kInterval + 1e-9, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "looks at " << c.firstLook << " and " << c.secondLook);
        FramePacer pacer(kInterval);
        EXPECT_EQ(pacer.framesDue(c.firstLook), c.firstDue);
        EXPECT_EQ(pacer.framesDue(c.secondLook), c.secondDue);
        EXPECT_GE(pacer.secondsToNextFrame(c.secondLook), 0.0);
        EXPECT_LE(pacer.secondsToNextFrame(c.secondLook), kInterval);
    }
}

}  // namespace
}  // namespace salon
