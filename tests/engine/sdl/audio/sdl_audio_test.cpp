/*
 * Runs the SDL_mixer backend and checks it both through its own queries and through the mixer's
 * state. Most tests use a fixture that selects SDL's dummy driver, writes a short tone and opens
 * the backend on it. The later tests select drivers that are expected to fail, to check what is
 * logged and that SDL's audio is shut down again. The driver is chosen by environment variables,
 * which the whole process shares, so they must be set before a backend is made and put back to the
 * dummy driver afterwards.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

// Writes a 16-bit stereo WAV file of a sine tone.
void writeTone(const std::string& path, double seconds) {
    const std::uint32_t rate = 44100;
    const std::uint16_t channels = 2;
    // For 3 seconds this is 132300 frames of two 16-bit samples, or 529200 bytes of sound.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * channels * 2;
    std::string b;
    // WAV numbers are little-endian. Writing them byte by byte, lowest first, gives the same file
    // whatever the machine's own byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        b += char(v & 0xFF);
        b += char(v >> 8);
    };
    b += "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
    // data chunk's header, then the samples, hence 36 more than the data.
    u32(36 + dataBytes);
    b += "WAVE";
    b += "fmt ";
    u32(16);
    // Format 1 is uncompressed PCM, whose format chunk is 16 bytes long, as written just before.
    u16(1);
    u16(channels);
    u32(rate);
    // Bytes a second, 44100 * 2 * 2 = 176400; the next field is the size of one frame, 4 bytes.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    b += "data";
    u32(dataBytes);
    for (std::uint32_t f = 0; f < frames; ++f) {
        // A peak of 8000 stays well within the 16-bit limit of 32767, so the cast cannot overflow.
        auto s = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * f / rate));
        u16(static_cast<std::uint16_t>(s));
        u16(static_cast<std::uint16_t>(s));
    }
    // A failed ASSERT returns only from this function; SetUp() goes on, so the failure is reported
    // while later lines still run.
    ASSERT_TRUE(test::writeFile(path, b));
}

// Runs the mixer on SDL's dummy driver: no sound card is needed and the mixer still plays
// (consumes) the sound in real time.
class SdlAudioTest : public ::testing::Test {
  protected:
    // SDL reads the variable when its audio starts, so it has to be set before the first backend
    // is made.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        // Three seconds of sound is long enough for an effect that does not loop to be still
        // playing when a test asks about it.
        writeTone(dir.file("tone.wav"), 3.0);
        audio = std::make_unique<SdlAudio>([this](const std::string& name) {
            return name == "tone.wav" ? dir.file("tone.wav") : std::string();
        });
        ASSERT_TRUE(audio->isOpen());
    }
    test::TempDir dir;
    // Declared after `dir`, so the backend closes before the directory with its sound file is
    // removed.
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, Mp3DecoderIsAvailable) {
    EXPECT_TRUE(audio->supportsMp3());
}

TEST_F(SdlAudioTest, EffectCanBePausedResumedAndStoppedById) {
    EffectId id = audio->playEffect("tone.wav", false, 1.f, 0.f, 1.f);
    ASSERT_NE(id, kNoEffect);
    EXPECT_TRUE(audio->isEffectActive(id));
    audio->pauseEffect(id);
    EXPECT_TRUE(audio->isEffectPaused(id));
    audio->resumeEffect(id);
    EXPECT_FALSE(audio->isEffectPaused(id));
    audio->stopEffect(id);
    EXPECT_FALSE(audio->isEffectActive(id));
}

TEST_F(SdlAudioTest, StopAllEndsEveryEffectAndLeavesMusic) {
    audio->playBackgroundMusic("tone.wav", true);
    // The two effects differ in looping, pan, pitch and gain, so stopping must reach them whatever
    // they were started with.
    EffectId a = audio->playEffect("tone.wav", true, 1.f, -1.f, 0.5f);
    EffectId b = audio->playEffect("tone.wav", false, 2.f, 1.f, 1.f);
    ASSERT_NE(a, kNoEffect);
    ASSERT_NE(b, kNoEffect);
    EXPECT_NE(a, b);
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectActive(a));
    EXPECT_FALSE(audio->isEffectActive(b));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// The background: the music and every effect that plays hold where they are and go on
// together; an effect the game had paused itself stays paused.
TEST_F(SdlAudioTest, HoldAllPausesWhatPlaysAndResumesJustThat) {
    audio->playBackgroundMusic("tone.wav", true);
    EffectId playing = audio->playEffect("tone.wav", true, 1.f, 0.f, 1.f);
    EffectId paused = audio->playEffect("tone.wav", true, 1.f, 0.f, 1.f);
    EffectId voice = audio->playVoice("tone.wav");
    ASSERT_NE(voice, kNoEffect);
    audio->pauseEffect(paused);
    audio->holdAll(true);
    audio->holdAll(true);  // twice is once
    EXPECT_TRUE(audio->isHeld());
    // Asks SDL_mixer directly, so the hold is seen to reach the mixer and not just the backend's
    // own flag.
    EXPECT_TRUE(Mix_PausedMusic());
    for (EffectId id : {playing, paused, voice}) EXPECT_TRUE(audio->isEffectPaused(id)) << id;
    // One release undoes both holds: holding is a state, not a count.
    audio->holdAll(false);
    EXPECT_FALSE(audio->isHeld());
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_FALSE(audio->isEffectPaused(playing));
    EXPECT_FALSE(audio->isEffectPaused(voice));
    EXPECT_TRUE(audio->isEffectPaused(paused)) << "the game's own pause stays";
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, StoppingAnOldIdLeavesTheEffectThatReusedItsChannel) {
    EffectId first = audio->playEffect("tone.wav", false, 1.f, 0.f, 1.f);
    audio->stopEffect(first);
    EffectId second = audio->playEffect("tone.wav", false, 1.f, 0.f, 1.f);
    // The id of a stopped effect must not act on whatever plays now. If ids were bare channel
    // numbers, this call could stop the second effect.
    audio->stopEffect(first);
    audio->pauseEffect(first);
    EXPECT_TRUE(audio->isEffectActive(second));
    EXPECT_FALSE(audio->isEffectPaused(second));
}

TEST_F(SdlAudioTest, MusicPlaysSilentlyAtVolumeZeroAndStops) {
    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, AVoiceLowersTheMixersMusicAndAnEffectDoesNot) {
    // MIX_MAX_VOLUME is 128, so half volume is 64 in the mixer's whole steps.
    const int half = int(std::lround(0.5 * MIX_MAX_VOLUME));
    audio->playBackgroundMusic("tone.wav", true);
    audio->setBackgroundMusicVolume(0.5f);
    // An argument of -1 reads the volume without changing it.
    ASSERT_EQ(Mix_VolumeMusic(-1), half);
    const EffectId effect = audio->playEffect("tone.wav", false, 1.f, 0.f, 1.f);
    // Time passes for the music's volume only through advance(). Ten steps of 1/30 s would be
    // enough to show a fade if the effect had started one.
    for (int i = 0; i < 10; ++i) audio->advance(1.0 / 30);
    EXPECT_EQ(Mix_VolumeMusic(-1), half) << "an effect leaves the music alone";
    audio->stopEffect(effect);
    const EffectId voice = audio->playVoice("tone.wav");
    ASSERT_NE(voice, kNoEffect);
    // After a single step the volume must be lower already; the full drop is checked only after
    // five more steps, 0.2 s in all.
    audio->advance(1.0 / 30);
    EXPECT_LT(Mix_VolumeMusic(-1), half);  // on its way down
    for (int i = 0; i < 5; ++i) audio->advance(1.0 / 30);
    // The mixer's volume is the product of the game's volume and the duck, rounded once at the
    // end.
    EXPECT_EQ(Mix_VolumeMusic(-1),
              int(std::lround(0.5 * MusicDuck::duckedGain() * MIX_MAX_VOLUME)));
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.5f) << "the game's volume is its own";
    audio->stopEffect(voice);
    // Ending the voice starts the way back up; half a second of steps must bring the exact old
    // value, with no rounding left behind.
    for (int i = 0; i < 15; ++i) audio->advance(1.0 / 30);
    EXPECT_EQ(Mix_VolumeMusic(-1), half);
    audio->stopBackgroundMusic();
}

TEST_F(SdlAudioTest, MissingOrUndecodableSoundsPlayNothing) {
    test::LogCapture log;
    EXPECT_EQ(audio->playEffect("missing.mp3", false, 1.f, 0.f, 1.f), kNoEffect);
    EXPECT_EQ(audio->playEffect("missing.mp3", false, 1.f, 0.f, 1.f), kNoEffect);
    EXPECT_EQ(log.count(LogLevel::Warning, "missing.mp3"), 1);

    // The backend made next has not read this file yet, so it meets the broken content on its
    // first load, and its lookup gives this file for any name.
    ASSERT_TRUE(test::writeFile(dir.file("tone.wav"), "not a sound at all"));
    SdlAudio fresh([this](const std::string&) { return dir.file("tone.wav"); });
    EXPECT_EQ(fresh.playEffect("broken", false, 1.f, 0.f, 1.f), kNoEffect);
    fresh.playBackgroundMusic("broken", true);
    EXPECT_FALSE(fresh.isBackgroundMusicPlaying());
}

// A device that cannot be opened (SDL's disk driver told to write into a folder that is not
// there): one line says so, every call is silent, and SDL's audio is stopped when the backend
// goes, so the next backend starts it afresh.
TEST(SdlAudioWithoutDevice, LogsOnceStaysSilentAndStopsSdlAudioWhenDestroyed) {
    test::TempDir dir;
    // The file exists, so the lookup succeeds and the silence checked below comes from the missing
    // device, not from a missing sound.
    ASSERT_TRUE(test::writeFile(dir.file("tone.wav"), "RIFF"));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("no-such-folder/out.raw").c_str(), 1);
    {
        test::LogCapture log;
        SdlAudio audio([&](const std::string&) { return dir.file("tone.wav"); });
        EXPECT_FALSE(audio.isOpen());
        std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("the audio device could not be opened"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("no-such-folder"), std::string::npos) << lines[0];
        EXPECT_EQ(audio.playEffect("tone.wav", false, 1.f, 0.f, 1.f), kNoEffect);
        audio.playBackgroundMusic("tone.wav", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        // Calls made without a device add no lines of their own; the one from construction is
        // enough.
        EXPECT_EQ(log.lines().size(), 1u);
        // SDL's audio subsystem did start, only the device failed, so the destructor still has
        // something to shut down.
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    unsetenv("SDL_DISKAUDIOFILE");
    // Later tests in the process need a working driver again, and the backend below proves that
    // audio can start after the failure.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio next;
    EXPECT_TRUE(next.isOpen());
}

// SDL's ALSA driver asked for a device that is not there: ALSA's own complaints go to the log's
// debug level, not to stderr, so the one line of the backend is all a person reads.
TEST(SdlAudioWithoutDevice, AlsaSaysNothingOnStderr) {
    test::TempDir dir;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "salon-no-such-device", 1);
    std::string errors = dir.file("stderr.txt");
    // Text still in stderr's buffer must go out before the descriptor changes, or it would land in
    // the file.
    std::fflush(stderr);
    // The C library's stream and ALSA both write to descriptor 2, so the descriptor itself is
    // redirected and a copy is kept to restore it.
    int saved = ::dup(2);
    ASSERT_GE(saved, 0);
    int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The last check that may return early: after the redirection below, a failed ASSERT would
    // leave the process without its stderr.
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    std::vector<std::string> lines;
    bool open = true;
    {
        test::LogCapture log;
        SdlAudio audio;
        open = audio.isOpen();
        // Only lines above the debug level are kept, as those are what a person sees. They are
        // checked after stderr is back, so a failure message stays visible.
        for (const std::string& l : log.lines())
            if (l.rfind("[debug]", 0) != 0) lines.push_back(l);
    }
    // Flushed before the descriptor is restored, so that text buffered meanwhile ends up in the
    // file that is examined.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    unsetenv("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(lines.size(), 1u);
    // SDL may be built without ALSA, or its library may be absent; then nothing of ALSA ran and
    // the test has nothing to say.
    if (lines[0].find("SDL audio could not start") != std::string::npos)
        GTEST_SKIP() << "no ALSA here: " << lines[0];
    EXPECT_FALSE(open);
    EXPECT_NE(lines[0].find("the audio device could not be opened"), std::string::npos) << lines[0];
    std::ifstream in(errors);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("ALSA lib "), std::string::npos) << printed;  // its printer's own prefix
}

// ALSA repeats itself each time SDL looks for the device again: its lines reach the log a few
// at a time and then no more, however often the device is looked for.
TEST(SdlAudioWithoutDevice, AlsaFillsTheLogWithADozenLinesAtMost) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "salon-no-such-device", 1);
    LogLevel level = logLevel();
    // ALSA's lines are logged at the debug level, so they would not be counted unless that level
    // is on.
    setLogLevel(LogLevel::Debug);
    int alsa = 0, leftOut = 0;
    bool started = true;
    {
        test::LogCapture log;
        // Every new backend looks for the device again, so eight rounds give ALSA ample chance to
        // repeat itself.
        for (int i = 0; i < 8; ++i) {
            SdlAudio audio;
            if (audio.isOpen()) started = false;
        }
        for (const std::string& l : log.lines()) {
            if (l.find("SDL audio could not start") != std::string::npos) started = false;
            // The closing line that announces the cut is counted here too, which makes the total
            // 12 + 1 = 13.
            if (l.find("audio: ALSA ") != std::string::npos) ++alsa;
            if (l.find("it is left out of the log") != std::string::npos) ++leftOut;
        }
    }
    // The level and the variables are put back before the skip, because GTEST_SKIP returns from
    // the test at once.
    setLogLevel(level);
    unsetenv("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!started) GTEST_SKIP() << "no ALSA, or a device after all";
    EXPECT_EQ(alsa, 13) << "twelve of ALSA's lines and the one that says the rest are left out";
    EXPECT_EQ(leftOut, 1);
}

}  // namespace
}  // namespace engine
