/*
 * Turns the audio recorder's events into spans, one for each looping effect. read() takes the
 * events past its cursor, opening a span on a looping start and closing it on a stop, and
 * frameEnded() moves the clock, reads, and then looks for a scene change. The queries read first
 * as well, so they are current between frames. Breaches are reported as non-fatal failures, so the
 * scenario plays on.
 */
#include "tests/game/support/loop_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/headless/recording_audio.h"
#include "engine/services/services.h"

namespace game::test {

using namespace engine;

LoopWatch::LoopWatch(Director& director, std::function<std::string()> sceneName)
    : director_(director), sceneName_(std::move(sceneName)) {}

namespace {
/// Seconds as "54.967 s", for failure messages.
std::string seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", t);
    return text;
}
}  // namespace

// Paths are compared whole, so an allowed entry has to be spelled exactly as the recorder reports
// it.
bool LoopWatch::allowed(const std::string& path) const {
    return std::find(allowed_.begin(), allowed_.end(), path) != allowed_.end();
}

int LoopWatch::running(const std::string& path) {
    read();
    return int(std::count_if(spans_.begin(), spans_.end(), [&](const LoopSpan& s) {
        return s.playing() && (path.empty() || s.path == path);
    }));
}

void LoopWatch::failFor(const LoopSpan& span, const std::string& when) const {
    ADD_FAILURE() << "the looping sound " << span.path << " (started in " << span.scene << " at "
                  << seconds(span.started) << ") still plays " << when << " at " << seconds(now_);
}

void LoopWatch::read() {
    // The installed audio, which a test may exchange for a recorder of its own.
    auto* audio = dynamic_cast<RecordingAudio*>(&Services::audio());
    if (audio != audio_) {
        // Another recorder (or none): what the old one played went with it, and so does its
        // history (a soak run's memory stays where the first round left it).
        spans_.clear();
        audio_ = audio;
        cursor_ = 0;
    }
    if (!audio) return;
    const std::vector<AudioEvent> events = audio->eventsFrom(cursor_);
    // Moves past everything just fetched, so that no event is counted twice.
    cursor_ += events.size();
    const std::string scene = sceneName_();
    for (const AudioEvent& e : events) {
        switch (e.kind) {
            case AudioEvent::Kind::EffectPlay: {
                // One-shot effects need no stop, and a start without an id could never be matched
                // to one.
                if (!e.loop || e.id == kNoEffect) break;
                // A doubled loop is reported and still gets its own span, so each copy needs its
                // own stop.
                for (const LoopSpan& s : spans_)
                    if (s.playing() && s.path == e.path)
                        ADD_FAILURE() << "the looping sound " << e.path << " started again in "
                                      << scene << " at " << seconds(now_)
                                      << " on top of the one started at " << seconds(s.started);
                spans_.push_back({e.path, e.id, scene.empty() ? "a scene change" : scene, now_});
                break;
            }
            // Matched by id and not by path: stopping one of two copies leaves the other playing.
            case AudioEvent::Kind::EffectStop:
                for (LoopSpan& s : spans_)
                    if (s.playing() && s.id == e.id) s.stopped = now_;
                break;
            case AudioEvent::Kind::EffectStopAll:
                for (LoopSpan& s : spans_)
                    if (s.playing()) s.stopped = now_;
                break;
            default:
                break;
        }
    }
}

void LoopWatch::frameEnded() {
    // The clock moves before the read, so events of this frame carry the time of its end. With an
    // interval of 1/30 s, a loop from the first frame starts at 0.033 s.
    now_ += director_.getAnimationInterval();
    read();
    Scene* scene = director_.getRunningScene();
    // During a fade nothing is compared and settledUntil_ stays at the last frame before it.
    if (!scene || director_.isInTransition()) return;
    if (scene == settled_) {
        settledUntil_ = now_;
        return;
    }
    // A new scene runs: every loop of the scene before it has had its end.
    const std::string name = sceneName_();
    if (settled_) {
        // The start time separates the two scenes' loops. If the old scene last ran clear at 10.0
        // s, a loop from 9.5 s still playing is a failure, while one from 10.2 s began during the
        // fade and is not blamed on it.
        for (const LoopSpan& s : spans_)
            if (s.playing() && s.started <= settledUntil_ && !allowed(s.path))
                failFor(s, "after " + settledName_ + " gave way to " + name);
    }
    settled_ = scene;
    settledName_ = name;
    settledUntil_ = now_;
}

// Unlike the check at a scene change, this one ignores when a loop started.
void LoopWatch::checkNoneLeft(const std::string& when) {
    read();
    for (const LoopSpan& s : spans_)
        if (s.playing() && !allowed(s.path)) failFor(s, when);
}

}  // namespace game::test
