/*
 * Builds PNG bytes in memory with libpng, gathering the encoder's output in a string. One function
 * encodes real pixels; the other takes such a picture at 16 by 16 and rewrites its header, so the
 * claimed size no longer matches the pixel data behind it.
 */
#include "tests/game/support/test_pictures.h"

#include <png.h>

#include <string_view>
#include <vector>

#include "engine/services/settings_format.h"

namespace game::test {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::string pngOfSize(int width, int height, bool flat) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a size it refuses, such as a width of 0,
    // gives an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, std::uint32_t(width), std::uint32_t(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, flat ? 9 : 1);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            png_byte* p = row.data() + std::size_t(x) * 4;
            p[0] = flat ? 200 : png_byte(x * 255 / width);
            p[1] = flat ? 120 : png_byte(y * 255 / height);
            p[2] = 90;
            p[3] = 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string bombPng(std::uint32_t width, std::uint32_t height) {
    std::string png = pngOfSize(16, 16);
    // The width sits after the 8-byte signature, 4-byte chunk length and 4-byte type, at 16, and
    // the height at 20, both highest byte first.
    for (int k = 0; k < 4; ++k) {
        png[16 + k] = char(width >> (24 - 8 * k));
        png[20 + k] = char(height >> (24 - 8 * k));
    }
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, so it must be
    // computed after the sizes are written.
    std::uint32_t crc = engine::detail::crc32(std::string_view(png).substr(12, 17));
    for (int k = 0; k < 4; ++k) png[29 + k] = char(crc >> (24 - 8 * k));
    return png;
}

}  // namespace game::test
