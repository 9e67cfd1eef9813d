#pragma once
// One frame of a full activity scene: the engine's update and offscreen draw against plain
// SDL calls drawing the same pictures at the same places on the same kind of target.

#include <string>

namespace bench {

class GameSession;

struct FrameCost {
    double engineMs = 0;  ///< director frame: actions, timers, visit, sort, SdlRenderer draw
    double plainMs = 0;   ///< SDL_RenderCopyEx of each picture the frame drew, and a present
    int pictures = 0;     ///< textured quads in the frame
};

/// Measures the activity `className` (entered from the selection) over `frames` frames.
FrameCost measureFrameCost(GameSession& game, const std::string& className, int frames);

}  // namespace bench
