/*
 * Plays no sound: calls update the state a backend would have and append events to one log, which
 * readers copy out whole, from an index, or since the last take. A voice line is an ordinary
 * effect that is also registered with the duck, so it gets its id from the same counter and is
 * paused and stopped through the effect calls. Public methods lock the mutex themselves, while the
 * private helpers expect it held, because it is not recursive. Duck events come from comparing
 * isDucked() before and after a change, so the earlier value has to be read first.
 */
#include "engine/headless/recording_audio.h"

#include <algorithm>

#include "engine/services/mp3_length.h"

namespace engine {

const char* audioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::MusicPlay:
            return "musicPlay";
        case AudioEvent::Kind::MusicStop:
            return "musicStop";
        case AudioEvent::Kind::MusicVolume:
            return "musicVolume";
        case AudioEvent::Kind::EffectPlay:
            return "effectPlay";
        case AudioEvent::Kind::EffectPause:
            return "effectPause";
        case AudioEvent::Kind::EffectResume:
            return "effectResume";
        case AudioEvent::Kind::EffectStop:
            return "effectStop";
        case AudioEvent::Kind::EffectStopAll:
            return "effectStopAll";
        case AudioEvent::Kind::HoldAll:
            return "holdAll";
        case AudioEvent::Kind::ReleaseAll:
            return "releaseAll";
        case AudioEvent::Kind::DuckOn:
            return "duckOn";
        case AudioEvent::Kind::DuckOff:
            return "duckOff";
    }
    // Reached only by a value outside the named kinds. The switch has no default, so a compiler
    // can warn when a new kind lacks a name here.
    return "?";
}

RecordingAudio::RecordingAudio(FileResolver resolver) : resolver_(std::move(resolver)) {}

// Expects the caller to hold mutex_; locking here would deadlock, since the callers already own
// it.
void RecordingAudio::record(AudioEvent e) {
    events_.push_back(std::move(e));
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    bool found = !resolver_.resolve(path).empty();
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::MusicPlay;
    e.path = path;
    e.found = found;
    e.loop = loop;
    // The event keeps the requested path even when the sound is missing, while musicPath_ below
    // becomes empty.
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
    // musicPath_ stays set, so musicPath() still names the stopped track and a later volume or
    // stop event carries it too.
    musicPlaying_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clamped before it is stored and recorded, so a request for 1.5 shows up as 1 in both the
    // getter and the event.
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
    // A missing sound uses up no id: e.id stays kNoEffect, which is also the return value, and
    // nothing becomes active. The event is recorded after this block so that it carries the id.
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
    // An unknown or already stopped id is still recorded, with an empty path.
    auto it = effects_.find(id);
    if (it != effects_.end()) {
        e.path = it->second.path;
        it->second.paused = true;
    }
    duck_.voicePaused(id, true);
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
    duck_.voicePaused(id, false);
    record(e);
}

void RecordingAudio::stopEffect(EffectId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectStop;
    e.id = id;
    auto it = effects_.find(id);
    if (it != effects_.end()) {
        // Copied before the erase destroys it; the same path is used again for the DuckOff event
        // below.
        e.path = it->second.path;
        effects_.erase(it);
    }
    // Recorded before the duck is told, so the log shows effectStop first and then the duckOff it
    // caused.
    record(e);
    const bool wasDucked = duck_.isDucked();
    duck_.voiceStopped(id);
    recordDuckEnd(wasDucked, id, e.path);
}

void RecordingAudio::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::EffectStopAll;
    record(e);
    const bool wasDucked = duck_.isDucked();
    // The last voice and its path are read before the clearing below, which would leave nothing to
    // name in DuckOff. The count() check keeps operator[] from inserting an entry for an unknown
    // id.
    const EffectId last = lastVoice();
    const std::string path = effects_.count(last) ? effects_[last].path : std::string();
    effects_.clear();
    duck_.allStopped();
    recordDuckEnd(wasDucked, last, path);
}

void RecordingAudio::holdAll(bool held) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Repeating the current value records nothing, so HoldAll and ReleaseAll alternate in the log.
    // The paused flags of single effects are left as they are.
    if (held == held_) return;
    held_ = held;
    AudioEvent e;
    e.kind = held ? AudioEvent::Kind::HoldAll : AudioEvent::Kind::ReleaseAll;
    record(e);
}

bool RecordingAudio::isHeld() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

// Expects mutex_ held, like the other private helpers.
EffectId RecordingAudio::lastVoice() const {
    const std::vector<EffectId> voices = duck_.voices();
    return voices.empty() ? kNoEffect : voices.back();
}

void RecordingAudio::recordDuckEnd(bool wasDucked, EffectId id, const std::string& path) {
    // Passes only on the change from ducked to not ducked. Stopping one of two speaking lines, or
    // a plain effect, therefore adds no DuckOff.
    if (!wasDucked || duck_.isDucked()) return;
    AudioEvent e;
    e.kind = AudioEvent::Kind::DuckOff;
    e.id = id;
    e.path = path;
    record(e);
}

EffectId RecordingAudio::playVoice(const std::string& path) {
    const std::string file = resolver_.resolve(path);
    // The size test keeps the subtraction from wrapping on short or empty paths and asks for at
    // least one character before the extension: "a.mp3" passes, ".mp3" does not. The comparison is
    // case-sensitive, so "a.MP3" gets the unknown length -1.
    const bool mp3 = file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0;
    const double seconds = mp3 ? mp3Seconds(file) : -1;
    // Called before the lock is taken, because playEffect() locks the same mutex. It also puts
    // effectPlay ahead of duckOn in the log.
    const EffectId id = playEffect(path, false, 1.f, 0.f, 1.f);
    if (id == kNoEffect) return id;
    std::lock_guard<std::mutex> lock(mutex_);
    const bool wasDucked = duck_.isDucked();
    duck_.voiceStarted(id, seconds);
    // Only the line that begins the duck records DuckOn; one that starts while another speaks
    // joins the running duck silently.
    if (!wasDucked) {
        AudioEvent e;
        e.kind = AudioEvent::Kind::DuckOn;
        e.path = path;
        e.id = id;
        e.seconds = seconds;
        record(e);
    }
    return id;
}

void RecordingAudio::advance(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool wasDucked = duck_.isDucked();
    const EffectId last = lastVoice();  // the line that ends the duck, if it ends now
    duck_.advance(seconds);
    // A line that ran out is still in effects_, since only the stop calls remove entries, so its
    // path can still be found here.
    auto it = effects_.find(last);
    recordDuckEnd(wasDucked, last, it != effects_.end() ? it->second.path : std::string());
}

bool RecordingAudio::isVoiceSpeaking() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return duck_.isDucked();
}

bool RecordingAudio::isMusicDucked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return duck_.isDucked();
}

float RecordingAudio::musicDuckGain() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return duck_.gain();
}

// Returns a copy, because a reference would be read after the lock is released, while other calls
// may be appending.
std::vector<AudioEvent> RecordingAudio::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<AudioEvent> RecordingAudio::takeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    // events_ only grows, so taken_ stays a valid index. With 5 events and taken_ at 3, this
    // returns the last 2 and moves taken_ to 5.
    std::vector<AudioEvent> fresh(events_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                  events_.end());
    taken_ = events_.size();
    return fresh;
}

std::vector<AudioEvent> RecordingAudio::eventsFrom(std::size_t first) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A start at or past the end gives an empty list; without this check a larger index would form
    // an invalid range.
    if (first >= events_.size()) return {};
    return {events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end()};
}

std::string RecordingAudio::musicPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPath_;
}

std::vector<EffectId> RecordingAudio::activeEffects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<EffectId> ids;
    // The map iterates by ascending id, and ids are handed out from a rising counter, so this is
    // start order.
    for (const auto& [id, effect] : effects_) ids.push_back(id);
    return ids;
}

bool RecordingAudio::isEffectPaused(EffectId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

}  // namespace engine
