#pragma once
// Timed input for an unattended desktop run: a script of waits, taps, touch phases, keys and
// a window close, turned into real SDL events at their time, so they travel the same path as
// a person's mouse and keyboard. Beside the runner's commands a feed takes
//   finger down|move|up ID X Y   one finger of a touch screen (ID 0 to 9), as SDL reports it,
//                                with the mouse events SDL makes up for it
//   fullscreen                   the F11 key, pressed and released
//   resize W H                   the window made W by H pixels (as a person drags its edge)
//   close                        the window's close button
// The runner's background and foreground are the window minimised and restored (the window
// events SDL reports for that); screenshot FILE writes the window's next drawn frame as a PNG
// and dump writes one state line to the --report file.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/geometry.h"

namespace salon {

struct FeedEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Key,
        Close,
        FingerDown,
        FingerMove,
        FingerUp,
        Fullscreen,
        Background,
        Foreground,
        Screenshot,
        Dump,
        Resize,
    };
    Kind kind = Kind::Close;
    double at = 0.0;     // seconds after the start
    engine::Vec2 point;  // design units
    engine::KeyCode key = engine::KeyCode::None;
    int finger = 0;             // finger events: which finger
    std::string file;           // screenshot: the PNG to write
    int width = 0, height = 0;  // resize: the window's new size in pixels
};

/// Reads a feed script. False with `error` naming the line when a line is bad.
bool parseInputFeed(std::istream& in, std::vector<FeedEvent>& events, std::string& error);

}  // namespace salon
