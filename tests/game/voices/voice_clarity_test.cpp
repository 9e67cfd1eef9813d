// The pack check of how clearly the voice lines speak: the pack builder's table of what a
// speech recogniser heard in every line (tools/assets/intelligibility/pack.tsv) describes the
// files in the pack, and holds every language to its word error rate; and every line fades in
// and out, so the trim spared its first and last consonants.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shared/language.h"
#include "tests/game/support/voice_lines.h"
#include "tests/game/voices/support/voice_loudness.h"

namespace game::test {
namespace {

using salon::spokenLanguages;

const std::string kTables = std::string(SALON_SOURCE_DIR) + "/tools/assets/intelligibility/";

struct Heard {
    std::string hash;
    int words = 0;
    double wer = 0;
    std::string text, heard;
};
using HeardTable = std::map<std::pair<std::string, std::string>, Heard>;  // (language, sound)

/// A transcript table as the builder writes it: a header line naming the columns, then one
/// tab-separated row per line. `error` says what is wrong with a broken one.
HeardTable readHeardTable(std::istream& in, std::string& error) {
    HeardTable table;
    std::string line;
    std::vector<std::string> header;
    auto split = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream ss(text);
        for (std::string cell; std::getline(ss, cell, '\t');) out.push_back(cell);
        return out;
    };
    if (!std::getline(in, line)) {
        error = "no header line";
        return table;
    }
    header = split(line);
    for (int number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> cells = split(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
        Heard h{row["fnv1a64"], 0, 0, row["text"], row["heard"]};
        try {
            h.words = std::stoi(row["words"]);
            h.wer = std::stod(row["wer"]);
        } catch (const std::exception&) {
            error += "row " + std::to_string(number) + ": no number of words or error rate\n";
            continue;
        }
        table[{row["language"], row["sound"]}] = h;
    }
    return table;
}

HeardTable readHeardTable(const std::string& path) {
    std::ifstream in(path);
    std::string error;
    HeardTable table = readHeardTable(in, error);
    EXPECT_EQ(error, "") << path;
    EXPECT_FALSE(table.empty()) << path << " is missing or empty";
    return table;
}

/// The FNV-1a hash (64 bits) of a file in hex, as the builder writes it; "" when unreadable.
std::string fnv1a64(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<unsigned char>(*it);
        h *= 0x100000001b3ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

/// Word errors over words said, for one language's rows.
double languageWer(const HeardTable& table, const std::string& language) {
    double errors = 0, words = 0;
    for (const auto& [key, h] : table) {
        if (key.first != language) continue;
        errors += h.wer * h.words;
        words += h.words;
    }
    return words > 0 ? errors / words : NAN;
}

TEST(VoiceClarity, TheTableDescribesEveryLineOfThePackAsItIs) {
    const HeardTable table = readHeardTable(kTables + "pack.tsv");
    for (const std::string& language : spokenLanguages()) {
        for (const std::string& sound : voiceLineNames()) {
            const auto found = table.find({language, sound});
            if (found == table.end()) {
                ADD_FAILURE() << sound << " in " << language
                              << " was never heard: run tools/assets/build";
                continue;
            }
            EXPECT_EQ(found->second.hash, fnv1a64(voiceFile(sound, language)))
                << sound << " in " << language
                << " changed since it was heard: run tools/assets/build";
        }
    }
}

// What a listener must understand: each language better than the voice it replaced; and, for
// the languages a neural voice speaks, at most 15 % of its words wrong and no line with more
// than half of it wrong. The languages the model cache has no neural voice for are spoken by
// espeak-ng (tools/assets/README.md), which does not reach those targets: they are held to
// beating their old voice, and join this list when a neural voice speaks them.
const std::vector<std::string> kHeldToTheTargets = {"en"};

TEST(VoiceClarity, EveryVoiceIsUnderstoodBetterThanBeforeAndTheNeuralOnesReachTheTargets) {
    const HeardTable now = readHeardTable(kTables + "pack.tsv");
    const HeardTable before = readHeardTable(kTables + "old.tsv");
    for (const std::string& language : spokenLanguages()) {
        const double wer = languageWer(now, language), old = languageWer(before, language);
        std::cout << language << ": word error rate " << 100 * wer
                  << " % (the old voice: " << 100 * old << " %)\n";
        EXPECT_FALSE(std::isnan(wer)) << language << " was never heard";
        EXPECT_FALSE(std::isnan(old)) << language << " has no old voice's figures";
        EXPECT_LT(wer, old) << language << " is understood no better than its old voice";
        if (std::find(kHeldToTheTargets.begin(), kHeldToTheTargets.end(), language) ==
            kHeldToTheTargets.end())
            continue;
        EXPECT_LE(wer, 0.15) << language;
        for (const auto& [key, h] : now)
            if (key.first == language)
                EXPECT_LE(h.wer, 0.5) << key.second << " in " << language << ": \"" << h.text
                                      << "\" heard as \"" << h.heard << "\"";
    }
}

TEST(VoiceClarity, ABrokenTableIsNamed) {
    std::istringstream broken(
        "language\tsound\tfnv1a64\twords\twer\ttext\theard\nen\ta.mp3\t00\tmany\t0.1\tHi\thi\n");
    std::string error;
    EXPECT_TRUE(readHeardTable(broken, error).empty());
    EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    std::istringstream empty("");
    error.clear();
    readHeardTable(empty, error);
    EXPECT_EQ(error, "no header line");
}

// --- Clean starts and ends ---------------------------------------------------------------

/// How a sound comes in and goes out: the time from the first 5 ms window whose peak passes
/// 60 dB under the sound's peak to the first that passes 30 dB under it (`rise`), and the same
/// from the end backwards (`fall`). A trim that cuts into a first or last consonant leaves a
/// step: the sound is there at once, in one window.
struct Edges {
    int rise = 0, fall = 0;  // in windows of 5 ms
};

Edges edges(const std::vector<float>& samples, int rate) {
    const std::size_t window = std::size_t(rate) / 200;
    std::vector<float> peaks;
    for (std::size_t start = 0; start < samples.size(); start += window) {
        float loudest = 0;
        for (std::size_t i = start; i < std::min(samples.size(), start + window); ++i)
            loudest = std::max(loudest, std::abs(samples[i]));
        peaks.push_back(loudest);
    }
    float peak = 0;
    for (float p : peaks) peak = std::max(peak, p);
    if (peak <= 0) return {};
    auto span = [&](auto begin, auto end) {
        const auto quiet =
            std::find_if(begin, end, [&](float p) { return p > peak * 0.001f; });  // -60 dB
        const auto loud =
            std::find_if(begin, end, [&](float p) { return p > peak * 0.0316f; });  // -30 dB
        return int(std::distance(quiet, loud));
    };
    return {span(peaks.begin(), peaks.end()), span(peaks.rbegin(), peaks.rend())};
}

TEST(VoiceClarity, EveryLineComesInAndGoesOutWhole) {
    std::ostringstream faults;
    for (const std::string& language : spokenLanguages()) {
        for (const std::string& sound : voiceLineNames()) {
            std::vector<float> samples;
            int rate = 0;
            std::string error;
            if (!decodeMp3(voiceFile(sound, language), samples, rate, error)) {
                faults << sound << " in " << language << ": " << error << "\n";
                continue;
            }
            const Edges e = edges(samples, rate);
            // The neural voice begins every sound softly: its first consonant takes 10 ms or more
            // to rise. espeak-ng starts a vowel at once by its nature, so there only the end is
            // held to it: its last consonant dies away over a window at least.
            const bool neural = language == salon::kDefaultLanguage;
            if ((neural && e.rise < 2) || e.fall < 1)
                faults << sound << " in " << language << ": comes in over " << 5 * e.rise
                       << " ms, goes out over " << 5 * e.fall << " ms\n";
        }
    }
    EXPECT_EQ(faults.str(), "");
}

TEST(VoiceClarity, TheEdgeMeasureFindsASoundCutOff) {
    const int rate = 22050;
    std::vector<float> tone(rate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const float envelope =
            std::min({1.f, float(i) / (rate * 0.05f), float(tone.size() - i) / (rate * 0.05f)});
        tone[i] = 0.5f * envelope * envelope * envelope * float(std::sin(i * 0.1));
    }
    const Edges whole = edges(tone, rate);
    EXPECT_GE(whole.rise, 2);
    EXPECT_GE(whole.fall, 2);
    // The same tone with its first and last 40 ms cut away begins and ends loud.
    const std::vector<float> cut(tone.begin() + rate / 25, tone.end() - rate / 25);
    const Edges step = edges(cut, rate);
    EXPECT_EQ(step.rise, 0);
    EXPECT_EQ(step.fall, 0);
}

}  // namespace
}  // namespace game::test
