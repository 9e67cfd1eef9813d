#pragma once
// Exact frames for timed checks. Something timed `seconds` after a moment at a frame boundary
// happens in the first frame whose end reaches that time (frames counted from 1), and shows at
// the end of that frame; what happens at the moment itself (a sound started by the touch that
// begins a sequence) shows at the end of the first frame. One frame early or late is a fault:
// the checks below say so with the frame seen and the frame expected.
//
//   double armed = secondsUntil(start, [&] { return scene()->isStepArmed(6); }, 2.0);
//   EXPECT_TRUE(inFrameOf(armed, 0.92));   // frame 28, not 27 or 29

#include <gtest/gtest.h>

namespace game::test {

/// The length of one frame of the game (the director's interval).
constexpr double kFrameSeconds = 1.0 / 30.0;

/// The frame, counted from 1 after the moment, in which something timed `seconds` after it
/// happens (0 s and anything within the first frame: frame 1).
int frameOf(double seconds);

/// Whole frames in `elapsed` seconds measured from a frame boundary to the end of a frame.
int framesIn(double elapsed);

/// Success when `elapsed` (from the moment to the end of the frame where the thing was first
/// seen; negative: never seen) ends in the frame `seconds` falls in.
::testing::AssertionResult inFrameOf(double elapsed, double seconds);

}  // namespace game::test
