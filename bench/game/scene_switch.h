#pragma once
// A scene switch: building the scene and decoding all of its pictures, against decoding the
// same PNG files with libpng alone.

#include <string>

namespace engine {
class Scene;
}

namespace bench {

struct SwitchCost {
    double engineMs = 0;   ///< scene factory + every picture of the tree decoded
    double pngMs = 0;      ///< png_image reads of the same files
    int pictures = 0;
};

/// Median of `rounds` builds of the scene `make` returns (the game's search path in place).
SwitchCost measureSceneSwitch(engine::Scene* (*make)(), int rounds);

}  // namespace bench
