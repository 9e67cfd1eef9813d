/*
 * Reads script lines one at a time, has each parsed, and turns each command into driver calls or
 * hook calls. Touch commands depend on who owns the finger: hostHolds_ marks one that the host
 * took, driver_.isTouchDown() one that the game has. That ownership lasts across commands until an
 * up, so the order of down, move, rub and up matters. A command that fails fills in a message and
 * ends the run with code 2.
 */
#include "player/runner/script_runner.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/headless/headless_driver.h"

namespace salon {

// Keeps references to the driver and the report stream, so both must outlive the runner.
ScriptRunner::ScriptRunner(engine::HeadlessDriver& driver, std::ostream& report, RunnerHooks hooks)
    : driver_(driver), report_(report), hooks_(std::move(hooks)) {}

// An indent of -1 keeps the JSON on one line, so the newline after it marks the end of a report.
void ScriptRunner::dump() {
    engine::Director& director = engine::Director::instance();
    // Settings may hold bytes that are not UTF-8 (raw feed bodies): replace those on output.
    report_ << makeReport(driver_.virtualTime(), director.getRunningScene(), hooks_.sources)
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    report_.flush();
}

bool ScriptRunner::hostTakes(const engine::Vec2& point) {
    return hooks_.hostPress && hooks_.hostPress(point);
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait:
            driver_.advance(c.seconds);
            break;
        case Kind::Tap:
            // hostTakes comes last so that the hook is asked only about a new finger, not while
            // one is already down. A tap is over within its command, so hostHolds_ stays false.
            if (!hostHolds_ && !driver_.isTouchDown() && hostTakes(c.a))
                driver_.step(2);  // the host's: two frames
            else
                driver_.tap(c.a);
            break;
        case Kind::Down:
            // While the host has the finger, touch commands only let a frame pass: the game sees
            // none of them, but the clock moves on.
            if (hostHolds_) {
                driver_.step();
            } else if (!driver_.isTouchDown() && hostTakes(c.a)) {
                hostHolds_ = true;
                driver_.step();
            } else {
                driver_.touchDown(c.a);
            }
            break;
        case Kind::Move:
            if (hostHolds_) {
                driver_.step();
                break;
            }
            if (!driver_.isTouchDown()) {
                error = "line " + std::to_string(c.line) +
                        ": move with no finger down (use down first)";
                return false;
            }
            driver_.touchMove(c.a);
            break;
        case Kind::Up:
            if (hostHolds_) {
                hostHolds_ = false;
                driver_.step();
                break;
            }
            if (!driver_.isTouchDown()) {
                error = "line " + std::to_string(c.line) + ": up with no finger down";
                return false;
            }
            driver_.touchUp(c.a);
            break;
        case Kind::Rub:
            // A rub with no finger down puts one down at its first point and does not lift it
            // here. If the host takes that point, a rub of 5 moves steps 1 + 5 = 6 frames and
            // leaves hostHolds_ true until an up command.
            if (!hostHolds_ && !driver_.isTouchDown()) {
                if (hostTakes(c.a)) {
                    hostHolds_ = true;
                    driver_.step();  // the frame the finger went down in
                } else {
                    driver_.touchDown(c.a);
                }
            }
            if (hostHolds_)
                driver_.step(c.count);
            else
                driver_.rub(c.a, c.b, c.count);
            break;
        case Kind::Key: {
            // Every press and release within the one frame that follows them.
            engine::EventDispatcher& events = engine::Director::instance().eventDispatcher();
            // A count of 0 still makes one press. The host is asked anew for each press: with a
            // count of 3 and a host that takes just the first, the game gets two press and release
            // pairs.
            for (int i = 0; i < std::max(1, c.count); ++i) {
                if (hooks_.hostBackKey && hooks_.hostBackKey()) continue;
                events.dispatchKey(c.key, true);
                events.dispatchKey(c.key, false);
            }
            driver_.step();
            break;
        }
        case Kind::Background:
            if (hooks_.background)
                hooks_.background();
            else
                driver_.background();
            break;
        case Kind::Foreground:
            if (hooks_.foreground)
                hooks_.foreground();
            else
                driver_.foreground();
            break;
        case Kind::Screenshot: {
            if (!hooks_.screenshot) {
                error =
                    "line " + std::to_string(c.line) + ": screenshots need the offscreen renderer";
                return false;
            }
            // The hook's own reason is joined to the line number and file name, so the message on
            // the error stream tells which command failed.
            std::string why;
            if (!hooks_.screenshot(c.file, why)) {
                error = "line " + std::to_string(c.line) + ": screenshot " + c.file + ": " + why;
                return false;
            }
            break;
        }
        case Kind::Dump:
            dump();
            break;
    }
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the script.
        ++number;
        ParsedLine parsed = parseScriptLine(line, number);
        if (!parsed.ok()) {
            err << "salon: script " << parsed.error << '\n';
            return 2;
        }
        if (!parsed.command) continue;
        std::string error;
        if (!execute(*parsed.command, error)) {
            err << "salon: script " << error << '\n';
            return 2;
        }
        // Asked after each command that ran; once the app has ended, the remaining lines stay
        // unread and the result is still 0.
        if (hooks_.ended && hooks_.ended()) break;
    }
    return 0;
}

}  // namespace salon
