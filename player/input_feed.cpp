/*
 * Turns a text script into a list of events stamped with seconds from the start. A running clock
 * moves forward with each wait and by one frame after each input, so the list comes out in time
 * order, as the desktop loop needs. Lines go through the shared script parser, except "close",
 * which is handled here.
 */
#include "player/input_feed.h"

#include <istream>

#include "player/script.h"

namespace salon {

bool parseInputFeed(std::istream& in, std::vector<FeedEvent>& events, std::string& error) {
    std::string line;
    int number = 0;
    double now = 0.0;
    const double frame = 1.0 / 30.0;
    while (std::getline(in, line)) {
        ++number;
        std::string trimmed = line.substr(0, line.find('#'));
        trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
        trimmed.erase(trimmed.find_last_not_of(" \t\r") + 1);
        if (trimmed == "close") {
            events.push_back({FeedEvent::Kind::Close, now, {}, engine::KeyCode::None});
            continue;
        }
        // The parser gets the untrimmed line and its number, so its errors refer to the script as
        // written.
        ParsedLine parsed = parseScriptLine(line, number);
        if (!parsed.ok()) {
            error = parsed.error;
            return false;
        }
        if (!parsed.command) continue;
        const ScriptCommand& c = *parsed.command;
        using K = ScriptCommand::Kind;
        switch (c.kind) {
            case K::Wait: now += c.seconds; break;
            case K::Tap:
                // Press and release are a frame apart: after "wait 2", Down is at 2.0, Up at about
                // 2.033, and the next event at 2.067 or later.
                events.push_back({FeedEvent::Kind::Down, now, c.a, {}});
                now += frame;
                events.push_back({FeedEvent::Kind::Up, now, c.a, {}});
                now += frame;
                break;
            case K::Down: events.push_back({FeedEvent::Kind::Down, now, c.a, {}}); now += frame; break;
            case K::Move: events.push_back({FeedEvent::Kind::Move, now, c.a, {}}); now += frame; break;
            case K::Up: events.push_back({FeedEvent::Kind::Up, now, c.a, {}}); now += frame; break;
            case K::Key: events.push_back({FeedEvent::Kind::Key, now, {}, c.key}); now += frame; break;
            default:
                error = "line " + std::to_string(number) + ": input feeds take wait, tap, down, move, up, key "
                        "and close only";
                return false;
        }
    }
    return true;
}

}  // namespace salon
