#pragma once
// The music making room for a voice: while any voice line plays, the background music is
// lowered by kDepthDecibels, fading down over kFadeDownSeconds, and it comes back over
// kFadeUpSeconds once the last line is over. Effects are left as they are. Every audio backend
// keeps one and multiplies its music volume by gain().
//
//   duck.voiceStarted(id, 1.4);          // a line of 1.4 s (-1: until it is stopped)
//   duck.advance(1.0 / 30);              // once a frame: lines end, the gain fades
//   Mix_VolumeMusic(volume * duck.gain() * MIX_MAX_VOLUME);

#include <map>
#include <vector>

#include "engine/services/audio.h"

namespace engine {

class MusicDuck {
  public:
    static constexpr double kDepthDecibels = -10.0;
    static constexpr double kFadeDownSeconds = 0.15;
    static constexpr double kFadeUpSeconds = 0.4;
    /// The music's gain while ducked (kDepthDecibels as a factor).
    static float duckedGain();

    /// The voice `id` started; it speaks for `seconds` (less than 0: until it is stopped).
    void voiceStarted(EffectId id, double seconds);
    /// The voice `id` was stopped or is known to be over; other ids are ignored.
    void voiceStopped(EffectId id);
    /// A paused voice keeps the music down and its time does not run.
    void voicePaused(EffectId id, bool paused);
    /// Every voice stopped.
    void allStopped();
    /// `seconds` passed: voices whose time is up are over, and the gain fades toward where it
    /// belongs.
    void advance(double seconds);

    /// True while a voice is speaking (the music is down or on its way down).
    bool isDucked() const { return !voices_.empty(); }
    /// The factor on the music volume now, from duckedGain() to 1.
    float gain() const { return gain_; }
    /// The voices speaking, by id.
    std::vector<EffectId> voices() const;

  private:
    struct Voice {
        double left = -1;  // seconds still to speak; less than 0: until stopped
        bool paused = false;
    };
    std::map<EffectId, Voice> voices_;
    float gain_ = 1.f;
};

}  // namespace engine
