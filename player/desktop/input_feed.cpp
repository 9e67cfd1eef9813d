/*
 * Reads a text feed line by line into events stamped with seconds from the start. A running clock
 * gives each event its time; waits and most inputs then move it on, which spaces the events out.
 * Close, fullscreen, resize and finger lines are parsed here, and the other lines go through
 * parseScriptLine. The first bad line ends the parse with a message in `error`, and events from
 * earlier lines stay in the vector.
 */
#include "player/desktop/input_feed.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <sstream>

#include "player/runner/script.h"

namespace salon {
namespace {

// "finger down|move|up ID X Y": false with `error` when the line is not that.
bool parseFinger(const std::string& text, int number, FeedEvent& event, std::string& error) {
    // Fills the kind, finger and point only; the caller stamps the time.
    std::istringstream words(text);
    std::string word, phase, rest;
    int id = -1;
    double x = 0, y = 0;
    words >> word >> phase;
    // Reading `rest` succeeds only when something follows Y, so "finger down 1 10 20 30" is
    // refused.
    if (!(words >> id >> x >> y) || (words >> rest) || id < 0 || id > 9 ||
        std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate ||
        (phase != "down" && phase != "move" && phase != "up")) {
        error = "line " + std::to_string(number) +
                ": finger needs down, move or up, a finger 0 to 9 and X Y";
        return false;
    }
    // The phase was checked above, so the last branch can only be "up".
    event.kind = phase == "down"   ? FeedEvent::Kind::FingerDown
                 : phase == "move" ? FeedEvent::Kind::FingerMove
                                   : FeedEvent::Kind::FingerUp;
    event.finger = id;
    event.point = {float(x), float(y)};
    return true;
}

}  // namespace

bool parseInputFeed(std::istream& in, std::vector<FeedEvent>& events, std::string& error) {
    std::string line;
    int number = 0;
    double now = 0.0;
    // One frame at 30 per second, the step between inputs.
    const double frame = 1.0 / 30.0;
    while (std::getline(in, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. On a blank line the
        // first erase empties the string, and the second then starts at npos + 1 = 0, which is
        // valid.
        std::string trimmed = line.substr(0, line.find('#'));
        trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
        trimmed.erase(trimmed.find_last_not_of(" \t\r") + 1);
        if (trimmed == "close" || trimmed == "fullscreen") {
            FeedEvent e;
            e.kind = trimmed == "close" ? FeedEvent::Kind::Close : FeedEvent::Kind::Fullscreen;
            e.at = now;
            events.push_back(e);
            // Close takes no time; a fullscreen switch gets a frame before the next event.
            if (e.kind == FeedEvent::Kind::Fullscreen) now += frame;
            continue;
        }
        // This prefix also matches words such as "resized"; the comparison with `word` below turns
        // them into errors.
        if (trimmed.rfind("resize", 0) == 0) {
            std::istringstream words(trimmed);
            std::string word, rest;
            FeedEvent e;
            e.kind = FeedEvent::Kind::Resize;
            words >> word;
            if (word != "resize" || !(words >> e.width >> e.height) || (words >> rest) ||
                e.width < 64 || e.height < 64 || e.width > 16384 || e.height > 16384) {
                error = "line " + std::to_string(number) +
                        ": resize needs a width and a height, 64 to 16384 pixels";
                return false;
            }
            e.at = now;
            events.push_back(e);
            now += frame;
            continue;
        }
        // The space is part of the prefix, so a bare "finger" falls through to the script parser.
        if (trimmed.rfind("finger ", 0) == 0) {
            FeedEvent e;
            if (!parseFinger(trimmed, number, e, error)) return false;
            e.at = now;
            events.push_back(e);
            now += frame;
            continue;
        }
        // Gets the raw line, comment included, not the trimmed copy.
        ParsedLine parsed = parseScriptLine(line, number);
        if (!parsed.ok()) {
            error = parsed.error;
            return false;
        }
        // A line can parse without holding a command; it adds no event and takes no time.
        if (!parsed.command) continue;
        const ScriptCommand& c = *parsed.command;
        using K = ScriptCommand::Kind;
        switch (c.kind) {
            case K::Wait:
                now += c.seconds;
                break;
            // A tap at 2.0 goes down at 2.0 and up at about 2.033, and the next line starts at
            // about 2.067.
            case K::Tap:
                events.push_back({FeedEvent::Kind::Down, now, c.a, {}});
                now += frame;
                events.push_back({FeedEvent::Kind::Up, now, c.a, {}});
                now += frame;
                break;
            case K::Down:
                events.push_back({FeedEvent::Kind::Down, now, c.a, {}});
                now += frame;
                break;
            case K::Move:
                events.push_back({FeedEvent::Kind::Move, now, c.a, {}});
                now += frame;
                break;
            case K::Up:
                events.push_back({FeedEvent::Kind::Up, now, c.a, {}});
                now += frame;
                break;
            case K::Key:
                // A count below 1 still gives one press. Repeated presses share one time, and the
                // clock moves a single frame for all of them.
                for (int i = 0; i < std::max(1, c.count); ++i)
                    events.push_back({FeedEvent::Kind::Key, now, {}, c.key});
                now += frame;
                break;
            // Takes no time: without a wait between them, background and foreground fall at the
            // same moment.
            case K::Background:
            case K::Foreground:
                events.push_back({c.kind == K::Background ? FeedEvent::Kind::Background
                                                          : FeedEvent::Kind::Foreground,
                                  now,
                                  {},
                                  {}});
                break;
            case K::Screenshot: {
                FeedEvent e{FeedEvent::Kind::Screenshot, now, {}, {}};
                e.file = c.file;
                events.push_back(e);
                now += frame;
                break;
            }
            // Needs no frame of its own, as the desktop player stops taking feed events at a dump
            // and handles the earlier ones first.
            case K::Dump:
                events.push_back({FeedEvent::Kind::Dump, now, {}, {}});
                break;
            // Script commands that a feed does not take are errors rather than being skipped.
            default:
                error = "line " + std::to_string(number) +
                        ": input feeds take wait, tap, down, move, up, key, "
                        "background, foreground, screenshot, dump, finger, fullscreen, resize and "
                        "close only";
                return false;
        }
    }
    // A feed with no commands is valid and adds no events.
    return true;
}

}  // namespace salon
