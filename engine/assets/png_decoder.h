#pragma once
// PNG pictures through libpng. The size comes from a bounds-checked reader of the signature
// and the IHDR chunk (checked against its CRC), so a picture's size is known without
// inflating anything; decode() gives RGBA 8 bits per channel for every PNG colour type, bit
// depth and interlacing. Damaged or oversized files are refused with a message, never a crash.
//
//   PngDecoder png;
//   ImageInfo info;
//   std::string error;
//   if (png.readInfo(bytes.data(), bytes.size(), info, error)) ...   // 33 bytes are enough

#include "engine/assets/image_decoder.h"
#include "engine/assets/png_pixels.h"

namespace engine {

class PngDecoder : public ImageDecoder {
  public:
    /// Signature (8), IHDR length and type (8), IHDR data (13) and its CRC (4).
    static constexpr std::size_t kHeaderSize = 33;
    /// Largest width or height accepted, in pixels.
    static constexpr int kMaxSide = 8192;
    /// Largest number of pixels accepted (64 MB of RGBA).
    static constexpr long long kMaxPixels = 16LL << 20;

    /// kHeaderSize: the signature and the IHDR chunk.
    std::size_t headerSize() const override { return kHeaderSize; }
    /// Checks the signature, the IHDR chunk and its CRC, the limits and the colour format.
    bool readInfo(const uint8_t* data, std::size_t size, ImageInfo& info,
                  std::string& error) const override;
    /// Decodes to 8-bit RGBA; a file that ends before its IEND chunk counts as damaged.
    bool decode(const uint8_t* data, std::size_t size, DecodedImage& image,
                std::string& error) const override;
    /// As decode, without verifying the zlib stream's Adler-32 and the chunks' CRCs (the same
    /// pixels for an undamaged file). On the desktop the plain pictures a pack holds (8-bit,
    /// palettes, not interlaced) are inflated whole with libdeflate (png_scanlines.h), the
    /// pixels libpng would give; any other file goes to libpng.
    bool decodeTrusted(const uint8_t* data, std::size_t size, DecodedImage& image,
                       std::string& error) const override;

  private:
    bool decodeWith(const uint8_t* data, std::size_t size, DecodedImage& image, std::string& error,
                    PngChecks checks) const;
};

}  // namespace engine
