/*
 * Knows the pack's voice lines and times them as they play. The names come from the voice source
 * files and the lengths from the MP3 files. A watch hooked to the end of each frame reads the
 * audio recorder's new events, keeps those that start a voice line, and notes when a line is
 * stopped. The reports on overlaps and cuts are then worked out from those start, end and stop
 * times.
 */
#include "tests/game/support/voice_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/headless/recording_audio.h"
#include "engine/services/mp3_length.h"
#include "shared/language.h"
#include "tests/game/support/game_test.h"

namespace game::test {

using namespace engine;

namespace {
const std::string kSource = SALON_SOURCE_DIR;

/// The output names of one voice source file ("output.mp3 = text" lines).
void readVoiceSource(const std::filesystem::path& file, std::vector<std::string>& names) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(first, eq - first);
        // Trims the blanks before the equals sign: "a.mp3 = Hello" gives "a.mp3". A name of blanks
        // alone becomes empty, as npos + 1 wraps to 0.
        name.erase(name.find_last_not_of(" \t") + 1);
        names.push_back(name);
    }
}

}  // namespace

const std::vector<std::string>& voiceLineNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const std::filesystem::path sounds = kSource + "/tools/assets/sounds";
        readVoiceSource(sounds / "voices.txt", out);
        if (std::filesystem::is_directory(sounds / "voices"))
            for (const auto& entry : std::filesystem::directory_iterator(sounds / "voices"))
                if (entry.path().extension() == ".txt") readVoiceSource(entry.path(), out);
        // isVoiceLine searches this list by halving, which needs it sorted.
        std::sort(out.begin(), out.end());
        return out;
    }();
    // Stands outside the initialiser, which runs once, so every test that asks for an empty list
    // fails and not just the first.
    EXPECT_FALSE(names.empty()) << "no voice lines in " << kSource << "/tools/assets/sounds";
    return names;
}

bool isVoiceLine(const std::string& sound) {
    const auto& names = voiceLineNames();
    if (std::binary_search(names.begin(), names.end(), sound)) return true;
    // Only a name without a folder gets the second try: "welcome.mp3" is looked up as
    // "sounds/welcome.mp3", while "tool/welcome.mp3" is not.
    return sound.find('/') == std::string::npos &&
           std::binary_search(names.begin(), names.end(), "sounds/" + sound);
}

double mp3Seconds(const std::string& path) {
    // The qualifier is needed: the bare name would find this very function and call it without
    // end.
    return engine::mp3Seconds(path);
}

std::string voiceFile(const std::string& sound, const std::string& language) {
    const std::string name = sound.find('/') == std::string::npos ? "sounds/" + sound : sound;
    const std::string folder = language == kDefaultLanguage ? "" : "languages/" + language + "/";
    return kSource + "/resources/" + folder + name;
}

double voiceSeconds(const std::string& sound, const std::string& language) {
    return mp3Seconds(voiceFile(sound, language));
}

LongestVoice longestVoice(const std::string& sound) {
    LongestVoice out;
    for (const std::string& language : spokenLanguages()) {
        const double seconds = voiceSeconds(sound, language);
        // One missing language decides the result at once, so a length of 0 or more means that
        // every spoken language has the line.
        if (seconds < 0) return {-1, language};
        if (seconds > out.seconds) out = {seconds, language};
    }
    return out;
}

double heardSeconds(const std::string& sound) {
    const ResolvedFile file = FileLookup::instance().find(sound);
    return file.found ? mp3Seconds(file.fullPath) : -1;
}

VoiceWatch::VoiceWatch(GameTest& t) : t_(t) {
    // Events recorded before the watch began are skipped, so a line already speaking then is not
    // followed.
    seen_ = t_.services->audio().events().size();
    hook_ = t_.director.addFrameHook(FramePhase::End, [this] {
        ++frames_;
        read();
    });
}

VoiceWatch::~VoiceWatch() {
    // The hook holds a pointer to this watch, so it must not outlive it.
    t_.director.removeFrameHook(hook_);
}

void VoiceWatch::read() {
    // Times are whole frames: an event read in the third frame at 1/60 s a frame is put at 0.05 s,
    // wherever in the frame it happened.
    const double at = double(frames_) * t_.director.getAnimationInterval();
    const std::vector<AudioEvent> events = t_.services->audio().events();
    // The recorder's list is only read, never emptied, so seen_ marks where the new events start.
    // This relies on the list not shrinking while the watch lives.
    for (std::size_t i = seen_; i < events.size(); ++i) {
        const AudioEvent& e = events[i];
        switch (e.kind) {
            case AudioEvent::Kind::EffectPlay:
                if (e.found && isVoiceLine(e.path)) {
                    double length = heardSeconds(e.path);
                    // An unreadable length (-1) counts as 0, so the line is still listed but ends
                    // as it starts.
                    lines_.push_back({e.path, e.id, at, at + std::max(0.0, length), -1});
                }
                break;
            case AudioEvent::Kind::EffectStop:
                for (HeardLine& l : lines_)
                    if (l.id == e.id && l.stopped < 0) l.stopped = at;
                break;
            case AudioEvent::Kind::EffectStopAll:
                for (HeardLine& l : lines_)
                    if (l.stopped < 0) l.stopped = at;
                break;
            default:
                break;
        }
    }
    seen_ = events.size();
}

// Compares each line with all those before it, not just its neighbour, since a long line can
// outlast several short ones. A line stopped in the frame the next one starts falls silent at
// exactly that start, so it does not overlap.
std::string VoiceWatch::overlaps() const {
    std::ostringstream out;
    for (std::size_t i = 1; i < lines_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (lines_[j].silentAt() > lines_[i].start + 1e-6)
                out << lines_[i].sound << " at " << lines_[i].start << " s over " << lines_[j].sound
                    << " (from " << lines_[j].start << " s, speaking until " << lines_[j].silentAt()
                    << " s)\n";
    return out.str();
}

// A line from 0.5 s that would end at 3.5 s and is stopped at 3.0 s is reported as cut 0.5 s
// before its end.
std::string VoiceWatch::cuts() const {
    std::ostringstream out;
    for (const HeardLine& l : lines_)
        // A line stopped in the frame it started is never heard: nothing of it is cut.
        if (l.stopped >= 0 && l.stopped + 1e-6 < l.end && l.stopped > l.start + 1e-6)
            out << l.sound << " (from " << l.start << " s) stopped at " << l.stopped << " s, "
                << (l.end - l.stopped) << " s before its end\n";
    return out.str();
}

std::vector<std::string> VoiceWatch::sounds() const {
    std::vector<std::string> out;
    for (const HeardLine& l : lines_) out.push_back(l.sound);
    return out;
}

}  // namespace game::test
