/*
 * Counts fixed steps in real time; played_ moves by whole intervals, so late calls add no drift.
 */
#include "player/core/frame_pacer.h"

namespace salon {

namespace {

constexpr double kLongestCatchUp = 0.5;  // seconds of missed frames the pacer still runs

}  // namespace

FramePacer::FramePacer(double interval) : interval_(interval), played_(-interval) {}

int FramePacer::framesDue(double now) {
    // With interval 0.25, played_ 1.0 and now 3.0, played_ becomes 2.75 and one frame is due.
    if (now - played_ > kLongestCatchUp) played_ = now - interval_;
    int due = 0;
    while (played_ + interval_ <= now) {
        played_ += interval_;
        ++due;
    }
    frames_ += due;
    return due;
}

double FramePacer::secondsToNextFrame(double now) const {
    double wait = played_ + interval_ - now;
    return wait > 0.0 ? wait : 0.0;
}

}  // namespace salon
