#pragma once
// A picture of one drawn frame, and the function through which a renderer hands it over.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// RGBA pixels, 8 bits per channel, rows from top to bottom.
struct FrameImage {
    int width = 0;                   ///< pixels per row
    int height = 0;                  ///< rows
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

    /// True when the size is positive and the pixels fill it.
    bool isValid() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

/// Fills `image` with the frame just drawn; false when no picture can be had.
using FrameReader = std::function<bool(FrameImage& image)>;

}  // namespace engine
