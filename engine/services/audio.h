#pragma once
// The engine's audio: one background music track, any number of sound effects, and voice
// lines, which are effects the music makes room for (see MusicDuck).
//
//   Audio& a = Services::audio();
//   a.playBackgroundMusic("bg.mp3", true);
//   EffectId id = a.playEffect("sounds/camera.mp3", false, 1.0f, 0.0f, 1.0f);
//   a.stopEffect(id);
//   a.playVoice("sounds/welcome.mp3");   // the music is lowered until the line is over
//   a.advance(1.0 / 30);                 // once a frame (Services::frameEnded): the fades run
//
// Paths are the game's resource names; each backend turns them into files through the
// resolver it was given (see SoundFileResolver). A sound that cannot be found plays nothing,
// is logged once, and an effect then gets the id kNoEffect. All calls come from the main
// thread.

#include <cstdint>
#include <string>

namespace engine {

/// Identifies one playing effect. Ids are never reused within a backend's life.
using EffectId = std::uint32_t;

/// The id of an effect that did not start (its sound is missing or could not be played).
constexpr EffectId kNoEffect = 0;

class Audio {
  public:
    virtual ~Audio() = default;

    /// Starts `path` as the background music, replacing any music, from its beginning;
    /// `loop` repeats it forever.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the background music; its data stays loaded for a later play of the same path.
    virtual void stopBackgroundMusic() = 0;
    /// Sets the music volume, 0.0 (silent, the music keeps running) to 1.0 (full).
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// The music volume last set (1.0 at start).
    virtual float backgroundMusicVolume() const = 0;
    /// True while music is started and not stopped (a silent volume still counts as playing).
    virtual bool isBackgroundMusicPlaying() const = 0;

    /// Plays the effect `path` once or looping. `pitch` scales the playback rate (1.0 is
    /// unchanged), `pan` runs from -1.0 (left) to 1.0 (right), `gain` from 0.0 to 1.0.
    virtual EffectId playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    /// Pauses the effect `id`; unknown or finished ids are ignored.
    virtual void pauseEffect(EffectId id) = 0;
    /// Resumes the paused effect `id`; unknown or finished ids are ignored.
    virtual void resumeEffect(EffectId id) = 0;
    /// Stops the effect `id`; unknown or finished ids are ignored.
    virtual void stopEffect(EffectId id) = 0;
    /// Stops every effect (the music goes on).
    virtual void stopAllEffects() = 0;

    /// Plays the voice line `path` once, as an effect at pitch 1, pan 0 and gain 1 (its id
    /// answers the effect calls). While any voice line plays the music is lowered
    /// (MusicDuck); it comes back when the last one is over or stopped.
    virtual EffectId playVoice(const std::string& path) = 0;
    /// True while a voice line is speaking (started, not over and not stopped).
    virtual bool isVoiceSpeaking() const = 0;
    /// `seconds` of the frame loop passed: the music's fade toward its ducked or full level
    /// moves on. The volume set by setBackgroundMusicVolume is not changed by ducking.
    virtual void advance(double seconds) = 0;

    /// Holds every sound where it is, the music and the effects and voices (the app went to
    /// the background), or with false lets what it held go on (it came back). An effect the
    /// game paused itself stays paused. Holding twice is holding once.
    virtual void holdAll(bool held) = 0;
};

}  // namespace engine
