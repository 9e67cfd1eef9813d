/*
 * Reads and writes the window's state as lines of a word and a number. Loading starts from the
 * defaults and replaces only what valid lines give, so it has no failure to report. Saving does
 * not check the sides, so the caller must keep them within the limits or the next load ignores
 * them.
 */
#include "player/desktop/window_memory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/services/file_operations.h"
#include "player/desktop/xdg_places.h"

namespace salon {

WindowMemory loadWindowMemory(const std::string& path) {
    WindowMemory m;
    std::ifstream in(path);
    if (!in) return m;
    // Zero means "not seen", which no accepted side can be.
    int width = 0, height = 0;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string key;
        long value = 0;
        std::string rest;
        if (!(words >> key) || key[0] == '#') continue;
        // Text after the number spoils the line: "width 800.5" reads 800, then finds ".5".
        if (!(words >> value) || (words >> rest)) {
            engine::logWarning("salon: %s line %d: '%s' is not a key and a number; ignored",
                               path.c_str(), number, line.c_str());
            continue;
        }
        bool side = value >= kMinWindowSide && value <= kMaxWindowSide;
        if (key == "width" && side)
            width = int(value);
        else if (key == "height" && side)
            height = int(value);
        else if (key == "fullscreen" && (value == 0 || value == 1))
            m.fullscreen = value == 1;
        else if (key == "software" && (value == 0 || value == 1))
            m.softwareRenderer = value == 1;
        else
            engine::logWarning("salon: %s line %d: '%s' ignored", path.c_str(), number,
                               line.c_str());
    }
    // The size counts only as a pair; a lone width leaves 960 by 640, though the flags still
    // apply.
    if (width && height) {
        m.width = width;
        m.height = height;
        m.found = true;
    }
    return m;
}

bool saveWindowMemory(const std::string& path, const WindowMemory& m, std::string& error) {
    // A bare name or a file directly under "/" needs no folder made.
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), error))
        return false;
    std::string text = "width " + std::to_string(m.width) + "\nheight " + std::to_string(m.height) +
                       "\nfullscreen " + (m.fullscreen ? "1" : "0") + "\n";
    if (m.softwareRenderer) text += "software 1\n";
    if (!engine::replaceFile(path, text, error)) return false;
    return true;
}

}  // namespace salon
