#pragma once
// Cold start: a child process from posix_spawn to its first drawn frame, against the same
// program bringing up plain SDL on the same kind of target and presenting one frame.
//
//   offscreen  the game on the headless services (services, resources, the native start
//              hook, launch, one frame on an SDL software target) / SDL's software renderer
//              on a surface of the same size and format, cleared and presented
//   window     the desktop player as `salon` runs it (window, sound, services, promotion
//              server, launch, its first frame presented), in a home of its own kept over
//              the runs (so every launch but the first remembers the renderer it found) /
//              SDL's video started, a window of the same size and flags, SDL's software
//              renderer asked for at once (the renderer the game draws with where there is
//              no GPU), a clear and a present

#include <string>
#include <vector>

namespace bench {

struct ColdStart {
    double gameMs = 0, plainMs = 0;
    bool measured = false;  ///< false when there is no display (window only)
};

/// Medians of `runs` children of each kind.
ColdStart measureColdStartOffscreen(int runs);
ColdStart measureColdStartWindow(int runs);

/// The child modes: each prints the seconds from `startedAt` to its first presented frame.
int coldStartChild(const std::string& mode, double startedAt);
/// True for the modes coldStartChild runs.
bool isColdStartMode(const std::string& mode);

}  // namespace bench
