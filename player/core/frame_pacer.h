#pragma once
// The desktop player's clock: fixed frame steps taken from real time. The first frame is due
// at once (the window shows the game as soon as it opens, not one interval later), each next
// one an interval after the one before; after a stall of more than half a second the pacer
// skips ahead to one frame instead of racing through the frames it missed.
//
//   FramePacer pacer(1.0 / 30);
//   for (int n = pacer.framesDue(now); n > 0; --n) director.mainLoop();
//   SDL_Delay(pacer.secondsToNextFrame(now) * 1000);

namespace salon {

class FramePacer {
  public:
    /// Frames `interval` seconds apart, the first due at 0.
    explicit FramePacer(double interval);

    /// The frames due by `now` (seconds since the start), counted as run.
    int framesDue(double now);
    /// Seconds from `now` until the next frame is due (0 when one is already due).
    double secondsToNextFrame(double now) const;

    /// Number of frames counted as run so far.
    long framesRun() const { return frames_; }

  private:
    double interval_;
    double played_;  // the time of the next frame less one interval
    long frames_ = 0;
};

}  // namespace salon
