#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kMixerChannels = 32;

// ALSA's own error printer, which writes to stderr itself: a machine without a sound card
// gets a dozen lines of it for one failed open, and more each time SDL looks for a device
// again. The first few go to the log's debug level instead, the rest nowhere; the backend
// says in one line what it means.
constexpr int kAlsaLinesLogged = 12;
std::atomic<int> alsaLines{0};

void alsaErrorToLog(const char* file, int line, const char* function, int err, const char* format,
                    ...) {
    int seen = alsaLines.fetch_add(1);
    if (seen > kAlsaLinesLogged) return;
    if (seen == kAlsaLinesLogged) {
        logDebug("audio: ALSA says more; it is left out of the log");
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logDebug("audio: ALSA %s (%s:%d, error %d): %s", function ? function : "", file ? file : "",
             line, err, text);
}

// SDL loads libasound itself when ALSA is its driver: the handler goes into that copy.
void routeAlsaErrorsToLog() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&alsaErrorToLog);
    ::dlclose(alsa);  // only the reference taken here
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    if (chunk) Mix_FreeChunk(chunk);
}

SdlAudio::SdlAudio(FileResolver resolver) : resolver_(std::move(resolver)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: SDL audio could not start (%s); sound is off", SDL_GetError());
        return;
    }
    routeAlsaErrorsToLog();
    int decoders = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    mp3_ = (decoders & MIX_INIT_MP3) != 0;
    if (!mp3_) logWarning("audio: this SDL_mixer cannot decode MP3 (%s)", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, 1024) != 0) {
        logWarning("audio: the audio device could not be opened (%s); sound is off",
                   Mix_GetError());
        Mix_Quit();
        // SDL's audio stays started until this backend goes: stopping it now would wait on
        // the driver's device-watching thread (ALSA's wakes every 100 ms) before the first
        // frame, so the program's exit pays that instead.
        subsystemStarted_ = true;
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    resample_ = format == AUDIO_S16SYS && channels_ > 0;
    if (!resample_)
        logWarning("audio: the device runs another sample format; pitch changes are off");
    Mix_AllocateChannels(kMixerChannels);
    // SDL_mixer marks a paused channel with the tick count of the pause, so a pause within
    // the first millisecond after SDL started (tick 0) would not take. Step past it.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    channelEffect_.assign(kMixerChannels, kNoEffect);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) {
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    pitched_.clear();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    std::string file = resolver_.resolve(path);
    if (!open_) return;
    if (file.empty()) {
        // The game asked for other music; the old track does not go on in its place.
        Mix_HaltMusic();
        musicStarted_ = false;
        return;
    }
    if (!music_ || file != musicFile_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(file.c_str());
        musicFile_ = music_ ? file : std::string();
        if (!music_) {
            logWarningOnce("audio-music-decode:" + file, "audio: cannot decode music '%s': %s",
                           file.c_str(), Mix_GetError());
            musicStarted_ = false;
            return;
        }
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        logError("audio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
        musicStarted_ = false;
        return;
    }
    appliedMusicVolume_ = -1;  // a new play may have reset the mixer's volume
    applyMusicVolume();
    musicStarted_ = true;
}

void SdlAudio::stopBackgroundMusic() {
    // The track stays loaded, so playing it again needs no decoding.
    musicStarted_ = false;
    if (open_) Mix_HaltMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    applyMusicVolume();
}

void SdlAudio::applyMusicVolume() {
    if (!open_) return;
    const int v = static_cast<int>(std::lround(volume_ * duck_.gain() * MIX_MAX_VOLUME));
    if (v == appliedMusicVolume_) return;
    Mix_VolumeMusic(v);
    appliedMusicVolume_ = v;
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    // musicStarted_ stays true when an unlooped track runs out, so the mixer is asked as well.
    return open_ && musicStarted_ && Mix_PlayingMusic() != 0;
}

// Returns a chunk owned by the caches, or null when the file cannot be decoded. If a pitched copy
// cannot be made, the sound is returned at its normal pitch.
Mix_Chunk* SdlAudio::chunkFor(const std::string& file, float pitch) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) {
        Mix_Chunk* loaded = Mix_LoadWAV(file.c_str());
        if (!loaded) {
            logWarningOnce("audio-effect-decode:" + file, "audio: cannot decode effect '%s': %s",
                           file.c_str(), Mix_GetError());
            return nullptr;
        }
        it = chunks_.emplace(file, ChunkPtr(loaded)).first;
    }
    Mix_Chunk* base = it->second.get();
    // Pitch is keyed in thousandths, so nearly equal pitches share a copy: 1.25 becomes 1250,
    // while 1.0004 becomes 1000 and uses the original.
    auto key = std::make_pair(file, static_cast<int>(std::lround(pitch * 1000.f)));
    if (key.second == 1000 || !resample_) return base;
    auto pitched = pitched_.find(key);
    if (pitched != pitched_.end()) return pitched->second.get();

    // Linear resampling of the decoded 16-bit frames: reading the source `pitch` frames per
    // output frame raises (or lowers) the pitch and shortens (or lengthens) the sound.
    const auto* src = reinterpret_cast<const Sint16*>(base->abuf);
    // A frame holds one sample per channel: 4000 bytes of 16-bit stereo are 1000 frames.
    std::size_t frames = base->alen / (sizeof(Sint16) * static_cast<std::size_t>(channels_));
    if (frames < 2) return base;
    auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    outFrames = std::max<std::size_t>(outFrames, 1);
    std::size_t bytes = outFrames * static_cast<std::size_t>(channels_) * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out) return base;
    for (std::size_t f = 0; f < outFrames; ++f) {
        // At pitch 1.5, output frame 1 reads position 1.5, halfway between source frames 1 and 2.
        // At pitch 0.5, 1000 frames become 2000, and the last reads position 999.5, where the
        // limits on i0 and i1 repeat frame 999 instead of reading past the end.
        double pos = static_cast<double>(f) * pitch;
        auto i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
        std::size_t i1 = std::min(i0 + 1, frames - 1);
        double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels_; ++c) {
            double a = src[i0 * channels_ + c];
            double b = src[i1 * channels_ + c];
            out[f * channels_ + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    Mix_Chunk* made = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!made) {
        // The mixer did not take the buffer, so it is still ours to free.
        SDL_free(out);
        return base;
    }
    made->allocated = 1;  // the mixer frees the samples with the chunk
    pitched_.emplace(key, ChunkPtr(made));
    return made;
}

EffectId SdlAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
    std::string file = resolver_.resolve(path);
    if (!open_ || file.empty()) return kNoEffect;
    // The negated comparison also catches NaN, which would pass through std::clamp unchanged.
    if (!(pitch > 0.f) || !std::isfinite(pitch)) pitch = 1.f;
    pitch = std::clamp(pitch, 0.25f, 4.f);
    Mix_Chunk* chunk = chunkFor(file, pitch);
    if (!chunk) return kNoEffect;
    // Channel -1 asks for any free channel; with all of them busy the call returns -1 and the
    // effect is dropped.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelEffect_.size())) {
        logWarning("audio: no free channel for effect '%s' (%s)", path.c_str(), Mix_GetError());
        return kNoEffect;
    }
    float g = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 1.f;
    float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
    // Panning lowers the far side and leaves the near one full: p = 0.5 gives left 128 and right
    // 255.
    auto left = static_cast<Uint8>(std::lround(255.f * (p > 0.f ? 1.f - p : 1.f)));
    auto right = static_cast<Uint8>(std::lround(255.f * (p < 0.f ? 1.f + p : 1.f)));
    Mix_SetPanning(channel, left, right);  // 255/255 removes the panning effect

    // The channel may have carried an earlier effect; that id no longer controls it.
    EffectId previous = channelEffect_[static_cast<std::size_t>(channel)];
    if (previous != kNoEffect) effectChannel_.erase(previous);
    EffectId id = nextId_++;
    channelEffect_[static_cast<std::size_t>(channel)] = id;
    effectChannel_[id] = channel;
    return id;
}

// Gives -1 for an unknown id and for an effect that has ended, whose entry can remain until its
// channel is reused. A paused channel still counts as playing, so paused effects can be found and
// resumed.
int SdlAudio::channelOf(EffectId id) const {
    auto it = effectChannel_.find(id);
    if (it == effectChannel_.end()) return -1;
    int channel = it->second;
    return Mix_Playing(channel) ? channel : -1;
}

void SdlAudio::pauseEffect(EffectId id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudio::resumeEffect(EffectId id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudio::stopEffect(EffectId id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
    duck_.voiceStopped(id);
    auto it = effectChannel_.find(id);
    if (it != effectChannel_.end()) {
        channelEffect_[static_cast<std::size_t>(it->second)] = kNoEffect;
        effectChannel_.erase(it);
    }
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    effectChannel_.clear();
    std::fill(channelEffect_.begin(), channelEffect_.end(), kNoEffect);
    duck_.allStopped();
}

EffectId SdlAudio::playVoice(const std::string& path) {
    EffectId id = playEffect(path, false, 1.f, 0.f, 1.f);
    // The mixer says when the line is over: its channel is watched in advance().
    if (id != kNoEffect) duck_.voiceStarted(id, -1);
    return id;
}

void SdlAudio::advance(double seconds) {
    for (EffectId id : duck_.voices())
        if (!isEffectActive(id)) duck_.voiceStopped(id);
    duck_.advance(seconds);
    applyMusicVolume();
}

void SdlAudio::holdAll(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!open_) return;
    if (held) {
        heldMusic_ = Mix_PlayingMusic() && !Mix_PausedMusic();
        if (heldMusic_) Mix_PauseMusic();
        heldChannels_.clear();
        for (int c = 0, n = Mix_AllocateChannels(-1); c < n; ++c) {
            if (!Mix_Playing(c) || Mix_Paused(c)) continue;
            Mix_Pause(c);
            heldChannels_.push_back(c);
        }
    } else {
        if (heldMusic_) Mix_ResumeMusic();
        heldMusic_ = false;
        for (int c : heldChannels_) Mix_Resume(c);
        heldChannels_.clear();
    }
}

bool SdlAudio::isEffectActive(EffectId id) const {
    return open_ && channelOf(id) >= 0;
}

bool SdlAudio::isEffectPaused(EffectId id) const {
    int channel = open_ ? channelOf(id) : -1;
    return channel >= 0 && Mix_Paused(channel) != 0;
}

}  // namespace engine
