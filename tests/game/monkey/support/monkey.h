#pragma once
// A seeded random player of the whole game. From launch it sends a stream of events: taps,
// drags, rubs, back keys, trips to the background and back, and waits. Most touches aim at a
// node of the running scene (buttons and tools more than the pictures behind them), the rest
// anywhere on the screen. When the game ends (the exit dialog's yes) it is launched again.
//
//   Monkey monkey(*this, {.seed = 7, .events = 20000});
//   MonkeyResult r = monkey.run();
//   EXPECT_EQ(r.faults, std::vector<std::string>{});
//
// The same seed gives the same run: the events, the game's own random numbers (seeded from
// the seed) and so the trace digest of what the game showed after every event.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tests/game/support/audit/scene_audit.h"
#include "tests/game/support/game_test.h"

namespace game::test {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    long events = 1000;
    /// Game time a scene other than the loading scene may go without a way forward: without
    /// an active listener (registered, enabled, its node running), or with the touch gate
    /// ("touchState") closed.
    double stuckSeconds = 60.0;
    /// Called at the end of every frame (tests of the monkey itself break the game here).
    std::function<void()> onFrame;
};

struct MonkeyResult {
    std::uint64_t digest = 0;  ///< of every event and of what the game showed after it
    long events = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int launches = 0;
    std::map<std::string, int> scenesEntered;  ///< main-layer class name: times entered
    std::vector<std::string> faults;           ///< scenes left without a way forward, audit faults
    std::vector<std::string> lastEvents;       ///< the last few events, for a report
    std::vector<std::string>
        lingeringPictures;  ///< pictures cached past their scene (see SceneAudit)
};

class Monkey {
  public:
    Monkey(GameTest& game, MonkeyOptions options);
    MonkeyResult run();

  private:
    struct Target {
        engine::Rect box;  // world space, on screen
        int weight;
    };
    std::uint64_t next();
    int below(int n);
    double between(double low, double high);
    engine::Vec2 pickPoint();
    void collectTargets(engine::Node* node);
    void relaunch();
    void freshRecorders();
    void note(const std::string& event);
    void oneEvent();
    void onFrameEnd();
    void watchFrames();

    GameTest& game_;
    MonkeyOptions options_;
    std::uint64_t state_;
    SceneAudit audit_;
    std::vector<Target> targets_;
    MonkeyResult result_;
    std::string scene_;
    double withoutListener_ = 0;  // game time without an active listener
    double gateClosed_ = 0;       // game time with the touch gate closed
    bool stuck_ = false;
};

}  // namespace game::test
