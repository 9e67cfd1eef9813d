/*
 * Checks an audio backend that makes no sound but keeps the state a player would have and writes
 * down each call as an event. A play call first resolves its name through the lookup given at
 * construction; an empty answer means the sound is missing. Effects are then addressed by the id
 * that playEffect returned, while music has a single track and a volume. Tests drain the events
 * with takeEvents(), which hands out just the new ones, and compare them with the state queries.
 * The last test covers the name resolver on its own.
 */
#include "engine/headless/recording_audio.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

// Resolves a fixed set of names, as the assets module's search path would.
class RecordingAudioTest : public ::testing::Test {
  protected:
    // Declared before `audio`, whose lookup reads it, so it is built first and destroyed last.
    std::map<std::string, std::string> files = {
        {"bg.mp3", "/res/sounds/bg.mp3"},
        {"sounds/camera.mp3", "/res/sounds/camera.mp3"},
        {"sounds/selection.mp3", "/res/sounds/selection.mp3"},
    };
    // The empty string is the lookup's way to say that a name is unknown.
    RecordingAudio audio{[this](const std::string& name) {
        auto it = files.find(name);
        return it == files.end() ? std::string() : it->second;
    }};
};

TEST_F(RecordingAudioTest, EffectCallsAreRecordedWithTheirArguments) {
    EffectId id = audio.playEffect("sounds/camera.mp3", true, 1.5f, -0.5f, 0.25f);
    ASSERT_NE(id, kNoEffect);
    audio.pauseEffect(id);
    EXPECT_TRUE(audio.isEffectPaused(id));
    audio.resumeEffect(id);
    EXPECT_FALSE(audio.isEffectPaused(id));
    audio.stopEffect(id);

    std::vector<AudioEvent> events = audio.takeEvents();
    ASSERT_EQ(events.size(), 4u);
    AudioEvent play;
    // The event keeps the name the caller passed, not the path the lookup turned it into.
    play.kind = AudioEvent::Kind::EffectPlay;
    play.path = "sounds/camera.mp3";
    play.loop = true;
    play.pitch = 1.5f;
    play.pan = -0.5f;
    play.gain = 0.25f;
    play.id = id;
    EXPECT_EQ(events[0], play);
    const AudioEvent::Kind kinds[] = {AudioEvent::Kind::EffectPause, AudioEvent::Kind::EffectResume,
                                      AudioEvent::Kind::EffectStop};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i + 1].kind, kinds[i]);
        EXPECT_EQ(events[i + 1].id, id);
        // Pause, resume and stop are given only an id, so the path has to come from the effect
        // still remembered under it. For the stop it must be read before the effect is forgotten.
        EXPECT_EQ(events[i + 1].path, "sounds/camera.mp3");
    }
    EXPECT_TRUE(audio.activeEffects().empty());
}

TEST_F(RecordingAudioTest, HoldAndReleaseAreRecordedOncePerChange) {
    audio.playBackgroundMusic("bg.mp3", true);
    // Drops the event of the play call, so that the count below covers the holds alone.
    audio.takeEvents();
    audio.holdAll(true);
    audio.holdAll(true);
    EXPECT_TRUE(audio.isHeld());
    audio.holdAll(false);
    audio.holdAll(false);
    EXPECT_FALSE(audio.isHeld());
    std::vector<AudioEvent> events = audio.takeEvents();
    // Four calls give two events: repeating the state already in force records nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::HoldAll);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::ReleaseAll);
    EXPECT_STREQ(audioEventKindName(events[0].kind), "holdAll");
    EXPECT_STREQ(audioEventKindName(events[1].kind), "releaseAll");
    // Holding is separate from stopping, so the track still counts as playing after the release.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(RecordingAudioTest, TakeEventsReturnsOnlyWhatHappenedSinceTheLastTake) {
    audio.playEffect("sounds/selection.mp3", false, 1.f, 0.f, 1.f);
    EXPECT_EQ(audio.takeEvents().size(), 1u);
    // Taking moves the starting point forward, so a second take with no call between is empty.
    EXPECT_TRUE(audio.takeEvents().empty());
    audio.stopAllEffects();
    std::vector<AudioEvent> later = audio.takeEvents();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].kind, AudioEvent::Kind::EffectStopAll);
    // events() still holds the full history, the play and the stop, although both were taken
    // already.
    EXPECT_EQ(audio.events().size(), 2u);
}

TEST_F(RecordingAudioTest, IdsAreDistinctAndStopAllEndsEveryEffect) {
    EffectId a = audio.playEffect("sounds/selection.mp3", false, 1.f, 0.f, 1.f);
    EffectId b = audio.playEffect("sounds/selection.mp3", true, 1.f, 0.f, 1.f);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio.activeEffects(), (std::vector<EffectId>{a, b}));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.activeEffects().empty());
    // The path is empty because a finished id has no remembered effect to take it from.
    audio.pauseEffect(a);  // finished: ignored, still recorded
    EXPECT_FALSE(audio.isEffectPaused(a));
    EXPECT_EQ(audio.events().back().kind, AudioEvent::Kind::EffectPause);
    EXPECT_EQ(audio.events().back().path, "");
}

TEST_F(RecordingAudioTest, MissingSoundPlaysNothingAndIsLoggedOnce) {
    test::LogCapture log;
    EXPECT_EQ(audio.playEffect("sounds/nope.mp3", false, 1.f, 0.f, 1.f), kNoEffect);
    EXPECT_EQ(audio.playEffect("sounds/nope.mp3", false, 1.f, 0.f, 1.f), kNoEffect);
    // The warning appears once per missing name, yet both attempts are recorded as events with
    // found = false, so a test can still see that the game asked.
    EXPECT_EQ(log.count(LogLevel::Warning, "sounds/nope.mp3"), 1);
    std::vector<AudioEvent> events = audio.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].found);
    EXPECT_TRUE(audio.activeEffects().empty());
}

TEST_F(RecordingAudioTest, MusicStateFollowsPlayStopAndVolume) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.f);
    audio.playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "silent music keeps running";
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.f);
    // Volumes above 1 are clamped, so 3 reads back as 1.
    audio.setBackgroundMusicVolume(3.f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.f);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    std::vector<AudioEvent> events = audio.takeEvents();
    // One play, two volume changes and one stop; the queries between them record nothing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::MusicPlay);
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::MusicVolume);
    EXPECT_EQ(events[3].kind, AudioEvent::Kind::MusicStop);
    // The stop names the track that was playing, so the path is recorded before it is cleared.
    EXPECT_EQ(events[3].path, "bg.mp3");
}

// A failed play is not ignored: the old track ends, and the music path is emptied so that it does
// not name a track that no longer plays.
TEST_F(RecordingAudioTest, MissingMusicReplacesThePlayingTrackWithSilence) {
    audio.playBackgroundMusic("bg.mp3", true);
    audio.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicPath(), "");
    EXPECT_FALSE(audio.events().back().found);
}

TEST(SoundFileResolver, WithoutALookupAnExistingFileResolvesToItself) {
    test::TempDir dir;
    ASSERT_TRUE(test::writeFile(dir.file("a.mp3"), "x"));
    SoundFileResolver resolver;
    EXPECT_EQ(resolver.resolve(dir.file("a.mp3")), dir.file("a.mp3"));
    EXPECT_EQ(resolver.resolve(dir.path()), "") << "a directory is not a sound";
    EXPECT_EQ(resolver.resolve(""), "");
    // Names that failed to resolve are remembered, which is what lets a caller warn about them
    // once.
    EXPECT_TRUE(resolver.wasMissing(dir.path()));
    EXPECT_FALSE(resolver.wasMissing(dir.file("a.mp3")));
}

}  // namespace
}  // namespace engine
