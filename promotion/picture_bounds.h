#pragma once
// Bounds on the promoted games' pictures, which come from the network: a picture is brought
// down to what a tile can show once, when it arrives, so that no screen ever decodes more
// than that. A picture too large even to be decoded once is refused and removed.
//
//   std::string line;
//   if (boundDownloadedPicture(path, kMaxPromotedPictureSide, line) != PictureBound::Kept)
//   logInfo("%s", line.c_str());

#include <string>

#include "engine/assets/image_decoder.h"

namespace salon {

/// Widest and tallest a promoted game's picture is kept, in pixels (a tile is far smaller).
constexpr int kMaxPromotedPictureSide = 512;
/// Most pixels a picture may have to be decoded at all on arrival (64 MB of RGBA).
constexpr long long kMaxArrivingPicturePixels = 4096LL * 4096LL;

/// What became of a downloaded picture.
enum class PictureBound {
    Kept,     ///< within the bound (or not a PNG at all: the texture loader refuses it later)
    Shrunk,   ///< scaled down to fit the bound, in place
    Refused,  ///< too large to decode, or damaged: the file was removed
};

/// Brings the PNG at `path` within `maxSide` by `maxSide` pixels (keeping its proportions),
/// or removes it. `line` says what was done when it was not Kept.
PictureBound boundDownloadedPicture(const std::string& path, int maxSide, std::string& line);

/// Reads the size a PNG file declares in its header, decoding nothing. False, with `error`,
/// when the file cannot be read or is not a PNG the engine accepts.
bool readPictureFileSize(const std::string& path, engine::ImageInfo& info, std::string& error);

}  // namespace salon
