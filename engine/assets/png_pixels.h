#pragma once
// The pixel decoder behind PngDecoder::decode, one per platform: libpng on the desktop, with
// libdeflate for the pack's plain pictures (engine/desktop/assets), stb_image in the browser
// build (engine/web/assets). PngDecoder has already checked the signature, the header and the
// limits when it calls it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"

namespace engine {

/// Which checks a decode makes beyond those that keep it bounded and safe.
enum class PngChecks {
    Verify,         // the chunks' CRCs and the zlib stream's Adler-32: damage in transit is refused
    SkipChecksums,  // neither (a file of the installed pack); the pixels of a whole file are the
                    // same
};

/// Decodes the PNG file `data` whose header gave `info` into 8-bit RGBA without gamma changes
/// (16-bit samples scaled to 8 bits, palettes and transparency expanded). False with `error`
/// when the file is damaged, including one that ends before its end chunk.
bool decodePngPixels(const uint8_t* data, std::size_t size, const ImageInfo& info,
                     std::vector<uint8_t>& rgba, std::string& error,
                     PngChecks checks = PngChecks::Verify);

// The desktop's two decoders apart (tests and fuzzing compare them). decodePngPixels with
// SkipChecksums takes the whole-buffer path and falls back on libpng; Verify is libpng alone.

/// libpng alone, with the given checks.
bool decodePngPixelsWithLibpng(const uint8_t* data, std::size_t size, const ImageInfo& info,
                               std::vector<uint8_t>& rgba, std::string& error, PngChecks checks);
/// The whole-buffer path for the pack's plain pictures (png_scanlines.h, without checksums);
/// false, `rgba` untouched, for a file it leaves to libpng.
bool decodePlainPngPixels(const uint8_t* data, std::size_t size, const ImageInfo& info,
                          std::vector<uint8_t>& rgba);

}  // namespace engine
