#pragma once
// Follows every looping effect of a scenario, frame by frame, from the installed audio
// recorder: when it started, in which scene, and when it was stopped. Its rule, which every
// game scenario checks at each scene change and at its end (GameTest does it): no looping
// sound outlives the step or the scene that started it, and no loop is started on top of the
// same loop still playing. A scenario that ends in the middle of a step names the loops that
// step may leave running (none by default).
//
//   watch.allow({"sounds/tool/rub.mp3"});     // the test ends with the soap still rubbing
//   EXPECT_EQ(watch.running("sounds/tool/knife.mp3"), 1);

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/audio.h"

namespace engine {
class Director;
class Scene;
}  // namespace engine

namespace game::test {

/// One looping effect from its start to its stop.
struct LoopSpan {
    std::string path;
    engine::EffectId id = engine::kNoEffect;
    std::string scene;    ///< the class name of the scene's main layer where it started
    double started = 0;   ///< seconds of frame time since the watch began
    double stopped = -1;  ///< -1 while it plays
    bool playing() const { return stopped < 0; }
};

class LoopWatch {
  public:
    /// Watches the scenes of `director`, naming them with `sceneName`.
    LoopWatch(engine::Director& director, std::function<std::string()> sceneName);

    /// Reads what the audio recorder did in the frame that just ended and checks the rule at a
    /// scene change (call at the end of every frame).
    void frameEnded();
    /// The loops a step may leave running past a scene change or the scenario's end.
    void allow(std::vector<std::string> paths) { allowed_ = std::move(paths); }
    /// Fails the test for every loop still playing that is not allowed, naming `when`.
    void checkNoneLeft(const std::string& when);

    /// Every loop seen so far from the installed recorder, in start order.
    const std::vector<LoopSpan>& spans() const { return spans_; }
    /// How many loops of `path` play now (all loops for an empty path), up to this moment.
    int running(const std::string& path = "");
    /// Seconds of frame time since the watch began.
    double now() const { return now_; }

  private:
    void read();
    bool allowed(const std::string& path) const;
    void failFor(const LoopSpan& span, const std::string& when) const;

    engine::Director& director_;
    std::function<std::string()> sceneName_;
    std::vector<LoopSpan> spans_;
    std::vector<std::string> allowed_;
    std::size_t cursor_ = 0;
    const void* audio_ = nullptr;  // the recorder the cursor belongs to
    double now_ = 0;
    engine::Scene* settled_ = nullptr;  // the scene that last ran with no transition
    std::string settledName_;
    double settledUntil_ = 0;  // the last frame time the settled scene ran with no transition
};

}  // namespace game::test
