/*
 * Keeps a downloaded PNG within a maximum side by rewriting it in place, or deletes it when that
 * cannot be done. boundDownloadedPicture() checks from cheap to costly: the signature and size
 * from the header, then the pixel count, and only then the whole file, its decoding and
 * scaleDown(). Failures after the signature check go through refuse(), which removes the file and
 * words the report. readPictureFileSize() uses the same header read but leaves the file alone.
 */
#include "promotion/picture_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/assets/png_decoder.h"
#include "engine/services/frame_image.h"
#include "engine/services/png_writer.h"

namespace salon {

using namespace engine;

namespace {

constexpr std::uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
/// Largest file read whole for scaling (the downloader caps downloads below this).
constexpr std::size_t kMaxFileBytes = 32u << 20;

// Reads up to `limit` bytes from the start. A shorter file is no error: `bytes` is cut to what was
// read, so callers judge by its size. The full limit is allocated first.
bool readBytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    bytes.assign(limit, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
    bytes.resize(std::size_t(in.gcount()));
    return true;
}

/// Area average of `image` into `width` by `height` pixels, colours weighted by their alpha so
/// that transparent pixels do not darken the edges.
FrameImage scaleDown(const DecodedImage& image, int width, int height) {
    FrameImage out;
    out.width = width;
    out.height = height;
    out.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    const long long w = image.width, h = image.height;
    for (int oy = 0; oy < height; ++oy) {
        // Each output pixel covers a box of source pixels, and neighbouring boxes meet without gap
        // or overlap: 5 columns into 2 give 0-1 and 2-4. The max keeps a box at least one pixel
        // wide. long long keeps the products from overflowing.
        const long long y0 = oy * h / height, y1 = std::max(y0 + 1, (oy + 1) * h / height);
        for (int ox = 0; ox < width; ++ox) {
            const long long x0 = ox * w / width, x1 = std::max(x0 + 1, (ox + 1) * w / width);
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (long long y = y0; y < y1; ++y) {
                const std::uint8_t* p = image.rgba.data() + (y * w + x0) * 4;
                for (long long x = x0; x < x1; ++x, p += 4) {
                    // An opaque red pixel averaged with a transparent black one stays full red,
                    // 255, with alpha 128; a plain mean would halve the red.
                    r += std::uint64_t(p[0]) * p[3];
                    g += std::uint64_t(p[1]) * p[3];
                    b += std::uint64_t(p[2]) * p[3];
                    a += p[3];
                }
            }
            const std::uint64_t count = std::uint64_t((y1 - y0) * (x1 - x0));
            std::uint8_t* q =
                out.rgba.data() + (std::size_t(oy) * std::size_t(width) + std::size_t(ox)) * 4;
            // Adding half the divisor rounds to nearest. A fully transparent box has no colour
            // weight, so it becomes zero instead of dividing by zero.
            q[0] = a ? std::uint8_t((r + a / 2) / a) : 0;
            q[1] = a ? std::uint8_t((g + a / 2) / a) : 0;
            q[2] = a ? std::uint8_t((b + a / 2) / a) : 0;
            q[3] = std::uint8_t((a + count / 2) / count);
        }
    }
    return out;
}

PictureBound refuse(const std::string& path, const std::string& why, std::string& line) {
    std::remove(path.c_str());
    line = "promotion: picture '" + path + "' " + why +
           "; it is removed and its tile keeps its placeholder";
    return PictureBound::Refused;
}

}  // namespace

bool readPictureFileSize(const std::string& path, ImageInfo& info, std::string& error) {
    std::vector<std::uint8_t> header;
    if (!readBytes(path, PngDecoder::kHeaderSize, header, error)) return false;
    return PngDecoder().readInfo(header.data(), header.size(), info, error);
}

// `line` is written when the picture is shrunk or refused and left as it was when it is kept. A
// file that cannot be opened counts as kept, as does one without the PNG signature.
PictureBound boundDownloadedPicture(const std::string& path, int maxSide, std::string& line) {
    std::vector<std::uint8_t> header;
    std::string error;
    if (!readBytes(path, PngDecoder::kHeaderSize, header, error)) return PictureBound::Kept;
    // Not a PNG at all: nothing here can show it, and nothing decodes it either.
    if (header.size() < 8 || std::memcmp(header.data(), kPngSignature, 8) != 0)
        return PictureBound::Kept;

    PngDecoder png;
    ImageInfo info;
    if (!png.readInfo(header.data(), header.size(), info, error))
        return refuse(path, "is refused: " + error, line);
    if (info.width <= maxSide && info.height <= maxSide) return PictureBound::Kept;
    const std::string size = std::to_string(info.width) + "x" + std::to_string(info.height);
    // Tested on the header's numbers, before any memory is taken for the pixels. The product is
    // formed as long long so that large sides do not overflow an int.
    if ((long long)info.width * info.height > kMaxArrivingPicturePixels) {
        return refuse(path,
                      "of " + size + " is more than " + std::to_string(kMaxArrivingPicturePixels) +
                          " pixels, too large to scale down",
                      line);
    }

    std::vector<std::uint8_t> bytes;
    // Asks for one byte more than allowed, so a file over the limit shows by its size instead of
    // passing as a cut-off one.
    if (!readBytes(path, kMaxFileBytes + 1, bytes, error))
        return refuse(path, "cannot be read: " + error, line);
    if (bytes.size() > kMaxFileBytes) return refuse(path, "is a file over 32 MB", line);
    DecodedImage decoded;
    if (!png.decode(bytes.data(), bytes.size(), decoded, error))
        return refuse(path, "is damaged: " + error, line);
    bytes = {};

    const double scale =
        std::min(double(maxSide) / decoded.width, double(maxSide) / decoded.height);
    // 2000x1000 with a side of 512 scales by 0.256 to 512x256. The lower clamp matters for thin
    // pictures: 5000x4 would round to a height of 0 and gets 1.
    const int width = std::clamp(int(std::lround(decoded.width * scale)), 1, maxSide);
    const int height = std::clamp(int(std::lround(decoded.height * scale)), 1, maxSide);
    FrameImage small = scaleDown(decoded, width, height);
    decoded = {};
    if (!writePngFile(path, small, error))
        return refuse(path, "could not be scaled down: " + error, line);
    line = "promotion: picture '" + path + "' of " + size + " is scaled down to " +
           std::to_string(width) + "x" + std::to_string(height);
    return PictureBound::Shrunk;
}

}  // namespace salon
