#pragma once
// Peak memory: the peak resident set (VmHWM) of a child playing one whole-game round drawn
// offscreen every frame, against a child of the same program that holds the same pictures
// decoded once: SDL's software renderer on a target of the same size, and each picture the
// game's scene tree held at the frame where those pictures weighed most, decoded with libpng
// and uploaded into an SDL texture (the decoded copy freed once uploaded).

#include <cstddef>
#include <string>

namespace bench {

struct PeakMemory {
    double gameKiB = 0, plainKiB = 0;
    int pictures = 0;              ///< pictures held at the heaviest frame
    std::size_t pictureBytes = 0;  ///< their decoded size (width * height * 4)
};

PeakMemory measurePeakMemory();

/// The child modes: print their peak resident set in KiB (the game's child also the pictures).
int peakMemoryChild(const std::string& mode, const std::string& argument);
bool isPeakMemoryMode(const std::string& mode);

}  // namespace bench
