/*
 * Builds PNG bytes in memory in two ways. Whole pictures go through libpng, which hands its output
 * to a callback that appends to a string; single headers and chunks are put together by hand with
 * zlib's CRC, so their fields can hold values libpng would refuse. Failures in the libpng path
 * become test failures plus an empty string, so callers get no half-written file.
 */
#include "tests/engine/assets/support/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace engine::test {
namespace {

// libpng calls this for each piece of output; the io pointer is the `out` string that writePng
// registered, which therefore has to outlive the write.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), size);
}

// A string needs no flushing, but passing null instead would make libpng use its default flush,
// which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

void appendBigEndian32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

}  // namespace

std::string writePng(const PngShape& shape) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        ADD_FAILURE() << "libpng could not start a write";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // Declared before setjmp, so an error jump lands where the vector still exists and the return
    // destroys it normally.
    std::vector<png_bytep> rowPointers;
    // With no error handler given, libpng reports an error by jumping back here, where setjmp then
    // returns non-zero. Every libpng call below relies on this.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng refused the test picture";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colourType,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> colours;
        // The bound drops an incomplete last triple: 7 bytes give two colours, and the seventh is
        // ignored.
        for (std::size_t i = 0; i + 2 < shape.palette.size(); i += 3)
            colours.push_back({shape.palette[i], shape.palette[i + 1], shape.palette[i + 2]});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        if (!shape.paletteAlpha.empty())
            png_set_tRNS(png, info, const_cast<png_bytep>(shape.paletteAlpha.data()),
                         int(shape.paletteAlpha.size()), nullptr);
    }
    if (!shape.transparent.empty()) {
        png_color_16 key{};
        // One value is the grey key; three are also set as red, green and blue. libpng uses the
        // fields that suit the colour type.
        key.gray = shape.transparent[0];
        if (shape.transparent.size() == 3) {
            key.red = shape.transparent[0];
            key.green = shape.transparent[1];
            key.blue = shape.transparent[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (shape.filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, shape.filters);
    if (shape.idatBytes) png_set_compression_buffer_size(png, std::size_t(shape.idatBytes));
    if (shape.windowBits) png_set_compression_window_bits(png, shape.windowBits);
    if (shape.indexPastPalette) png_set_benign_errors(png, 1);  // libpng warns, and writes
    // Writes the chunks set up so far, so palette, transparency and compression settings have to
    // come before it.
    png_write_info(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    // libpng reads `rowBytes` from every row pointer without knowing the vector's size, so a wrong
    // size must stop here. A 12 x 7 RGBA picture needs 48 * 7 = 336 bytes. Interlaced shapes also
    // give full rows, since png_write_image makes the passes itself.
    if (shape.rows.size() != rowBytes * std::size_t(shape.height)) {
        ADD_FAILURE() << "test picture rows hold " << shape.rows.size() << " bytes, want "
                      << rowBytes * shape.height;
        png_destroy_write_struct(&png, &info);
        return {};
    }
    for (int y = 0; y < shape.height; ++y)
        rowPointers.push_back(const_cast<png_bytep>(shape.rows.data() + rowBytes * std::size_t(y)));
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Relies on the defaults of PngShape, RGBA with 8 bits; `rgba` must hold width * height * 4 bytes
// or writePng fails the test.
std::string writeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
    PngShape shape;
    shape.width = width;
    shape.height = height;
    shape.rows = rgba;
    return writePng(shape);
}

// 37 and 53 are odd, so red repeats only after 256 columns and green after 256 rows. Alpha stays
// within 56 to 255. Pixel (1, 0) is 48, 7, 19, 250.
std::vector<uint8_t> patternRgba(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 37 + 11), uint8_t(y * 53 + 7),
                                     uint8_t((x + y) * 19), uint8_t(255 - (x * 5 + y * 3) % 200)});
    return rgba;
}

std::string pngHeader(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                      uint8_t compression, uint8_t filter, uint8_t interlace) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // The length counts the 13 data bytes alone, while the CRC below also covers the type, which
    // is why `chunk` starts with "IHDR".
    appendBigEndian32(out, 13);
    std::string chunk = "IHDR";
    appendBigEndian32(chunk, width);
    appendBigEndian32(chunk, height);
    chunk += {char(bitDepth), char(colourType), char(compression), char(filter), char(interlace)};
    out += chunk;
    appendBigEndian32(out, uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                            uInt(chunk.size()))));
    return out;
}

// Empty `data` still gives 12 bytes: a zero length, the type and the CRC. `type` goes in unchecked
// and must be four characters to form a valid chunk.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    appendBigEndian32(chunk, uint32_t(data.size()));
    std::string body = type + data;
    chunk += body;
    appendBigEndian32(chunk, uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              uInt(body.size()))));
    return chunk;
}

std::string withChunkAfterHeader(const std::string& png, const std::string& type,
                                 const std::string& data) {
    // 33 bytes in all. A shorter `png` makes substr throw, so the input needs at least its
    // signature and full IHDR.
    const std::size_t afterHeader =
        8 + 4 + 4 + 13 + 4;  // signature, then IHDR's length, type, data, CRC
    return png.substr(0, afterHeader) + pngChunk(type, data) + png.substr(afterHeader);
}

}  // namespace engine::test
