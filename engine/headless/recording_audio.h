#pragma once
// Headless audio: plays nothing, keeps the state a real backend would have (music playing,
// volume, which effects are active or paused) and records every call with its path and
// arguments, for tests and for the runner's report.
//
//   RecordingAudio audio(resolver);
//   ... game runs ...
//   for (const AudioEvent& e : audio.takeEvents()) report(e);   // what happened since last time
//
// The recorder knows no effect's length: an effect stays active until it is stopped. Of a voice
// line it reads the MP3's length, so it can tell when the music's ducking ends: "duckOn" when
// the first line starts, "duckOff" when the last one is over (on the virtual clock that
// advance() runs) or stopped.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/music_duck.h"
#include "engine/services/sound_file_resolver.h"

namespace engine {

/// One recorded audio call.
struct AudioEvent {
    /// Which call was made.
    enum class Kind {
        MusicPlay,
        MusicStop,
        MusicVolume,
        EffectPlay,
        EffectPause,
        EffectResume,
        EffectStop,
        EffectStopAll,
        DuckOn,
        DuckOff,
        HoldAll,
        ReleaseAll,
    };
    Kind kind = Kind::MusicPlay;  ///< the call
    std::string path;             ///< the sound's name (for id calls: the effect's, if known)
    bool found = true;            ///< false when the sound was missing and nothing played
    bool loop = false;            ///< MusicPlay, EffectPlay: looping
    float pitch = 1.f;            ///< EffectPlay
    float pan = 0.f;              ///< EffectPlay
    float gain = 1.f;             ///< EffectPlay
    float volume = 0.f;           ///< MusicVolume: the new volume
    EffectId id = kNoEffect;      ///< EffectPlay: the id returned; id calls: the id given;
                                  ///< DuckOn, DuckOff: the voice line that began or ended it
    double seconds = -1;          ///< DuckOn: the line's length (-1: unknown, until stopped)

    bool operator==(const AudioEvent&) const = default;
};

/// Name of a kind as used in reports ("musicPlay", "effectStop", ...).
const char* audioEventKindName(AudioEvent::Kind kind);

class RecordingAudio : public Audio {
  public:
    /// Resolves sound names with `resolver` (a missing sound is recorded with found = false).
    explicit RecordingAudio(FileResolver resolver = {});

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override;
    bool isBackgroundMusicPlaying() const override;
    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    EffectId playVoice(const std::string& path) override;
    bool isVoiceSpeaking() const override;
    void advance(double seconds) override;
    /// Records HoldAll or ReleaseAll when the hold changes.
    void holdAll(bool held) override;
    /// True while every sound is held (the app is in the background).
    bool isHeld() const;

    /// True while the music is lowered for a voice line.
    bool isMusicDucked() const;
    /// The factor on the music volume now (1 when no line spoke for a while).
    float musicDuckGain() const;

    /// Every call since construction, in order.
    std::vector<AudioEvent> events() const;
    /// The calls made since the previous takeEvents() (or construction), in order.
    std::vector<AudioEvent> takeEvents();
    /// The calls from number `first` on (0: the first call), leaving takeEvents() alone: for a
    /// watcher that reads along without taking the calls from the test.
    std::vector<AudioEvent> eventsFrom(std::size_t first) const;
    /// The name of the current music ("" when none was started).
    std::string musicPath() const;
    /// Ids of the effects started and not stopped, in start order.
    std::vector<EffectId> activeEffects() const;
    /// True when `id` is active and paused.
    bool isEffectPaused(EffectId id) const;

  private:
    struct Effect {
        std::string path;
        bool paused = false;
    };
    void record(AudioEvent e);
    /// Records DuckOff (for the voice `id`, `path`) when the duck ended since `wasDucked` was
    /// read.
    void recordDuckEnd(bool wasDucked, EffectId id, const std::string& path);
    /// The voice speaking with the highest id (kNoEffect when none is).
    EffectId lastVoice() const;

    SoundFileResolver resolver_;
    mutable std::mutex mutex_;
    std::vector<AudioEvent> events_;
    std::size_t taken_ = 0;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool held_ = false;
    float volume_ = 1.f;
    EffectId nextId_ = 1;
    std::map<EffectId, Effect> effects_;
    MusicDuck duck_;
};

}  // namespace engine
