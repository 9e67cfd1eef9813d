#pragma once
// The headless runner's script: one command per line, '#' starts a comment.
//
//   wait SECONDS          advance whole frames until SECONDS have passed
//   tap X Y               touch down at (X, Y), touch up one frame later
//   down X Y | move X Y | up X Y     one touch phase each, one frame apart
//   rub X1 Y1 X2 Y2 N     N moves alternating between the two points, one per frame
//   key back [N]          press and release the back key (also: key backspace); N times
//                         within one frame
//   background | foreground
//   screenshot FILE       render the current frame offscreen to a PNG
//   dump                  write one JSON state line to the report

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/geometry.h"

namespace salon {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Rub,
        Key,
        Background,
        Foreground,
        Screenshot,
        Dump
    };
    Kind kind = Kind::Dump;
    int line = 0;
    double seconds = 0.0;  // wait
    engine::Vec2 a, b;     // tap/down/move/up: a; rub: a and b
    int count = 0;         // rub: moves; key: presses
    engine::KeyCode key = engine::KeyCode::None;
    std::string file;  // screenshot
};

/// Result of parsing one line: a command, nothing (blank or comment), or an error.
struct ParsedLine {
    std::optional<ScriptCommand> command;
    std::string error;  // "line 3: tap needs X and Y" when the line is bad
    bool ok() const { return error.empty(); }
};

/// Parses one script line. `lineNumber` counts from 1 and goes into messages.
ParsedLine parseScriptLine(std::string_view text, int lineNumber);

/// Calls `line` for every line of `text` with its number (from 1), as std::getline splits a
/// stream: lines end at '\n', and a last line without one counts too. Stops when `line`
/// returns false.
void forEachScriptLine(std::string_view text,
                       const std::function<bool(std::string_view, int)>& line);

/// A whole script held in memory: its commands up to the first bad line.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // the first bad line's message, as ParsedLine gives it
    bool ok() const { return error.empty(); }
};

/// Parses every line of `text`; stops at the first bad one.
ParsedScript parseScript(std::string_view text);

/// The longest wait and the most rub moves one command may ask for.
inline constexpr double kMaxWaitSeconds = 24 * 3600.0;
inline constexpr int kMaxRubMoves = 1000000;
/// The most presses one key command may make.
inline constexpr int kMaxKeyPresses = 100;
/// The farthest a point's coordinate may lie from the origin, in design units.
inline constexpr double kMaxCoordinate = 1e6;

}  // namespace salon
