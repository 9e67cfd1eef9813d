/*
 * Turns PNG bytes in memory into 8-bit RGBA. readInfo checks the first 33 bytes by hand and fills
 * in the size; decode runs it first, so libpng starts only on a header that has passed. A
 * heap-held DecodeState then carries the input, the read position and the output through libpng's
 * callbacks. A libpng error stores its message there and jumps back into decodeWithLibpng, which
 * frees libpng's structures and reports failure.
 */
#include "engine/assets/png_decoder.h"

#include <png.h>

#include <array>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not fit a
// signed int. Bytes 0, 0, 1, 0 give 256.
uint32_t readBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320).
uint32_t crc32(const uint8_t* data, std::size_t size) {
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
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

}  // namespace

bool PngDecoder::readInfo(const uint8_t* data, std::size_t size, ImageInfo& info,
                          std::string& error) const {
    info = {};
    if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        error = "not a PNG file (no PNG signature)";
        return false;
    }
    if (size < kHeaderSize) {
        error = "PNG file ends inside its header (" + std::to_string(size) + " bytes)";
        return false;
    }
    const uint8_t* chunk = data + 8;
    if (readBigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        error = "PNG file does not start with a 13-byte IHDR chunk";
        return false;
    }
    // The CRC covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from offset
    // 4, with the stored value after them at offset 21.
    if (crc32(chunk + 4, 17) != readBigEndian32(chunk + 21)) {
        error = "PNG header is damaged (IHDR CRC mismatch)";
        return false;
    }
    const uint8_t* ihdr = chunk + 8;
    uint32_t width = readBigEndian32(ihdr);
    uint32_t height = readBigEndian32(ihdr + 4);
    int depth = ihdr[8], colourType = ihdr[9];
    if (width == 0 || height == 0) {
        error = "PNG picture has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // Sides are compared unsigned, before the narrowing to int, and the product is taken in 64
    // bits. 4096x4096 is exactly the pixel limit and passes; 8192x8192 keeps to the side limit but
    // has four times too many pixels.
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
    info.width = int(width);
    info.height = int(height);
    return true;
}

namespace {

// What one libpng decode works on. It lives on the heap and is reached only through a pointer,
// so that libpng's error jump back into decodeWithLibpng leaves nothing half-built on its stack.
struct DecodeState {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    std::string error;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* s = static_cast<DecodeState*>(png_get_io_ptr(png));
    // position never exceeds size, so the subtraction cannot wrap. png_error does not return, so
    // the copy runs only when enough bytes remain.
    if (count > s->size - s->position) png_error(png, "the file ends early");
    std::memcpy(out, s->data + s->position, count);
    s->position += count;
}

// libpng must not get control back from its error handler. The message is copied into the state
// first, because the jump abandons the frames that may hold it.
void onPngError(png_structp png, png_const_charp message) {
    auto* s = static_cast<DecodeState*>(png_get_error_ptr(png));
    s->error = message ? message : "unknown libpng error";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}  // damaged ancillary chunks are skipped

// Decodes s->data into s->rgba as 8-bit RGBA without gamma changes: samples keep the values
// the picture was drawn with. Returns false with s->error set.
bool decodeWithLibpng(DecodeState* s) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, onPngError, onPngWarning);
    if (!png) {
        s->error = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        s->error = "libpng could not start";
        return false;
    }
    // The first pass returns 0 and goes on; a later error comes back here with 1. png and info are
    // not changed in between, so both still hold their values for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, s, readFromMemory);
    png_set_user_limits(png, PngDecoder::kMaxSide, PngDecoder::kMaxSide);
    png_set_chunk_malloc_max(png, 8u << 20);  // bounds text and profile chunks too
    png_read_info(png, info);
    // The buffer below is sized from readInfo's figures, so libpng has to agree with them before
    // it writes a row.
    if (int(png_get_image_width(png, info)) != s->width || int(png_get_image_height(png, info)) != s->height)
        png_error(png, "header sizes disagree");
    int colourType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // These steps bring each colour type to four 8-bit channels. A 4-bit grey picture without tRNS
    // is widened to 8 bits, copied to three channels and given alpha 255; 16-bit RGB with tRNS is
    // scaled to 8 bits and takes its alpha from tRNS.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    std::size_t rowBytes = std::size_t(s->width) * 4;
    // A longer row would overrun the spacing of the row pointers. A picture 100 pixels wide must
    // give 400 bytes.
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    s->rgba.resize(rowBytes * std::size_t(s->height));
    s->rows.resize(std::size_t(s->height));
    for (std::size_t y = 0; y < s->rows.size(); ++y) s->rows[y] = s->rgba.data() + y * rowBytes;
    png_read_image(png, s->rows.data());
    png_read_end(png, nullptr);  // a file cut before its end chunk counts as damaged
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool PngDecoder::decode(const uint8_t* data, std::size_t size, DecodedImage& image,
                        std::string& error) const {
    image = {};
    ImageInfo info;
    if (!readInfo(data, size, info, error)) return false;
    auto state = std::make_unique<DecodeState>();
    state->data = data;
    state->size = size;
    state->width = info.width;
    state->height = info.height;
    if (!decodeWithLibpng(state.get())) {
        error = "PNG file is damaged: " + state->error;
        return false;
    }
    image.width = info.width;
    image.height = info.height;
    image.rgba = std::move(state->rgba);
    return true;
}

}  // namespace engine
