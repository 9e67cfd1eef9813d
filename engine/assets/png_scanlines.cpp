#include "engine/assets/png_scanlines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/assets/png_decoder.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// libpng refuses a chunk longer than its chunk memory limit (png_pixels_libpng.cpp sets
// 8 MiB); such a file is left to it.
constexpr std::size_t kLongestChunk = 8u << 20;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}

uint32_t tag(const char (&name)[5]) {
    return be32(reinterpret_cast<const uint8_t*>(name));
}

bool isLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int channelsOf(int colourType) {
    switch (colourType) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        default:
            return 4;
    }
}

bool takenFormat(int colourType, int depth) {
    if (colourType == 3) return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    return (colourType == 0 || colourType == 2 || colourType == 4 || colourType == 6) && depth == 8;
}

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    int p = int(a) + int(b) - int(c);
    int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter. `out` is `raw` itself or lies before it (a row moved down in the
// buffer as it is undone), so every byte of `raw` is read before its place is written; `prev`
// is the row above, already undone, or null for the first row.
bool unfilterRow(uint8_t filter, const uint8_t* raw, uint8_t* out, const uint8_t* prev,
                 std::size_t n, std::size_t step) {
    step = std::min(step, n);
    switch (filter) {
        case 0:
            if (out != raw) std::memmove(out, raw, n);
            return true;
        case 1:
            for (std::size_t i = 0; i < step; ++i) out[i] = raw[i];
            for (std::size_t i = step; i < n; ++i) out[i] = uint8_t(raw[i] + out[i - step]);
            return true;
        case 2:
            if (!prev) {
                if (out != raw) std::memmove(out, raw, n);
            } else {
                for (std::size_t i = 0; i < n; ++i) out[i] = uint8_t(raw[i] + prev[i]);
            }
            return true;
        case 3:
            if (!prev) {
                for (std::size_t i = 0; i < step; ++i) out[i] = raw[i];
                for (std::size_t i = step; i < n; ++i)
                    out[i] = uint8_t(raw[i] + (out[i - step] >> 1));
            } else {
                for (std::size_t i = 0; i < step; ++i) out[i] = uint8_t(raw[i] + (prev[i] >> 1));
                for (std::size_t i = step; i < n; ++i)
                    out[i] = uint8_t(raw[i] + ((unsigned(out[i - step]) + prev[i]) >> 1));
            }
            return true;
        case 4:
            if (!prev) {  // above and above-left are 0: the left byte
                for (std::size_t i = 0; i < step; ++i) out[i] = raw[i];
                for (std::size_t i = step; i < n; ++i) out[i] = uint8_t(raw[i] + out[i - step]);
            } else {
                for (std::size_t i = 0; i < step; ++i) out[i] = uint8_t(raw[i] + prev[i]);
                for (std::size_t i = step; i < n; ++i)
                    out[i] = uint8_t(raw[i] + paeth(out[i - step], prev[i], prev[i - step]));
            }
            return true;
        default:
            return false;
    }
}

// One undone row of samples to RGBA, from the last pixel to the first: the RGBA row may
// start before the samples' own end (see scanlinesToRgba).
bool expandRow(const PngLayout& l, const uint8_t* row, uint8_t* out) {
    const int w = l.width;
    switch (l.colourType) {
        case 2:
            for (int x = w - 1; x >= 0; --x) {
                uint8_t r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
                uint8_t a = l.keyed && r == l.key[0] && g == l.key[1] && b == l.key[2] ? 0 : 255;
                out[4 * x] = r;
                out[4 * x + 1] = g;
                out[4 * x + 2] = b;
                out[4 * x + 3] = a;
            }
            return true;
        case 0:
        case 4: {  // grey, with or without alpha
            const int step = l.colourType == 4 ? 2 : 1;
            for (int x = w - 1; x >= 0; --x) {
                uint8_t v = row[step * x];
                uint8_t a = step == 2 ? row[2 * x + 1] : l.keyed && v == l.key[0] ? 0 : 255;
                out[4 * x] = v;
                out[4 * x + 1] = v;
                out[4 * x + 2] = v;
                out[4 * x + 3] = a;
            }
            return true;
        }
        default: {  // a palette
            const int depth = l.depth;
            const unsigned mask = (1u << depth) - 1;
            for (int x = w - 1; x >= 0; --x) {
                std::size_t bit = std::size_t(x) * std::size_t(depth);
                unsigned index = (row[bit >> 3] >> (8 - depth - int(bit & 7))) & mask;
                if (int(index) >= l.paletteSize) return false;
                std::memcpy(out + 4 * x, l.palette[index], 4);
            }
            return true;
        }
    }
}

}  // namespace

std::size_t PngLayout::bufferBytes() const {
    return std::max(inflatedBytes(), std::size_t(width) * std::size_t(height) * 4);
}

bool readPngLayout(const uint8_t* data, std::size_t size, PngLayout& layout) {
    layout = PngLayout{};
    if (!data || size < 33 || std::memcmp(data, kSignature, 8) != 0) return false;
    if (be32(data + 8) != 13 || be32(data + 12) != tag("IHDR")) return false;
    const uint8_t* ihdr = data + 16;
    uint32_t width = be32(ihdr), height = be32(ihdr + 4);
    int depth = ihdr[8], colourType = ihdr[9];
    if (width == 0 || height == 0 || width > uint32_t(PngDecoder::kMaxSide) ||
        height > uint32_t(PngDecoder::kMaxSide) ||
        (long long)width * (long long)height > PngDecoder::kMaxPixels)
        return false;
    if (!takenFormat(colourType, depth) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0)
        return false;
    layout.width = int(width);
    layout.height = int(height);
    layout.colourType = colourType;
    layout.depth = depth;
    const int channels = channelsOf(colourType);
    layout.rowBytes = (std::size_t(width) * std::size_t(channels * depth) + 7) / 8;
    layout.filterStep = std::max(1, channels * depth / 8);

    enum { Before, Inside, After } idat = Before;
    bool palette = false, transparency = false;
    std::size_t at = 33;
    for (;;) {
        if (size - at < 12) return false;  // cut before its IEND chunk
        const std::size_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        if (length > kLongestChunk || length > size - at - 12) return false;
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]))
            return false;
        const uint32_t name = be32(type);
        const uint8_t* body = data + at + 8;
        at += 12 + length;
        if (name == tag("IDAT")) {
            if (idat == After || (colourType == 3 && !palette)) return false;
            idat = Inside;
            if (length > 0) layout.idat.push_back({body, length});
            continue;
        }
        if (idat == Inside) idat = After;
        if (name == tag("IEND")) return idat == After && length == 0 && !layout.idat.empty();
        if (name == tag("PLTE")) {
            if (palette || transparency || idat != Before || colourType == 0 || colourType == 4)
                return false;
            if (length == 0 || length % 3 != 0 || length > 768) return false;
            const std::size_t entries = length / 3;
            if (colourType == 3 && entries > (std::size_t(1) << depth)) return false;
            palette = true;
            if (colourType != 3) continue;  // a suggestion for RGB pictures: unused
            layout.paletteSize = int(entries);
            for (std::size_t i = 0; i < entries; ++i) {
                std::memcpy(layout.palette[i], body + 3 * i, 3);
                layout.palette[i][3] = 255;
            }
            continue;
        }
        if (name == tag("tRNS")) {
            if (transparency || idat != Before) return false;
            transparency = true;
            if (colourType == 3) {
                if (!palette || length == 0 || length > std::size_t(layout.paletteSize))
                    return false;
                for (std::size_t i = 0; i < length; ++i) layout.palette[i][3] = body[i];
            } else if (colourType == 0 || colourType == 2) {
                const std::size_t samples = colourType == 0 ? 1 : 3;
                if (length != 2 * samples) return false;
                for (std::size_t i = 0; i < samples; ++i) {
                    uint32_t v = be16(body + 2 * i);
                    if (v > 255) return false;
                    layout.key[i] = uint8_t(v);
                }
                layout.keyed = true;
            } else {
                return false;  // beside an alpha channel
            }
            continue;
        }
        // Another IHDR or any critical chunk this reader does not know: libpng's to judge.
        if (!(type[0] & 0x20)) return false;
        // Ancillary chunks (text, gamma, colour space, ...) change nothing in the pixels.
    }
}

bool scanlinesToRgba(const PngLayout& l, std::vector<uint8_t>& buffer) {
    const std::size_t rowBytes = l.rowBytes, stride = rowBytes + 1;
    const std::size_t step = std::size_t(l.filterStep);
    const std::size_t h = std::size_t(l.height), outStride = std::size_t(l.width) * 4;
    if (l.width <= 0 || l.height <= 0 || buffer.size() < l.bufferBytes()) return false;
    uint8_t* b = buffer.data();
    if (l.colourType == 6) {
        // RGBA rows are the picture's rows: each is undone into its final place, one byte
        // lower per row than where it was inflated.
        const uint8_t* prev = nullptr;
        for (std::size_t y = 0; y < h; ++y) {
            uint8_t* out = b + y * rowBytes;
            if (!unfilterRow(b[y * stride], b + y * stride + 1, out, prev, rowBytes, step))
                return false;
            prev = out;
        }
    } else {
        // Undone where they lie, then widened to RGBA from the last row up: row y's RGBA
        // (at y * width * 4) never reaches the samples of the rows above it, nor, right to
        // left, those of its own pixels still to come.
        const uint8_t* prev = nullptr;
        for (std::size_t y = 0; y < h; ++y) {
            uint8_t* row = b + y * stride + 1;
            if (!unfilterRow(row[-1], row, row, prev, rowBytes, step)) return false;
            prev = row;
        }
        for (std::size_t y = h; y-- > 0;)
            if (!expandRow(l, b + y * stride + 1, b + y * outStride)) return false;
    }
    buffer.resize(outStride * h);
    return true;
}

}  // namespace engine
