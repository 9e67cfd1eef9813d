#pragma once
// The checks that several of the pack's contract tests make alike: an animation fits the time
// the game gives it, one animation's end joins another's start, a scene file's contracts hold,
// a particle system ends (or runs) as the game needs, and a picture read from the pack.
//
//   for (const Timing& t : kTimings) expectLasts(t);
//   for (const Joint& j : kJoints) expectJoins(j);

#include <string>
#include <vector>

#include "engine/assets/file_lookup.h"
#include "engine/assets/png_decoder.h"
#include "engine/assets/scene_contract.h"

namespace engine {
class ParticleSystem;
}

namespace engine::test::probe {

/// How long an animation may last: the game waits `atMost` seconds after it starts it before
/// it plays the next thing; `atLeast` keeps it from being a flicker.
struct Timing {
    const char* file;
    const char* animation;
    double atLeast;  // seconds
    double atMost;   // seconds
};
/// Expects `t.animation` of `t.file` to last from `t.atLeast` to `t.atMost` seconds (the latter
/// give or take `slack`).
void expectLasts(const Timing& t, double slack = 0.0);

/// The end of one animation that must look like the start of another (`to` = `from`: a loop
/// that closes on itself).
struct Joint {
    const char* file;
    const char* from;  // animation whose last frame...
    const char* to;    // ...must look like this one's first frame
};
/// Expects the end of `j.from` to look like the start of `j.to`.
void expectJoins(const Joint& j);

/// Expects every contract of `contracts` to hold.
void expectContractsHold(const std::vector<SceneContract>& contracts);

/// Expects `system` (named `label` in messages) to be loaded, to emit, to run until stopped
/// when `forever` (else to end by itself within a second), to fade its particles out, and to
/// find its texture in the pack.
void expectEmitter(const ParticleSystem* system, const std::string& label, bool forever,
                   const FileLookup& files);

/// A picture of the pack, decoded.
struct Picture {
    bool ok = false;
    DecodedImage image;
    std::string error;  // what failed, with the picture's name
    /// Alpha at (x, y) in design units of the picture, y up from its bottom edge.
    int alphaAt(float x, float y) const;
};
Picture decodePicture(const FileLookup& files, const std::string& name);

}  // namespace engine::test::probe
