/*
 * Turns each call that plays, pauses, resumes or stops a sound, or sets the volume, into an
 * AudioEvent appended to a log, and updates a small model of what would be sounding: one music
 * track and a map of active effects. State queries answer from that model, while events() and
 * takeEvents() read the log. One mutex guards both, so other threads see an event and its state
 * change together. Taking events removes nothing from the log; it moves a mark forward.
 */
#include "engine/headless/recording_audio.h"

#include <algorithm>

namespace engine {

const char* audioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::MusicPlay: return "musicPlay";
        case AudioEvent::Kind::MusicStop: return "musicStop";
        case AudioEvent::Kind::MusicVolume: return "musicVolume";
        case AudioEvent::Kind::EffectPlay: return "effectPlay";
        case AudioEvent::Kind::EffectPause: return "effectPause";
        case AudioEvent::Kind::EffectResume: return "effectResume";
        case AudioEvent::Kind::EffectStop: return "effectStop";
        case AudioEvent::Kind::EffectStopAll: return "effectStopAll";
    }
    return "?";
}

RecordingAudio::RecordingAudio(FileResolver resolver) : resolver_(std::move(resolver)) {}

// The caller must already hold mutex_. It must not be locked again here, since std::mutex is not
// recursive.
void RecordingAudio::record(AudioEvent e) { events_.push_back(std::move(e)); }

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    // Resolved before the lock is taken, so the mutex is not held during the lookup.
    bool found = !resolver_.resolve(path).empty();
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::MusicPlay;
    e.path = path;
    e.found = found;
    e.loop = loop;
    record(e);
    // Like a real backend, starting a missing track leaves no music playing.
    musicPath_ = found ? path : std::string();
    musicPlaying_ = found;
}

void RecordingAudio::stopBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::MusicStop;
    e.path = musicPath_;
    record(e);
    // musicPath_ is kept, so a later volume event still names the stopped track.
    musicPlaying_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A volume of 1.5 is stored and recorded as 1, and -0.2 as 0.
    volume_ = std::clamp(volume, 0.f, 1.f);
    AudioEvent e;
    e.kind = AudioEvent::Kind::MusicVolume;
    e.path = musicPath_;
    e.volume = volume_;
    record(e);
}

float RecordingAudio::backgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

bool RecordingAudio::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPlaying_;
}

EffectId RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
    bool found = !resolver_.resolve(path).empty();
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectPlay;
    e.path = path;
    e.found = found;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    // A missing sound uses up no id: the event keeps kNoEffect, the caller gets that back, and the
    // next sound found takes the number.
    if (found) {
        e.id = nextId_++;
        effects_[e.id] = Effect{path, false};
    }
    record(e);
    return e.id;
}

void RecordingAudio::pauseEffect(EffectId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectPause;
    e.id = id;
    auto it = effects_.find(id);
    // An id that is unknown or already stopped is still recorded, with an empty path and no state
    // change.
    if (it != effects_.end()) {
        e.path = it->second.path;
        it->second.paused = true;
    }
    record(e);
}

void RecordingAudio::resumeEffect(EffectId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectResume;
    e.id = id;
    auto it = effects_.find(id);
    if (it != effects_.end()) {
        e.path = it->second.path;
        it->second.paused = false;
    }
    record(e);
}

void RecordingAudio::stopEffect(EffectId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectStop;
    e.id = id;
    auto it = effects_.find(id);
    if (it != effects_.end()) {
        // The path is copied first, because erasing the entry destroys it.
        e.path = it->second.path;
        effects_.erase(it);
    }
    record(e);
}

void RecordingAudio::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectStopAll;
    record(e);
    effects_.clear();
}

std::vector<AudioEvent> RecordingAudio::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<AudioEvent> RecordingAudio::takeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 5 events logged and taken_ at 3, this copies the events at indexes 3 and 4. taken_ then
    // becomes 5, so an immediate second call returns an empty vector.
    std::vector<AudioEvent> fresh(events_.begin() + static_cast<std::ptrdiff_t>(taken_), events_.end());
    taken_ = events_.size();
    return fresh;
}

std::string RecordingAudio::musicPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPath_;
}

std::vector<EffectId> RecordingAudio::activeEffects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<EffectId> ids;
    // Ids are handed out in rising order and std::map iterates by key, which gives start order.
    for (const auto& [id, effect] : effects_) ids.push_back(id);
    return ids;
}

bool RecordingAudio::isEffectPaused(EffectId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

}  // namespace engine
