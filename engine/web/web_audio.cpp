/*
 * Passes the engine's audio calls on to the browser's player: a path is resolved to a sound file,
 * levels are clamped, and the bridge does the playing. Effects and voice lines draw their ids from
 * one counter, so an id names a single sound. Only the music's volume and playing flag are kept
 * here.
 */
#include "engine/web/web_audio.h"

#include <algorithm>

#include "engine/web/web_bridge.h"

namespace engine {

WebAudio::WebAudio(FileResolver resolver) : resolver_(std::move(resolver)) {}

void WebAudio::holdAll(bool held) {
    salon_web_audio_hold(held ? 1 : 0);
}

// The sounds live on the browser's side and would otherwise outlast this object.
WebAudio::~WebAudio() {
    salon_web_effect_stop_all();
    salon_web_music_stop();
}

// A path that resolves to nothing stops the music already playing instead of leaving it on.
void WebAudio::playBackgroundMusic(const std::string& path, bool loop) {
    std::string file = resolver_.resolve(path);
    if (file.empty()) {
        salon_web_music_stop();
        musicPlaying_ = false;
        return;
    }
    // Sent before the play call, so the new track starts at the stored volume.
    salon_web_music_volume(double(musicVolume_));
    salon_web_music_play(file.c_str(), loop ? 1 : 0);
    musicPlaying_ = true;
}

void WebAudio::stopBackgroundMusic() {
    salon_web_music_stop();
    musicPlaying_ = false;
}

void WebAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    salon_web_music_volume(double(musicVolume_));
}

EffectId WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
    std::string file = resolver_.resolve(path);
    if (file.empty()) return kNoEffect;
    EffectId id = ++nextId_;
    // Out-of-range values are pulled in: pitch 20 plays as 16, pan -3 as -1.
    salon_web_effect_play(id, file.c_str(), loop ? 1 : 0, double(std::clamp(pitch, 0.0625f, 16.f)),
                          double(std::clamp(pan, -1.f, 1.f)), double(std::clamp(gain, 0.f, 1.f)));
    return id;
}

void WebAudio::pauseEffect(EffectId id) {
    if (id != kNoEffect) salon_web_effect_pause(id);
}

void WebAudio::resumeEffect(EffectId id) {
    if (id != kNoEffect) salon_web_effect_resume(id);
}

void WebAudio::stopEffect(EffectId id) {
    if (id != kNoEffect) salon_web_effect_stop(id);
}

void WebAudio::stopAllEffects() {
    salon_web_effect_stop_all();
}

EffectId WebAudio::playVoice(const std::string& path) {
    // The check is given the path as asked for, before resolving; a refused line uses up no id.
    if (voiceCheck_ && !voiceCheck_(path)) return kNoEffect;
    std::string file = resolver_.resolve(path);
    if (file.empty()) return kNoEffect;
    EffectId id = ++nextId_;
    salon_web_voice_play(id, file.c_str());
    return id;
}

bool WebAudio::isVoiceSpeaking() const {
    return salon_web_voice_speaking() != 0;
}

}  // namespace engine
