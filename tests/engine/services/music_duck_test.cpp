// The music making room for a voice line: the duck's depth and fades, and what the headless
// recorder reports of it around the lines it plays.
#include "engine/services/music_duck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/headless/recording_audio.h"
#include "engine/services/mp3_length.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 30;

TEST(MusicDuckTest, TheMusicGoesDownTenDecibelsQuicklyAndComesBackGently) {
    MusicDuck duck;
    EXPECT_NEAR(20 * std::log10(MusicDuck::duckedGain()), -10.0, 1e-4);
    EXPECT_FALSE(duck.isDucked());
    duck.voiceStarted(7, 1.0);
    EXPECT_TRUE(duck.isDucked());
    EXPECT_FLOAT_EQ(duck.gain(), 1.f);  // nothing has faded yet
    duck.advance(kFrame);
    EXPECT_LT(duck.gain(), 1.f);
    EXPECT_GT(duck.gain(), MusicDuck::duckedGain());   // a fade, not a jump
    for (int i = 0; i < 4; ++i) duck.advance(kFrame);  // 0.167 s: past the 0.15 s fade down
    EXPECT_FLOAT_EQ(duck.gain(), MusicDuck::duckedGain());
    int frames = 5;
    while (duck.isDucked() && frames < 100) {
        duck.advance(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // over on the frame its second is up
    EXPECT_LT(duck.gain(), 1.f);
    int up = 0;
    while (duck.gain() < 1.f && up < 100) {
        duck.advance(kFrame);
        ++up;
    }
    EXPECT_GE(up, 11);  // about 0.4 s back up, slower than down
    EXPECT_LE(up, 13);
}

TEST(MusicDuckTest, LinesKeepItDownUntilTheLastIsOverAndAPausedLineWaits) {
    MusicDuck duck;
    duck.voiceStarted(1, 0.5);
    duck.voiceStarted(2, -1);  // until stopped
    for (int i = 0; i < 30; ++i) duck.advance(kFrame);
    EXPECT_EQ(duck.voices(), (std::vector<EffectId>{2}));
    duck.voicePaused(2, true);
    duck.voiceStarted(3, 0.2);
    for (int i = 0; i < 30; ++i) duck.advance(kFrame);
    EXPECT_TRUE(duck.isDucked());  // the paused line still speaks
    duck.voiceStopped(2);
    EXPECT_FALSE(duck.isDucked());
    duck.voiceStarted(4, 5.0);
    duck.allStopped();
    EXPECT_FALSE(duck.isDucked());
    duck.voiceStarted(kNoEffect, 1.0);  // a line that did not start keeps nothing down
    EXPECT_FALSE(duck.isDucked());
    duck.advance(-1);
    duck.advance(std::nan(""));
    EXPECT_FALSE(duck.isDucked());
}

// The recorder with real voice lines of the pack, so that it reads their lengths.
class RecordedDuckTest : public ::testing::Test {
  protected:
    const std::string pack = std::string(SALON_SOURCE_DIR) + "/resources/";
    std::map<std::string, std::string> files = {
        {"sounds/welcome.mp3", pack + "sounds/welcome.mp3"},
        {"sounds/makeUp/speaking/comb.mp3", pack + "sounds/makeUp/speaking/comb.mp3"},
        {"sounds/camera.mp3", pack + "sounds/camera.mp3"},
    };
    RecordingAudio audio{[this](const std::string& name) {
        auto it = files.find(name);
        return it == files.end() ? std::string() : it->second;
    }};

    /// The kinds of the events since the last call, with the frame they came in.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const AudioEvent& e : audio.takeEvents())
            out.push_back(audioEventKindName(e.kind) + (" " + e.path));
        return out;
    }
    /// Runs frames until the recorder reports something; the frames run (-1: none came in `most`).
    int framesUntilEvent(int most) {
        for (int i = 1; i <= most; ++i) {
            audio.advance(kFrame);
            if (!audio.events().empty() && audio.events().back().kind == AudioEvent::Kind::DuckOff)
                return i;
        }
        return -1;
    }
};

TEST_F(RecordedDuckTest, DuckOnWithTheLineAndDuckOffWhenItIsOver) {
    const double seconds = mp3Seconds(files["sounds/welcome.mp3"]);
    ASSERT_GT(seconds, 1.0);
    audio.setBackgroundMusicVolume(1.f);
    audio.takeEvents();
    const EffectId id = audio.playVoice("sounds/welcome.mp3");
    ASSERT_NE(id, kNoEffect);
    std::vector<AudioEvent> events = audio.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::EffectPlay);  // a voice is an effect to the game
    EXPECT_EQ(events[0].id, id);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::DuckOn);
    EXPECT_EQ(events[1].id, id);
    EXPECT_EQ(events[1].path, "sounds/welcome.mp3");
    EXPECT_DOUBLE_EQ(events[1].seconds, seconds);
    EXPECT_TRUE(audio.isMusicDucked());

    const int frames = framesUntilEvent(300);
    EXPECT_EQ(frames, int(std::ceil(seconds / kFrame - 1e-6)));
    events = audio.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::DuckOff);
    EXPECT_EQ(events[0].id, id);
    EXPECT_EQ(events[0].path, "sounds/welcome.mp3");
    EXPECT_FALSE(audio.isMusicDucked());
    // The game's music volume is its own: ducking never shows in it.
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.f);
    EXPECT_LT(audio.musicDuckGain(), 1.f);
    for (int i = 0; i < 15; ++i) audio.advance(kFrame);
    EXPECT_FLOAT_EQ(audio.musicDuckGain(), 1.f);
}

TEST_F(RecordedDuckTest, EffectsLeaveTheMusicAlone) {
    audio.playEffect("sounds/camera.mp3", false, 1.f, 0.f, 1.f);
    audio.playEffect("sounds/welcome.mp3", false, 1.f, 0.f, 1.f);  // a line played as an effect
    for (int i = 0; i < 10; ++i) audio.advance(kFrame);
    EXPECT_EQ(take(), (std::vector<std::string>{"effectPlay sounds/camera.mp3",
                                                "effectPlay sounds/welcome.mp3"}));
    EXPECT_FALSE(audio.isMusicDucked());
    EXPECT_FLOAT_EQ(audio.musicDuckGain(), 1.f);
}

TEST_F(RecordedDuckTest, OneDuckOverLinesThatMeetAndItEndsWithTheirStop) {
    const EffectId welcome = audio.playVoice("sounds/welcome.mp3");
    for (int i = 0; i < 6; ++i) audio.advance(kFrame);
    const EffectId comb = audio.playVoice("sounds/makeUp/speaking/comb.mp3");
    audio.stopEffect(welcome);
    EXPECT_EQ(take(),
              (std::vector<std::string>{
                  "effectPlay sounds/welcome.mp3", "duckOn sounds/welcome.mp3",
                  "effectPlay sounds/makeUp/speaking/comb.mp3", "effectStop sounds/welcome.mp3"}));
    EXPECT_TRUE(audio.isMusicDucked());
    audio.stopEffect(comb);
    EXPECT_EQ(take(), (std::vector<std::string>{"effectStop sounds/makeUp/speaking/comb.mp3",
                                                "duckOff sounds/makeUp/speaking/comb.mp3"}));
    audio.playVoice("sounds/welcome.mp3");
    audio.stopAllEffects();
    EXPECT_EQ(take(), (std::vector<std::string>{"effectPlay sounds/welcome.mp3",
                                                "duckOn sounds/welcome.mp3", "effectStopAll ",
                                                "duckOff sounds/welcome.mp3"}));
}

TEST_F(RecordedDuckTest, APausedLineHoldsTheDuckAndAMissingLineMakesNone) {
    const EffectId id = audio.playVoice("sounds/makeUp/speaking/comb.mp3");
    audio.pauseEffect(id);
    for (int i = 0; i < 300; ++i) audio.advance(kFrame);
    EXPECT_TRUE(audio.isMusicDucked());
    audio.resumeEffect(id);
    EXPECT_GT(framesUntilEvent(300), 0);
    EXPECT_FALSE(audio.isMusicDucked());
    audio.takeEvents();
    EXPECT_EQ(audio.playVoice("sounds/nowhere.mp3"), kNoEffect);
    EXPECT_EQ(take(), (std::vector<std::string>{"effectPlay sounds/nowhere.mp3"}));
    EXPECT_FALSE(audio.isMusicDucked());
}

}  // namespace
}  // namespace engine
