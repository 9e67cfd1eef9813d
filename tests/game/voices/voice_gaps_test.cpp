// The pack check of the game's one voice, in every language it speaks: every voice line of
// every activity script is over before the script says its next line (or stops every sound),
// in the language that says it longest; every line exists in every language; and every line
// of every language sounds equally loud. The scripts are the ones the activities play, read
// from their step tables; lengths and loudness are read from the pack's MP3s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "activities/decoration/decoration_grid.h"
#include "activities/decoration/decoration_grid_table.h"
#include "activities/garden/garden_steps.h"
#include "activities/grooming/grooming_steps.h"
#include "activities/kitchen/kitchen_steps.h"
#include "activities/makeup/hair_stages.h"
#include "shared/language.h"
#include "tests/game/support/voice_lines.h"
#include "tests/game/voices/support/voice_loudness.h"

namespace game::test {
namespace {

using namespace salon;

struct NamedScript {
    std::string name;
    Cues cues;
};

/// The sounds a voice cue may say (one, or each of a random pick's); none for other cues.
std::vector<std::string> spoken(const Cue& c) {
    std::vector<std::string> out;
    switch (c.kind) {
        case CueKind::Voice:
            out.push_back(c.name);
            break;
        case CueKind::RandomVoice:
            for (int k = c.value; k <= c.last; ++k)
                out.push_back(c.name + std::to_string(k) + ".mp3");
            break;
        case CueKind::Cheer:
            for (int k = 0; k < 9; ++k)
                out.push_back("sounds/expressions/" + std::to_string(k) + ".mp3");
            break;
        default:
            break;
    }
    return out;
}

bool takesTime(const Cue& c) {
    return c.kind == CueKind::Wait || c.kind == CueKind::MoveTo || c.kind == CueKind::ScaleTo;
}

/// Every line of `script` that does not fit its gap in the language that says it longest, one
/// per line of text ("" when all fit).
std::string misfits(const NamedScript& script) {
    const Cues& cues = script.cues;
    std::vector<double> at(cues.size());
    double t = 0;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        at[i] = t;
        if (takesTime(cues[i])) t += cues[i].seconds;
    }
    std::ostringstream out;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const std::vector<std::string> sounds = spoken(cues[i]);
        for (const std::string& sound : sounds) {
            const LongestVoice longest = longestVoice(sound);
            if (longest.seconds < 0)
                out << script.name << ": " << sound << " is missing from the pack in "
                    << longest.language << "\n";
        }
        // What ends the line: the next line, or the next stop of every sound.
        std::size_t next = cues.size();
        for (std::size_t j = i + 1; j < cues.size() && next == cues.size(); ++j)
            if (!spoken(cues[j]).empty() || cues[j].kind == CueKind::StopSounds) next = j;
        if (sounds.empty() || next == cues.size()) continue;  // the child's next move comes first
        const double gap = at[next] - at[i];
        // Stopped in the frame it starts, the line is never heard.
        if (gap == 0 && cues[next].kind == CueKind::StopSounds) continue;
        const std::string ender =
            cues[next].kind == CueKind::StopSounds ? "the stop of every sound" : "the next line";
        for (const std::string& sound : sounds) {
            const LongestVoice longest = longestVoice(sound);
            if (longest.seconds < 0 || longest.seconds < gap) continue;
            std::string others;
            for (const std::string& language : spokenLanguages())
                if (language != longest.language && voiceSeconds(sound, language) >= gap)
                    others += " " + language;
            out << script.name << ": " << sound << " speaks " << longest.seconds << " s in "
                << longest.language << (others.empty() ? "" : " (too long in" + others + " too)")
                << " at " << at[i] << " s, but " << ender << " comes " << gap << " s later\n";
        }
    }
    return out.str();
}

std::vector<NamedScript> makeUpScripts() {
    std::vector<NamedScript> out = {{"make-up intro", introCues()},
                                    {"make-up cutting", cuttingCues()},
                                    {"make-up book tapped", bookTappedCues()},
                                    {"make-up page 1 chosen", pageChosenCues(0)},
                                    {"make-up page 2 chosen", pageChosenCues(1)},
                                    {"make-up look finished", lookFinishedCues()}};
    for (const HairStage& stage : hairStages()) {
        out.push_back({std::string("make-up ") + stage.name + " end", stage.rub.end});
        out.push_back({std::string("make-up ") + stage.name + " given up", stage.rub.givenUp});
    }
    // A flying pick: the pick's voice, then the arrival's once the flight is over.
    const DecorationGridTable& grid = decorationGridTable(Activity::MakeUp);
    out.push_back(
        {"make-up lens pick",
         {cue::randomVoice(grid.pickVoiceFolder, 1, grid.pickVoiceCount),
          cue::wait(DecorationGrid::kFlySeconds),
          cue::randomVoice(grid.pickVoiceFolder, 1, DecorationGrid::kArrivalVoiceCount)}});
    return out;
}

std::vector<NamedScript> groomingScripts() {
    using namespace grooming;
    std::vector<NamedScript> out = {{"grooming intro", grooming::introCues()}};
    for (const GroomingStep& step : groomingSteps()) {
        const std::string name = "grooming step " + std::to_string(step.number);
        out.push_back({name, step.sequence});
        out.push_back({name + " end", step.rub.end});
        out.push_back({name + " given up", step.rub.givenUp});
    }
    for (int nail = 0; nail < kNails; ++nail) {
        out.push_back({"grooming nail " + std::to_string(nail + 1) + " driven", nailDriven(nail)});
        out.push_back({"grooming nail " + std::to_string(nail + 1) + " back", nailReturn(nail)});
    }
    return out;
}

std::vector<NamedScript> gardenScripts() {
    using namespace garden;
    std::vector<NamedScript> out = {{"activity 3 intro", garden::introScript()}};
    // A first press, and presses that go on with a part of the bar already filled.
    for (int k = 0; k < 4; ++k)
        for (float filled : {0.f, 0.25f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 0.99f})
            out.push_back({"activity 3 button " + std::to_string(k + 1) + " pressed at " +
                               std::to_string(filled),
                           pressScript(k, {filled, 1.f})});
    for (int i = 0; i < 6; ++i) {
        out.push_back({"activity 3 pencil " + std::to_string(i + 1) + " end",
                       pencilRubs()[std::size_t(i)].end});
        out.push_back(
            {"activity 3 garden tap " + std::to_string(i + 1), kGardenSteps[std::size_t(i)].work});
    }
    for (int i = 0; i < 3; ++i)
        out.push_back(
            {"activity 3 flower " + std::to_string(i + 1) + " dropped", flowerDropScript(i)});
    // The last drop's own cue starts the last script as it ends.
    out.push_back({"activity 3 last flower", joinCues({flowerDropScript(3), lastFlowerScript()})});
    return out;
}

std::vector<NamedScript> kitchenScripts() {
    std::vector<NamedScript> out = {{"kitchen intro", introScript()},
                                    {"kitchen cake tick", cakeTickScript()},
                                    {"kitchen soup tick", soupTickScript()}};
    for (std::size_t s = 0; s < kKitchenStepCount; ++s)
        out.push_back(
            {"kitchen step " + std::to_string(s) + " finished", finishScript(KitchenStep(s))});
    return out;
}

class VoiceGaps : public ::testing::TestWithParam<const char*> {};

std::vector<NamedScript> scriptsOf(const std::string& activity) {
    if (activity == "make-up") return makeUpScripts();
    if (activity == "grooming") return groomingScripts();
    if (activity == "activity 3") return gardenScripts();
    return kitchenScripts();
}

TEST_P(VoiceGaps, EveryLineIsOverBeforeTheNextOne) {
    const std::vector<NamedScript> scripts = scriptsOf(GetParam());
    int lines = 0;
    std::string faults;
    for (const NamedScript& s : scripts) {
        for (const Cue& c : s.cues) lines += spoken(c).empty() ? 0 : 1;
        faults += misfits(s);
    }
    EXPECT_GT(lines, 0) << "no voice line in the scripts of " << GetParam();
    EXPECT_EQ(faults, "");
}

TEST_P(VoiceGaps, VoiceLinesAreNotPlayedAsEffects) {
    std::string faults;
    for (const NamedScript& s : scriptsOf(GetParam()))
        for (const Cue& c : s.cues)
            if ((c.kind == CueKind::Sound || c.kind == CueKind::LoopSound) && isVoiceLine(c.name))
                faults += s.name + ": " + c.name + " is played as an effect, beside the voice\n";
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(Activities, VoiceGaps,
                         ::testing::Values("make-up", "grooming", "activity 3", "kitchen"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (ch == ' ' || ch == '-') ch = '_';
                             return n;
                         });

TEST(VoiceGapCheck, FindsALineLongerThanItsGap) {
    // The fixture of the fault: the old make-up intro, a 3 s greeting and the comb's line 1 s
    // later.
    const NamedScript tooLong{"fixture",
                              {cue::voice("sounds/level4/speaking/cake.mp3"), cue::wait(1.0),
                               cue::voice("sounds/makeUp/speaking/comb.mp3")}};
    EXPECT_NE(misfits(tooLong), "");
    const NamedScript cutByStop{
        "fixture",
        {cue::voice("sounds/level4/speaking/cake.mp3"), cue::wait(0.5), cue::stopSounds()}};
    EXPECT_NE(misfits(cutByStop), "");
    const NamedScript sameFrame{
        "fixture",
        {cue::voice("sounds/makeUp/speaking/comb.mp3"), cue::voice("sounds/tool/dry.mp3")}};
    EXPECT_NE(misfits(sameFrame), "");
    const NamedScript fits{"fixture",
                           {cue::voice("sounds/tool/speaking/2.mp3"), cue::wait(3.0),
                            cue::voice("sounds/makeUp/speaking/comb.mp3")}};
    EXPECT_EQ(misfits(fits), "");
}

TEST(VoiceGapCheck, TheLongestLanguageDecides) {
    // The comb's line speaks 1.4 s in English and about 2.4 s in Portuguese: a 2 s gap is
    // English's, not Portuguese's.
    ASSERT_LT(voiceSeconds("sounds/makeUp/speaking/comb.mp3"), 2.0);
    ASSERT_GT(voiceSeconds("sounds/makeUp/speaking/comb.mp3", "pt"), 2.0);
    const NamedScript tight{"fixture",
                            {cue::voice("sounds/makeUp/speaking/comb.mp3"), cue::wait(2.0),
                             cue::voice("sounds/makeUp/speaking/shower.mp3")}};
    const std::string faults = misfits(tight);
    EXPECT_NE(faults.find("comb.mp3 speaks"), std::string::npos) << faults;
    EXPECT_NE(faults.find(" in pt "), std::string::npos) << faults;
}

/// The sound names below `folder` (relative to it), sorted.
std::vector<std::string> mp3sUnder(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    if (!std::filesystem::is_directory(folder)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            out.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VoicePack, EveryLineExistsInEveryLanguageAndNothingElseIsThere) {
    const std::vector<std::string>& names = voiceLineNames();
    for (const std::string& language : spokenLanguages()) {
        for (const std::string& name : names) {
            const double seconds = voiceSeconds(name, language);
            EXPECT_GT(seconds, 0.2)
                << name << " in " << language << " (" << voiceFile(name, language) << ")";
            EXPECT_LT(seconds, 5.0) << name << " in " << language;
        }
        if (language == kDefaultLanguage) continue;
        // A language's folder stands in front of the whole search path: a file there that is no
        // voice line would hide the pack's own file of that name.
        const std::filesystem::path folder =
            std::string(SALON_SOURCE_DIR) + "/resources/languages/" + language;
        for (const std::string& file : mp3sUnder(folder))
            EXPECT_TRUE(std::binary_search(names.begin(), names.end(), file))
                << "languages/" << language << "/" << file << " is no voice line of the pack";
    }
}

/// The lines whose loudness lies more than half of `spread` dB from the median of all, one per
/// line of text ("" when none does, so that all lie within `spread` of each other).
std::string loudnessFaults(const std::map<std::string, double>& lufs, double spread) {
    if (lufs.empty()) return "nothing measured\n";
    std::vector<double> values;
    for (const auto& [name, value] : lufs) values.push_back(value);
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    std::ostringstream out;
    for (const auto& [name, value] : lufs)
        if (!(std::abs(value - median) <= spread / 2))
            out << name << ": " << value << " LUFS, " << value - median << " dB from the median "
                << median << "\n";
    return out.str();
}

TEST(VoicePack, EveryLineOfEveryLanguageIsEquallyLoud) {
    std::map<std::string, double> lufs;
    std::string errors;
    for (const std::string& language : spokenLanguages()) {
        double low = 0, high = -1000;
        for (const std::string& name : voiceLineNames()) {
            std::string error;
            const double value = mp3Loudness(voiceFile(name, language), error);
            if (std::isnan(value)) {
                errors += error + "\n";
                continue;
            }
            lufs[language + ": " + name] = value;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        std::cout << language << ": " << low << " to " << high << " LUFS\n";
    }
    double low = 0, high = -1000;
    for (const auto& [name, value] : lufs) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    std::cout << "every line of every language: " << low << " to " << high << " LUFS, a spread of "
              << high - low << " dB\n";
    EXPECT_EQ(errors, "");
    EXPECT_EQ(loudnessFaults(lufs, 1.0), "");
}

TEST(VoicePack, TheLoudnessCheckFindsALineOutOfStep) {
    EXPECT_EQ(loudnessFaults({{"a", -18.0}, {"b", -18.4}, {"c", -17.7}}, 1.0), "");
    const std::string faults =
        loudnessFaults({{"a", -18.0}, {"b", -18.2}, {"c", -19.6}, {"d", -17.9}}, 1.0);
    EXPECT_NE(faults.find("c: -19.6"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("b: "), std::string::npos) << faults;
    EXPECT_NE(loudnessFaults({{"a", -18.0}, {"b", -std::numeric_limits<double>::infinity()}}, 1.0),
              "");
}

TEST(VoiceLoudness, ASineMetersAsBs1770Says) {
    // A 997 Hz sine of amplitude A meters 20 log10(A) - 3.01 LUFS; 6 dB quieter is 6 LU less.
    for (const double amplitude : {0.5, 0.1, 0.05}) {
        std::vector<float> sine(22050 * 2);
        for (std::size_t i = 0; i < sine.size(); ++i)
            sine[i] = float(amplitude * std::sin(2 * M_PI * 997.0 * double(i) / 22050.0));
        EXPECT_NEAR(loudness(sine, 22050), 20 * std::log10(amplitude) - 3.01, 0.1) << amplitude;
    }
    EXPECT_EQ(loudness(std::vector<float>(22050, 0.f), 22050),
              -std::numeric_limits<double>::infinity());
}

TEST(VoiceLoudness, DecodesALineToItsLengthAndNamesAMissingFile) {
    std::vector<float> samples;
    int rate = 0;
    std::string error;
    const std::string file = voiceFile("sounds/welcome.mp3", "de");
    ASSERT_TRUE(decodeMp3(file, samples, rate, error)) << error;
    EXPECT_EQ(rate, 22050);
    // The decoder's delay and padding aside, the samples last what the frames say.
    EXPECT_NEAR(double(samples.size()) / rate, mp3Seconds(file), 0.08);
    EXPECT_FALSE(decodeMp3("/nonexistent/line.mp3", samples, rate, error));
    EXPECT_NE(error.find("/nonexistent/line.mp3"), std::string::npos) << error;
}

TEST(VoiceGapCheck, ReadsTheLengthOfAnMp3) {
    // Every voice line of the pack is there and speaks for a moment, not for ever.
    for (const std::string& name : voiceLineNames()) {
        const double seconds = voiceSeconds(name);
        EXPECT_GT(seconds, 0.2) << name;
        EXPECT_LT(seconds, 5.0) << name;
    }
    EXPECT_LT(mp3Seconds("/nonexistent/file.mp3"), 0);
}

}  // namespace
}  // namespace game::test
