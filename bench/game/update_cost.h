#pragma once
// The update: the director's frame without drawing (actions, timers, the game's own per-frame
// code, transitions) over a headless whole-game round, against a flat loop doing the same
// interpolations: every node property a frame changed (place, scale, turn, opacity, colour,
// progress) kept as a plain record of its value before and after, and recomputed as
// from + (to - from) * t in one pass over plain arrays. Frames that switch scenes or touch the
// settings file are left out of both sides (building a scene and writing a file are not
// updating it).

namespace bench {

struct UpdateCost {
    double engineUs = 0;   ///< per frame
    double flatUs = 0;     ///< per frame
    double interpolationsPerFrame = 0;
    int frames = 0;        ///< frames measured
};

UpdateCost measureUpdateCost();

}  // namespace bench
