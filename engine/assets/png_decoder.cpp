/*
 * Checks a PNG header by hand and hands the pixel work to decodePngPixels. Both decode entry
 * points go through decodeWith and differ only in the checks they ask for. decodeWith runs
 * readInfo first, so the size limits and the header's CRC hold on either path before any pixels
 * are decoded.
 */
#include "engine/assets/png_decoder.h"

#include "engine/assets/png_pixels.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Each byte is widened before its shift, so a first byte of 128 or more does not overflow a signed
// int.
uint32_t readBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320).
uint32_t crc32(const uint8_t* data, std::size_t size) {
    // Built on the first call and then shared; C++ makes the initialisation of a local static
    // happen once even with several threads.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool validDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

}  // namespace

bool PngDecoder::readInfo(const uint8_t* data, std::size_t size, ImageInfo& info,
                          std::string& error) const {
    info = {};
    // The order matters: the null and length tests keep memcmp inside the buffer.
    if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        error = "not a PNG file (no PNG signature)";
        return false;
    }
    if (size < kHeaderSize) {
        error = "PNG file ends inside its header (" + std::to_string(size) + " bytes)";
        return false;
    }
    // From here the length is at 0, the type at 4, the 13 data bytes at 8 and the CRC at 21,
    // ending at byte 33 of the file, which the size test above has ensured.
    const uint8_t* chunk = data + 8;
    if (readBigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        error = "PNG file does not start with a 13-byte IHDR chunk";
        return false;
    }
    // The CRC covers type and data, 4 + 13 = 17 bytes, but not the length field.
    if (crc32(chunk + 4, 17) != readBigEndian32(chunk + 21)) {
        error = "PNG header is damaged (IHDR CRC mismatch)";
        return false;
    }
    const uint8_t* ihdr = chunk + 8;
    uint32_t width = readBigEndian32(ihdr);
    uint32_t height = readBigEndian32(ihdr + 4);
    int depth = ihdr[8], colourType = ihdr[9];
    if (width == 0 || height == 0) {
        error = "PNG picture has no pixels (" + std::to_string(width) + "x" +
                std::to_string(height) + ")";
        return false;
    }
    // Compared as unsigned, since a huge width cast to int could turn negative and pass. Both
    // limits count: 8192x2048 is exactly 16777216 pixels and passes, while 8192x8192 is refused
    // for its area.
    if (width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide) ||
        (long long)width * (long long)height > kMaxPixels) {
        error = "PNG picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " is larger than the limit of " + std::to_string(kMaxSide) + " per side and " +
                std::to_string(kMaxPixels) + " pixels";
        return false;
    }
    if (!validDepth(colourType, depth) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) {
        error = "PNG header has an invalid colour type " + std::to_string(colourType) +
                ", bit depth " + std::to_string(depth) + " or method";
        return false;
    }
    // The limits above make these casts lossless.
    info.width = int(width);
    info.height = int(height);
    return true;
}

bool PngDecoder::decode(const uint8_t* data, std::size_t size, DecodedImage& image,
                        std::string& error) const {
    return decodeWith(data, size, image, error, PngChecks::Verify);
}

bool PngDecoder::decodeTrusted(const uint8_t* data, std::size_t size, DecodedImage& image,
                               std::string& error) const {
    return decodeWith(data, size, image, error, PngChecks::SkipChecksums);
}

bool PngDecoder::decodeWith(const uint8_t* data, std::size_t size, DecodedImage& image,
                            std::string& error, PngChecks checks) const {
    // Emptied first, so every failure leaves the caller an empty picture and not an earlier one.
    image = {};
    ImageInfo info;
    if (!readInfo(data, size, info, error)) return false;
    // Pixels go into a local buffer and are moved out only on success, so a partly decoded picture
    // never reaches the caller.
    std::vector<uint8_t> rgba;
    std::string why;
    if (!decodePngPixels(data, size, info, rgba, why, checks)) {
        error = "PNG file is damaged: " + why;
        return false;
    }
    image.width = info.width;
    image.height = info.height;
    image.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
