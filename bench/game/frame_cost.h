#pragma once
// One frame of a full activity scene, frozen (the clock does not move while it is measured):
// the engine drawing it offscreen (visit, sort, SdlRenderer, present) with its drawing fast
// paths and without them, against plain SDL drawing the same frame on the same kind of target
// with the same primitive kinds (copies where the engine copies, triangles where it draws
// triangles, so a turned picture goes through the same call on both sides). And the drawn
// whole-game round on the old drawing path (pictures decoded on the main thread) against the
// new one (decoded on worker threads), with the pictures of the two compared at sampled frames
// and the longest frame of each.

#include <string>

namespace bench {

class GameSession;

struct FrameCost {
    double engineMs = 0;       ///< director drawing the frozen frame, fast paths
    double oldEngineMs = 0;    ///< the same without the fast paths (SALON_SDL_FAST_PATHS=0)
    double plainMs = 0;        ///< plain SDL calls drawing the same frame, and a present
    int pictures = 0;          ///< textured quads in the frame
    long differingPixels = 0;  ///< between the fast and the old path's pictures of the frame
};

/// Measures the activity `className` (entered from the selection), each side drawing the
/// frozen frame `frames` times in all.
FrameCost measureFrameCost(GameSession& game, const std::string& className, int frames);

struct DrawnPlay {
    double oldSeconds = 0;     ///< wall time of one drawn whole-game round, old drawing, decoded on
                               ///< the main thread (median)
    double fastSeconds = 0;    ///< the same with the fast paths and the decode pool (median)
    double oldLongestMs = 0;   ///< the longest frame of the old runs
    double fastLongestMs = 0;  ///< the longest frame of the fast runs
    int workers = 0;           ///< decode threads of the fast runs
    double simulated = 0;      ///< game seconds in a round
    int comparedFrames = 0;    ///< frames drawn on both paths and compared
    long differingPixels = 0;  ///< in all of them
};

/// Plays the drawn whole-game round `rounds` times on each path in turn, each in a fresh
/// session: the old drawing with pictures decoded on the main thread as they are first drawn,
/// then the fast paths with pictures decoded on a pool (the cores this process may use, less
/// one) as their scene is built. The fast runs also draw every `sampleEvery`th frame on the old
/// path and compare the pictures.
DrawnPlay measureDrawnPlay(int rounds, int sampleEvery = 120);

}  // namespace bench
