#pragma once
// The scripted runner's entry (`salon --headless`): the game on the headless driver's virtual
// clock, played by a script, with a JSON report.

#include "player/core/player_options.h"

namespace salon {

/// Runs the game headless as `options` say; returns the process's exit code.
int runHeadless(const PlayerOptions& options);

}  // namespace salon
