#pragma once
// Runs a headless script: reads commands as they arrive, drives the virtual clock and the
// synthetic input, and writes one report line per `dump`, flushed at once, so that a driver
// program can talk to the runner through a pipe.

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/core/geometry.h"
#include "player/core/state_report.h"
#include "player/runner/script.h"

namespace engine {
class HeadlessDriver;
}

namespace salon {

struct RunnerHooks {
    /// Renders the current frame to a PNG at `path`; false with a message on failure.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    /// The app goes to the background / comes back (default: stop / restart the frame loop).
    std::function<void()> background;
    std::function<void()> foreground;
    /// True once the app has ended (the script stops there).
    std::function<bool()> ended;
    /// The host's ads over the game (the host shell), when they are played: a finger put
    /// down at a design point where they take it (true) is theirs until it is lifted, and
    /// the back key is theirs when backKey() takes it. Empty: everything reaches the game.
    std::function<bool(const engine::Vec2& point)> hostPress;
    std::function<bool()> hostBackKey;
    ReportSources sources;
};

class ScriptRunner {
  public:
    ScriptRunner(engine::HeadlessDriver& driver, std::ostream& report, RunnerHooks hooks);

    /// Carries out one command. False, with `error` set, when it cannot be done.
    bool execute(const ScriptCommand& command, std::string& error);
    /// Reads and runs lines from `in` until its end, the app's end or a bad line. Returns the
    /// process exit code: 0, or 2 for a bad line or a failed command (message on `err`).
    int run(std::istream& in, std::ostream& err);
    /// Writes one report line now.
    void dump();

  private:
    /// True when the host's ads take a finger put down at `point`.
    bool hostTakes(const engine::Vec2& point);

    engine::HeadlessDriver& driver_;
    std::ostream& report_;
    RunnerHooks hooks_;
    bool hostHolds_ = false;  // the finger down is the host's (it went down on an ad)
};

}  // namespace salon
