// The pack check of the game's one voice: every voice line of every activity script is over
// before the script says its next line (or stops every sound). The scripts are the ones the
// activities play, read from their step tables; the lengths are read from the pack's MP3s.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "activities/decoration/decoration_grid.h"
#include "activities/decoration/decoration_grid_table.h"
#include "activities/garden/garden_steps.h"
#include "activities/grooming/grooming_steps.h"
#include "activities/kitchen/kitchen_steps.h"
#include "activities/makeup/hair_stages.h"
#include "tests/game/support/voice_lines.h"

namespace game::test {
namespace {

struct NamedScript {
    std::string name;
    Cues cues;
};

/// The sounds a voice cue may say (one, or each of a random pick's); none for other cues.
std::vector<std::string> spoken(const Cue& c) {
    std::vector<std::string> out;
    switch (c.kind) {
        case CueKind::Voice: out.push_back(c.name); break;
        case CueKind::RandomVoice:
            for (int k = c.value; k <= c.last; ++k) out.push_back(c.name + std::to_string(k) + ".mp3");
            break;
        case CueKind::Cheer:
            for (int k = 0; k < 9; ++k) out.push_back("sounds/expressions/" + std::to_string(k) + ".mp3");
            break;
        default: break;
    }
    return out;
}

bool takesTime(const Cue& c) {
    return c.kind == CueKind::Wait || c.kind == CueKind::MoveTo || c.kind == CueKind::ScaleTo;
}

/// Every line of `script` that does not fit its gap, one per line of text ("" when all fit).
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
        for (const std::string& sound : sounds)
            if (voiceSeconds(sound) < 0) out << script.name << ": " << sound << " is missing from the pack\n";
        // What ends the line: the next line, or the next stop of every sound.
        std::size_t next = cues.size();
        for (std::size_t j = i + 1; j < cues.size() && next == cues.size(); ++j)
            if (!spoken(cues[j]).empty() || cues[j].kind == CueKind::StopSounds) next = j;
        if (sounds.empty() || next == cues.size()) continue;  // the child's next move comes first
        const double gap = at[next] - at[i];
        // Stopped in the frame it starts, the line is never heard.
        if (gap == 0 && cues[next].kind == CueKind::StopSounds) continue;
        const std::string ender = cues[next].kind == CueKind::StopSounds ? "the stop of every sound" : "the next line";
        for (const std::string& sound : sounds) {
            const double length = voiceSeconds(sound);
            if (length >= 0 && length >= gap)
                out << script.name << ": " << sound << " speaks " << length << " s at " << at[i] << " s, but "
                    << ender << " comes " << gap << " s later\n";
        }
    }
    return out.str();
}

std::vector<NamedScript> makeUpScripts() {
    std::vector<NamedScript> out = {{"make-up intro", introCues()},
                                    {"make-up cutting", cuttingCues()},
                                    {"make-up book tapped", bookTappedCues()},
                                    {"make-up page 1 chosen", pageChosenCues(0)},
                                    {"make-up page 2 chosen", pageChosenCues(1)}};
    for (const HairStage& stage : hairStages()) {
        out.push_back({std::string("make-up ") + stage.name + " end", stage.rub.end});
        out.push_back({std::string("make-up ") + stage.name + " given up", stage.rub.givenUp});
    }
    // A flying pick: the pick's voice, then the arrival's once the flight is over.
    const DecorationGridTable& grid = decorationGridTable(Activity::MakeUp);
    out.push_back({"make-up lens pick",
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
            out.push_back({"activity 3 button " + std::to_string(k + 1) + " pressed at " + std::to_string(filled),
                           pressScript(k, {filled, 1.f})});
    for (int i = 0; i < 6; ++i) {
        out.push_back({"activity 3 pencil " + std::to_string(i + 1) + " end", pencilRubs()[std::size_t(i)].end});
        out.push_back({"activity 3 garden tap " + std::to_string(i + 1), kGardenSteps[std::size_t(i)].work});
    }
    for (int i = 0; i < 3; ++i)
        out.push_back({"activity 3 flower " + std::to_string(i + 1) + " dropped", flowerDropScript(i)});
    // The last drop's own cue starts the last script as it ends.
    out.push_back({"activity 3 last flower", joinCues({flowerDropScript(3), lastFlowerScript()})});
    return out;
}

std::vector<NamedScript> kitchenScripts() {
    std::vector<NamedScript> out = {{"kitchen intro", introScript()},
                                    {"kitchen cake tick", cakeTickScript()},
                                    {"kitchen soup tick", soupTickScript()}};
    for (std::size_t s = 0; s < kKitchenStepCount; ++s)
        out.push_back({"kitchen step " + std::to_string(s) + " finished", finishScript(KitchenStep(s))});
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

INSTANTIATE_TEST_SUITE_P(Activities, VoiceGaps, ::testing::Values("make-up", "grooming", "activity 3", "kitchen"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (ch == ' ' || ch == '-') ch = '_';
                             return n;
                         });

TEST(VoiceGapCheck, FindsALineLongerThanItsGap) {
    // The fixture of the fault: the old make-up intro, a 3 s greeting and the comb's line 1 s later.
    const NamedScript tooLong{"fixture", {cue::voice("sounds/level4/speaking/cake.mp3"), cue::wait(1.0),
                                          cue::voice("sounds/makeUp/speaking/comb.mp3")}};
    EXPECT_NE(misfits(tooLong), "");
    const NamedScript cutByStop{"fixture", {cue::voice("sounds/level4/speaking/cake.mp3"), cue::wait(0.5),
                                            cue::stopSounds()}};
    EXPECT_NE(misfits(cutByStop), "");
    const NamedScript sameFrame{"fixture", {cue::voice("sounds/makeUp/speaking/comb.mp3"), cue::voice("sounds/tool/dry.mp3")}};
    EXPECT_NE(misfits(sameFrame), "");
    const NamedScript fits{"fixture", {cue::voice("sounds/tool/speaking/2.mp3"), cue::wait(3.0),
                                       cue::voice("sounds/makeUp/speaking/comb.mp3")}};
    EXPECT_EQ(misfits(fits), "");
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
