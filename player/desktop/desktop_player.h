#pragma once
// The desktop player's entry: the game in a window until it ends (player/desktop/main.cpp runs
// it for `salon`; the benchmarks run it in their window children).

#include "player/core/player_options.h"

namespace salon {

/// Plays the game in a window as `options` say; returns the process's exit code.
int runDesktop(const PlayerOptions& options);

}  // namespace salon
