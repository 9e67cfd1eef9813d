#pragma once
// Screen capture: the frame drawn next is saved as a PNG file in the writable directory and a
// callback reports the result on the main thread.
//
//   captureScreen([this](bool ok, const std::string& path) { onScreenShot(ok, path); },
//                 "GalleryImageName.png");
//
// The capture waits for the director to draw the next frame (its after-draw step), reads the
// picture through Services::frameReader() and writes the file. A frame loop without a
// renderer (headless) completes the capture at the end of the frame instead, with whatever
// picture the frame reader makes of the scene. The callback runs exactly once, also when the
// capture failed (logged): with false and the path that was meant.

#include <functional>
#include <string>

#include "engine/services/frame_image.h"

namespace engine {

/// Reports a capture: whether the file was written, and its full path.
using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;

/// Captures the next drawn frame into Services::writableDirectory() + `fileName`. The name
/// must be a plain file name (no '/', not "." or ".."); otherwise the capture fails.
void captureScreen(CaptureCallback done, const std::string& fileName);

/// Keeps a second copy of each picture the capture saved (the desktop puts one in the user's
/// pictures folder): called on the main thread with the picture and the saved file's path,
/// after the file was written and before the capture's callback.
using CaptureKeeper = std::function<void(const FrameImage& image, const std::string& savedPath)>;

/// Installs `keeper` for every later capture (empty: none). Returns the one installed before.
CaptureKeeper setCaptureKeeper(CaptureKeeper keeper);

}  // namespace engine
