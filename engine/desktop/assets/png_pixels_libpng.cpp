#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <memory>

#include "engine/assets/png_decoder.h"
#include "engine/assets/png_pixels.h"
#include "engine/assets/png_scanlines.h"

namespace engine {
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
    PngChecks checks = PngChecks::Verify;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* s = static_cast<DecodeState*>(png_get_io_ptr(png));
    if (count > s->size - s->position) png_error(png, "the file ends early");
    std::memcpy(out, s->data + s->position, count);
    s->position += count;
}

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
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, s, readFromMemory);
    if (s->checks == PngChecks::SkipChecksums) {
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        // A 32 KiB window whatever the zlib header says, as the whole-buffer inflater has.
        png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    }
    png_set_user_limits(png, PngDecoder::kMaxSide, PngDecoder::kMaxSide);
    png_set_chunk_malloc_max(png, 8u << 20);  // bounds text and profile chunks too
    png_read_info(png, info);
    if (int(png_get_image_width(png, info)) != s->width ||
        int(png_get_image_height(png, info)) != s->height)
        png_error(png, "header sizes disagree");
    int colourType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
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
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    s->rgba.resize(rowBytes * std::size_t(s->height));
    s->rows.resize(std::size_t(s->height));
    for (std::size_t y = 0; y < s->rows.size(); ++y) s->rows[y] = s->rgba.data() + y * rowBytes;
    png_read_image(png, s->rows.data());
    png_read_end(png, nullptr);  // a file cut before its end chunk counts as damaged
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

// The image data of a plain picture of the pack inflated whole by libdeflate (without the
// zlib stream's Adler-32, as the trusted libpng path), its filters undone and its samples
// widened to RGBA in the one buffer that becomes the picture. False, with nothing decided,
// for a file this path leaves to libpng: not one readPngLayout takes, a zlib header libpng
// would refuse, a stream that does not inflate to exactly the rows, a bad filter or index.
bool decodePlainPngPixels(const uint8_t* data, std::size_t size, const ImageInfo& info,
                          std::vector<uint8_t>& rgba) {
    PngLayout layout;
    if (!readPngLayout(data, size, layout)) return false;
    if (layout.width != info.width || layout.height != info.height) return false;
    // The zlib stream, in one piece (as the pack's files have it) or joined.
    thread_local std::vector<uint8_t> joined;
    const uint8_t* stream = layout.idat[0].data;
    std::size_t streamSize = layout.idat[0].size;
    if (layout.idat.size() > 1) {
        joined.clear();
        for (const PngLayout::Piece& p : layout.idat)
            joined.insert(joined.end(), p.data, p.data + p.size);
        stream = joined.data();
        streamSize = joined.size();
    }
    // Deflate, a window of at most 32 KiB, no preset dictionary, a valid check of the header.
    if (streamSize < 3 || (stream[0] & 0x0F) != 8 || (stream[0] >> 4) > 7 || (stream[1] & 0x20) ||
        (unsigned(stream[0]) << 8 | stream[1]) % 31 != 0)
        return false;
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) return false;
    std::vector<uint8_t> buffer(layout.bufferBytes());
    std::size_t used = 0;  // the stream may end before its pieces do (the Adler-32, extra bytes)
    libdeflate_result inflated =
        libdeflate_deflate_decompress_ex(inflater.get(), stream + 2, streamSize - 2, buffer.data(),
                                         layout.inflatedBytes(), &used, nullptr);
    if (joined.capacity() > (1u << 20)) std::vector<uint8_t>().swap(joined);  // not kept
    if (inflated != LIBDEFLATE_SUCCESS || !scanlinesToRgba(layout, buffer)) return false;
    rgba = std::move(buffer);
    return true;
}

bool decodePngPixels(const uint8_t* data, std::size_t size, const ImageInfo& info,
                     std::vector<uint8_t>& rgba, std::string& error, PngChecks checks) {
    if (checks == PngChecks::SkipChecksums && decodePlainPngPixels(data, size, info, rgba))
        return true;
    return decodePngPixelsWithLibpng(data, size, info, rgba, error, checks);
}

bool decodePngPixelsWithLibpng(const uint8_t* data, std::size_t size, const ImageInfo& info,
                               std::vector<uint8_t>& rgba, std::string& error, PngChecks checks) {
    auto state = std::make_unique<DecodeState>();
    state->checks = checks;
    state->data = data;
    state->size = size;
    state->width = info.width;
    state->height = info.height;
    if (!decodeWithLibpng(state.get())) {
        error = state->error;
        return false;
    }
    rgba = std::move(state->rgba);
    return true;
}

}  // namespace engine
