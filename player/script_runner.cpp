/*
 * Executes script commands one at a time against the headless driver. run() reads a line, parses
 * it and executes it before reading the next, so a program at the other end of a pipe can wait for
 * a dump before sending more. It also means that everything before a bad line has already taken
 * effect. Hooks, where set, supply screenshots, background handling and the end test.
 */
#include "player/script_runner.h"

#include <istream>
#include <ostream>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/headless/headless_driver.h"

namespace salon {

// The driver and the report stream are held by reference and must outlive the runner; the hooks
// are moved in.
ScriptRunner::ScriptRunner(engine::HeadlessDriver& driver, std::ostream& report, RunnerHooks hooks)
    : driver_(driver), report_(report), hooks_(std::move(hooks)) {}

void ScriptRunner::dump() {
    // An indent of -1 keeps the object on one line, which the one-report-per-line format depends
    // on.
    engine::Director& director = engine::Director::instance();
    // Settings may hold bytes that are not UTF-8 (raw feed bodies): replace those on output.
    report_ << makeReport(driver_.virtualTime(), director.getRunningScene(), hooks_.sources)
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    report_.flush();
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait: driver_.advance(c.seconds); break;
        case Kind::Tap: driver_.tap(c.a); break;
        case Kind::Down: driver_.touchDown(c.a); break;
        case Kind::Move:
            // A move needs a touch in progress. The check turns a script mistake into a message
            // with its line number instead of passing it to the driver.
            if (!driver_.isTouchDown()) {
                error = "line " + std::to_string(c.line) + ": move with no finger down (use down first)";
                return false;
            }
            driver_.touchMove(c.a);
            break;
        case Kind::Up:
            if (!driver_.isTouchDown()) {
                error = "line " + std::to_string(c.line) + ": up with no finger down";
                return false;
            }
            driver_.touchUp(c.a);
            break;
        case Kind::Rub:
            // Unlike move, a rub starts its own touch at the first point when no finger is down; a
            // touch already in progress is continued.
            if (!driver_.isTouchDown()) driver_.touchDown(c.a);
            driver_.rub(c.a, c.b, c.count);
            break;
        case Kind::Key: driver_.key(c.key); break;
        case Kind::Background:
            // A hook replaces the driver call rather than adding to it, so it must do any stopping
            // of frames itself. The same holds for foreground.
            if (hooks_.background) hooks_.background();
            else driver_.background();
            break;
        case Kind::Foreground:
            if (hooks_.foreground) hooks_.foreground();
            else driver_.foreground();
            break;
        case Kind::Screenshot: {
            if (!hooks_.screenshot) {
                error = "line " + std::to_string(c.line) + ": screenshots need the offscreen renderer";
                return false;
            }
            std::string why;
            if (!hooks_.screenshot(c.file, why)) {
                error = "line " + std::to_string(c.line) + ": screenshot " + c.file + ": " + why;
                return false;
            }
            break;
        }
        case Kind::Dump: dump(); break;
    }
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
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
        // Tested after each executed command, not on blank lines. An app that has ended is a
        // normal finish and returns 0.
        if (hooks_.ended && hooks_.ended()) break;
    }
    return 0;
}

}  // namespace salon
