#pragma once
// The update: the director's frame without drawing (actions, timelines, timers, particles, the
// game's own per-frame code, transitions) over a headless whole-game round, against the same
// frames written plainly by hand over arrays from the round's recording: each particle
// system's emission and integration with the same formulas, each playing timeline's tracks
// found in their keyframes, eased and interpolated, each running action stepped as a tween
// (elapsed time, eased progress, interpolation), each due timer callback called. Frames that
// switch scenes or touch the settings file are left out of both sides (building a scene and
// writing a file are not updating it).

namespace bench {

struct UpdateCost {
    double engineUs = 0;  ///< per frame, the median of the rounds timed
    double handUs = 0;    ///< per frame
    // The work of an average frame, the same on both sides.
    double particleSteps = 0;    ///< particles integrated by hand
    double engineParticles = 0;  ///< the engine's live particles (the same but for chance)
    double emissions = 0;        ///< particles emitted (the hand-written side's count)
    double trackApplies = 0;     ///< timeline tracks evaluated
    double tweens = 0;           ///< running actions stepped
    double callbacks = 0;        ///< timer callbacks and per-frame updates called
    int frames = 0;              ///< frames measured
};

UpdateCost measureUpdateCost();

}  // namespace bench
