#pragma once
// Large windows without a GPU: the desktop player (`salon`'s own code, SDL's software
// renderer remembered from a first launch) showing its main menu in a window of a given size
// on a virtual X server, against a plain SDL program in a window of the same size and flags
// that presents one stretched full-window picture each frame: SDL's software renderer asked
// for at once, a 960x640 picture in the window's pixel format (opaque, no blending, the
// game's linear scaling) copied over the whole window, paced by the player's own FramePacer
// at 30 frames a second with no vsync, as the player is.
//
// Each side runs as a child process; the figures are taken over `seconds` of presented
// frames after the game has settled on its main menu: frames a second, frames more than
// 40 ms after the one before, the longest such gap, and the process's CPU time (user and
// system, every thread) per frame and as a share of one core.

#include <string>

namespace bench {

struct WindowFrames {
    bool measured = false;  ///< false without a display or when a child failed
    double frames = 0, seconds = 0, cpuSeconds = 0;
    double over40 = 0;     ///< frames presented more than 40 ms after the one before
    double longestMs = 0;  ///< the longest gap between two presented frames

    double fps() const { return seconds > 0 ? frames / seconds : 0; }
    double cpuMsPerFrame() const { return frames > 0 ? cpuSeconds * 1e3 / frames : 0; }
    double coreShare() const { return seconds > 0 ? cpuSeconds / seconds : 0; }
};

struct LargeWindow {
    WindowFrames game, plain;
};

/// Both sides at `width` x `height`, each over `seconds` of frames, under xvfb-run with a
/// screen that holds the window (or on the current display when there is no xvfb-run).
LargeWindow measureLargeWindow(int width, int height, double seconds);

/// True for the child modes below.
bool isLargeWindowMode(const std::string& mode);
/// A child: `mode`, then "WxH" and the seconds to measure; prints one line of figures.
int largeWindowChild(const std::string& mode, const std::string& size, double seconds);

}  // namespace bench
