#pragma once
// Desktop audio on SDL2_mixer: MP3 (and WAV, OGG) music and effects.
//
// Effects are decoded once per file and kept; each play takes a free mixer channel, with the
// gain as the channel volume and the pan as left/right levels. A pitch other than 1.0 plays
// a resampled copy (made once per file and pitch), which also changes the effect's length.
// When the audio device cannot be opened the backend logs the reason in one line and stays
// silent, without waiting on the driver (SDL's audio is stopped only when the backend goes). A
// voice line is an effect whose channel the backend watches each frame (advance): while one
// plays the music volume is lowered (MusicDuck).

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/music_duck.h"
#include "engine/services/sound_file_resolver.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public Audio {
  public:
    /// Opens the default audio device (44.1 kHz stereo) and resolves names with `resolver`.
    explicit SdlAudio(FileResolver resolver = {});
    /// Stops all sound, frees what was loaded and closes the device.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// True when the device is open (false: every call is silent).
    bool isOpen() const { return open_; }
    /// True when the mixer can decode MP3 files.
    bool supportsMp3() const { return mp3_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return volume_; }
    bool isBackgroundMusicPlaying() const override;
    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    EffectId playVoice(const std::string& path) override;
    void advance(double seconds) override;
    bool isVoiceSpeaking() const override { return duck_.isDucked(); }
    /// Pauses the music and the channels that play, and resumes just those.
    void holdAll(bool held) override;
    /// True while every sound is held.
    bool isHeld() const { return held_; }

    /// The factor ducking puts on the music volume now (1: not lowered).
    float musicDuckGain() const { return duck_.gain(); }

    /// True while the effect `id` is on a channel (playing or paused).
    bool isEffectActive(EffectId id) const;
    /// True while the effect `id` is paused.
    bool isEffectPaused(EffectId id) const;

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    Mix_Chunk* chunkFor(const std::string& file, float pitch);
    int channelOf(EffectId id) const;
    /// Gives the mixer the music volume: the game's volume times the duck's gain.
    void applyMusicVolume();

    SoundFileResolver resolver_;
    bool open_ = false;
    bool subsystemStarted_ = false;  // SDL's audio started, the device not open
    bool mp3_ = false;
    int frequency_ = 0;
    int channels_ = 0;
    bool resample_ = false;  // pitch changes need 16-bit samples
    float volume_ = 1.f;
    bool musicStarted_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    std::unordered_map<std::string, ChunkPtr> chunks_;         // decoded effects by file
    std::map<std::pair<std::string, int>, ChunkPtr> pitched_;  // by file and pitch in 1/1000
    std::vector<EffectId> channelEffect_;  // the effect each channel last played
    std::map<EffectId, int> effectChannel_;
    EffectId nextId_ = 1;
    MusicDuck duck_;
    int appliedMusicVolume_ = -1;  // what the mixer was last given
    bool held_ = false;
    bool heldMusic_ = false;         // the hold paused the music
    std::vector<int> heldChannels_;  // the channels the hold paused
};

}  // namespace engine
