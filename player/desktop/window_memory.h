#pragma once
// The desktop window's size and fullscreen state, kept between launches in a small text file
// ("width 1200", "height 800", "fullscreen 1", one per line), and "software 1" once a launch
// found OpenGL emulated on the CPU: the next launches then take SDL's software renderer at once
// (remove the line, or the file, to have the renderer tried again). A missing file or a bad
// line leaves the defaults; writing goes through a temporary file renamed into place.
//
//   WindowMemory memory = loadWindowMemory(places.config + "window.txt");
//   ... open the window memory.width by memory.height, fullscreen if memory.fullscreen ...
//   saveWindowMemory(places.config + "window.txt", {1200, 800, false}, error);

#include <string>

namespace salon {

struct WindowMemory {
    int width = 960;  ///< the window's size when not fullscreen, in window units
    int height = 640;
    bool fullscreen = false;        ///< whether the window filled the screen
    bool found = false;             ///< loaded: true when the file existed and had a valid size
    bool softwareRenderer = false;  ///< an earlier launch found OpenGL emulated
    bool operator==(const WindowMemory&) const = default;
};

/// The smallest and largest window side kept.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

/// Reads the file at `path`; defaults for what is missing or out of range (logged).
WindowMemory loadWindowMemory(const std::string& path);
/// Writes `memory` to `path` (its folder is made). False with `error` when that failed.
bool saveWindowMemory(const std::string& path, const WindowMemory& memory, std::string& error);

}  // namespace salon
