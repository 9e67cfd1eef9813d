/*
 * Turns seconds into frame numbers and back at 30 frames a second, so that timed checks compare
 * whole frames and not fractions of a second.
 */
#include "tests/game/support/frame_of.h"

#include <cmath>

namespace game::test {

// 0.92 s is 27.6 frames and rounds up to 28. The small subtraction keeps 0.1 s in frame 3 if the
// division lands a hair above 3.
int frameOf(double seconds) {
    // The engine's waits end on the frame where their total is reached, within a microsecond.
    int frame = int(std::ceil(seconds / kFrameSeconds - 1e-6));
    return frame < 1 ? 1 : frame;
}

// Rounds to nearest, since summed frame lengths may fall just short of a whole number.
int framesIn(double elapsed) {
    return int(std::lround(elapsed / kFrameSeconds));
}

::testing::AssertionResult inFrameOf(double elapsed, double seconds) {
    const int expected = frameOf(seconds);
    if (elapsed < 0)
        return ::testing::AssertionFailure()
               << "never seen; expected in frame " << expected << " (" << seconds << " s)";
    const int seen = framesIn(elapsed);
    if (seen == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "seen in frame " << seen << " (" << elapsed << " s), "
                                         << (seen < expected ? "early" : "late") << ": " << seconds
                                         << " s falls in frame " << expected;
}

}  // namespace game::test
