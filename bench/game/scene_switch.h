#pragma once
// A scene switch: building the scene, decoding all of its pictures and uploading them with a
// first draw, against decoding the same PNG files with libpng on as many threads (on the
// same pool, or on the main thread alone when the engine decodes there).

#include <string>

namespace engine {
class Scene;
}

namespace bench {

struct SwitchCost {
    double engineMs = 0;  ///< scene factory + entry + every picture decoded + first draw
    double pngMs = 0;     ///< png_image reads of the same files over the same threads
    int pictures = 0;
    int workers = 0;  ///< decode threads beside the main thread (0: decoded on it)
};

/// Median of `rounds` builds of the scene `make` returns (the game's search path in place),
/// its pictures decoded on `workers` threads (0: lazily on the main thread, as the first draw
/// asks for them) and uploaded by a first draw on an offscreen target on the main thread.
SwitchCost measureSceneSwitch(engine::Scene* (*make)(), int rounds, int workers);

}  // namespace bench
