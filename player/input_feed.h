#pragma once
// Timed input for an unattended desktop run: a script of waits, taps, touch phases, keys and
// a window close, turned into real SDL events at their time, so they travel the same path as
// a person's mouse and keyboard.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/geometry.h"

namespace salon {

struct FeedEvent {
    enum class Kind { Down, Move, Up, Key, Close };
    Kind kind = Kind::Close;
    double at = 0.0;  // seconds after the start
    engine::Vec2 point;  // design units
    engine::KeyCode key = engine::KeyCode::None;
};

/// Reads a feed script. False with `error` naming the line when a line is bad.
bool parseInputFeed(std::istream& in, std::vector<FeedEvent>& events, std::string& error);

}  // namespace salon
