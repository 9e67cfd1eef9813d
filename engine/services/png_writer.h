#pragma once
// Writes RGBA pictures as PNG files, atomically: a temporary file beside the target is
// renamed over it only when complete.

#include <string>

#include "engine/services/frame_image.h"

namespace engine {

/// Writes `image` to a new temporary file beside `path` (file_operations.h: exclusive, never
/// through a link), named in `temp`, and leaves it there for the caller to move.
bool writePngBeside(const std::string& path, const FrameImage& image, std::string& temp,
                    std::string& error);

/// Writes `image` to `path`. False, with what and where in `error`, when that failed.
bool writePngFile(const std::string& path, const FrameImage& image, std::string& error);

}  // namespace engine
