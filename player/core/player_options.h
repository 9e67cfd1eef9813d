#pragma once
// Command-line options of `salon`, the desktop player and headless runner.

#include <string>
#include <vector>

#include "player/core/view_fit.h"

namespace salon {

struct PlayerOptions {
    bool headless = false;
    bool help = false;
    bool version = false;      // --version: print the version and end
    bool verbose = false;      // --verbose: log at debug level
    std::string script;        // headless: script file ("" or "-": standard input)
    std::string report;        // headless: report file ("" or "-": standard output)
    std::string resources;     // resource root (default: the pack next to the program)
    std::string data;          // writable directory (settings, downloads, screenshot)
    std::string promoBase;     // promotion server base address ("" = default)
    std::string privacyUrl;    // privacy page address ("" = default)
    bool promoSample = false;  // serve the sample feeds on loopback and use them
    bool parentalGate = true;  // --no-parental-gate: links out of the game open at once
    unsigned seed = 1;         // headless: --seed, the game's random numbers (1: as unseeded)
    bool seedGiven = false;    // --seed was given
    std::string language;  // --language: the language of this launch ("" = the stored one, else the
                           // system's)
    bool hostShell = false;         // headless: the host shell plays the host (its ads are drawn)
    int width = 960, height = 640;  // desktop window size in pixels
    bool sizeGiven = false;         // --size was given (else the remembered size is used)
    bool fullscreen = false;        // desktop: start filling the screen
    FitMode fit = FitMode::Whole;   // --fit: the design area whole and centred, or stretched
    double quitAfter = 0.0;         // desktop: end the app after this many seconds (0 = never)
    std::string input;              // desktop: a script of mouse and key events to feed the window
};

/// Parses `args` (without the program name). False with `error` naming the bad option.
bool parsePlayerOptions(const std::vector<std::string>& args, PlayerOptions& options,
                        std::string& error);

/// The text of `salon --help`.
std::string playerUsage();

}  // namespace salon
