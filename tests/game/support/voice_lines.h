#pragma once
// The voice lines of the asset pack, for the tests of the game's one voice: which sounds are
// voice lines (the pack's voice sources, tools/assets/sounds/voices*.txt) and how long each
// one speaks (read from its MP3 frames), and a watch that follows the voice lines a running
// game starts and stops, frame by frame.
//
//   VoiceWatch watch(t);
//   t.driver.advance(4.0);                   // the watch reads the recorder in every frame
//   EXPECT_EQ(watch.overlaps(), "");         // no line spoke while another was speaking
//   EXPECT_EQ(watch.cuts(), "");             // no line was stopped before it was over

#include <map>
#include <string>
#include <vector>

#include "engine/services/audio.h"

namespace game::test {

class GameTest;

/// Every voice line of the pack (its sound name, "sounds/makeUp/speaking/comb.mp3"), read
/// from the voice sources; fails the test when none is found.
const std::vector<std::string>& voiceLineNames();
/// True when `sound` names a voice line (a bare name like "welcome.mp3" is matched by its
/// file name in "sounds/").
bool isVoiceLine(const std::string& sound);
/// Seconds the MP3 file at `path` plays (its frames' samples over its sample rate; the
/// encoder's info frame is not counted); -1 when the file is missing or holds no frame.
double mp3Seconds(const std::string& path);
/// The file of the voice line `sound` in `language` ("en": the pack's own, "de":
/// resources/languages/de/...), whether it exists or not.
std::string voiceFile(const std::string& sound, const std::string& language = "en");
/// Seconds the voice line `sound` of the pack speaks in `language`; -1 when it is missing.
double voiceSeconds(const std::string& sound, const std::string& language = "en");
/// The longest of a line's languages: its seconds and its language (-1 and the language that
/// lacks it when one does).
struct LongestVoice {
    double seconds = -1;
    std::string language;
};
LongestVoice longestVoice(const std::string& sound);
/// Seconds the file that the running game's lookup finds for `sound` speaks (the language's
/// own, else English's); -1 when there is none.
double heardSeconds(const std::string& sound);

/// One voice line heard in a run.
struct HeardLine {
    std::string sound;
    engine::EffectId id = engine::kNoEffect;
    double start = 0;     ///< seconds since the watch began
    double end = 0;       ///< start + its length
    double stopped = -1;  ///< when it was stopped, -1 when it was not
    /// When it fell silent.
    double silentAt() const { return stopped >= 0 && stopped < end ? stopped : end; }
};

/// Follows the voice lines of a running game through the audio recorder of `t`, in every
/// frame that runs while it lives (whoever steps the driver), without taking the recorder's
/// events from the test.
class VoiceWatch {
  public:
    explicit VoiceWatch(GameTest& t);
    ~VoiceWatch();
    VoiceWatch(const VoiceWatch&) = delete;
    VoiceWatch& operator=(const VoiceWatch&) = delete;

    const std::vector<HeardLine>& lines() const { return lines_; }
    /// The lines that started while an earlier line was still speaking, one per line of text
    /// ("" when none did).
    std::string overlaps() const;
    /// The lines stopped before they were over, one per line of text ("" when none was); a
    /// line stopped in the frame it started is not heard and not counted.
    std::string cuts() const;
    /// The sounds of the lines heard, in order.
    std::vector<std::string> sounds() const;
    /// The line heard last ("" when none was).
    std::string last() const { return lines_.empty() ? "" : lines_.back().sound; }

  private:
    void read();
    GameTest& t_;
    int hook_ = 0;
    long frames_ = 0;
    std::size_t seen_ = 0;
    std::vector<HeardLine> lines_;
};

}  // namespace game::test
