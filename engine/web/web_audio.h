#pragma once
// Music and effects in the browser through Web Audio (web_library.js): each sound file is
// read from the pack, decoded once by the browser (MP3, Ogg, WAV as it supports them) and
// kept. The music is one looping source behind its own gain (volume 0 keeps it running
// silently, as the game does when the sound is off); every effect gets a source, a gain and
// a stereo panner, its pitch as the playback rate. A sound whose decoding is still running
// starts when it is ready unless it was stopped meanwhile. Browsers keep audio suspended until
// the page is first touched, clicked or typed at; it starts then. While the tab is hidden every
// sound is held (hold()). A voice line is an effect the music makes room for: while one sounds
// the music passes a second gain that the browser fades down by MusicDuck's depth and back up.
//
// A voice check (setVoiceCheck) may keep a line unsaid: the web player's while the voices of
// the language the game speaks are still on their way.
//
//   b.audio = std::make_unique<WebAudio>(FileLookup::instance().pathResolver());

#include <functional>
#include <set>
#include <string>

#include "engine/services/audio.h"
#include "engine/services/sound_file_resolver.h"

namespace engine {

class WebAudio : public Audio {
  public:
    explicit WebAudio(FileResolver resolver);
    ~WebAudio() override;

    /// Holds every sound, music and effects, where they are (the tab is hidden, the game in
    /// the background), or lets them go on. Browsers keep playing the audio of a hidden tab; a
    /// game in the background is silent.
    void holdAll(bool held) override;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    EffectId playVoice(const std::string& path) override;
    /// Asked before each voice line with its sound name: false keeps the line unsaid (the
    /// check logs why). Without one every line is said.
    void setVoiceCheck(std::function<bool(const std::string&)> check) {
        voiceCheck_ = std::move(check);
    }
    /// The browser runs the music's fades on its own clock.
    void advance(double) override {}
    bool isVoiceSpeaking() const override;

  private:
    SoundFileResolver resolver_;
    std::function<bool(const std::string&)> voiceCheck_;
    float musicVolume_ = 1.f;
    bool musicPlaying_ = false;
    EffectId nextId_ = 0;
};

}  // namespace engine
