/*
 * Tracks the voices being spoken and moves the music gain toward its ducked or full level. The
 * start, stop and pause calls only edit the voice table; the gain changes in advance(), which ends
 * finished voices first and then fades according to whether any remain.
 */
#include "engine/services/music_duck.h"

#include <algorithm>
#include <cmath>

namespace engine {

float MusicDuck::duckedGain() {
    // -10 dB is an amplitude factor of 10^(-0.5), about 0.316.
    return float(std::pow(10.0, kDepthDecibels / 20.0));
}

void MusicDuck::voiceStarted(EffectId id, double seconds) {
    if (id == kNoEffect) return;
    voices_[id] = Voice{std::isfinite(seconds) ? seconds : -1.0, false};
}

void MusicDuck::voiceStopped(EffectId id) {
    voices_.erase(id);
}

void MusicDuck::voicePaused(EffectId id, bool paused) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = paused;
}

void MusicDuck::allStopped() {
    voices_.clear();
}

void MusicDuck::advance(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.left >= 0 && !v.paused) {
            v.left -= seconds;
            // A line is over once its time is up (a little slack for the frame's rounding).
            if (v.left <= 1e-9) {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
    const float low = duckedGain();
    if (isDucked()) {
        // The step is a share of the full depth: a 1/30 s frame lowers the gain by about 0.152, so
        // ducking takes five frames.
        gain_ = std::max(low, gain_ - float(seconds / kFadeDownSeconds) * (1.f - low));
    } else {
        gain_ = std::min(1.f, gain_ + float(seconds / kFadeUpSeconds) * (1.f - low));
    }
}

std::vector<EffectId> MusicDuck::voices() const {
    std::vector<EffectId> ids;
    for (const auto& [id, voice] : voices_) ids.push_back(id);
    return ids;
}

}  // namespace engine
