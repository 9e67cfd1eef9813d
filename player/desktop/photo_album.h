#pragma once
// The photos the camera button takes, kept for the family in the pictures folder: each as
// salon-YYYYMMDD-HHMMSS.png (local time), never over an earlier one; a name already taken
// gets "-2", "-3", ... before ".png".
//
//   std::string path = keepPhoto(image, places.pictures, std::time(nullptr), error);

#include <ctime>
#include <string>

#include "engine/services/frame_image.h"

namespace salon {

/// The file name of a photo taken at `when` (local time): "salon-20261224-154501.png".
std::string photoFileName(std::time_t when);

/// Writes `image` into `folder` (made when missing) under a new name for `when`. The path of
/// the file, or "" with `error` when it could not be written.
std::string keepPhoto(const engine::FrameImage& image, const std::string& folder, std::time_t when,
                      std::string& error);

}  // namespace salon
