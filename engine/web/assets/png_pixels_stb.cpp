// PNG pixels in the browser build: stb_image (libstb-dev), which compiles to WebAssembly where
// libpng is not available. Like the libpng decoder it applies no gamma and scales 16-bit
// samples to 8 bits; a file cut before its end chunk is refused as damaged (stb_image alone
// would decode what it has).

#include <cstring>

#include "engine/assets/png_decoder.h"
#include "engine/assets/png_pixels.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

uint32_t readBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Walks the chunks after the signature; true when they are whole and end with IEND.
bool endsWithIend(const uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    while (at + 12 <= size) {
        uint32_t length = readBigEndian32(data + at);
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + std::size_t(length);
    }
    return false;
}

}  // namespace

// stb_image verifies no checksums, so both kinds of checks decode alike here.
bool decodePngPixels(const uint8_t* data, std::size_t size, const ImageInfo& info,
                     std::vector<uint8_t>& rgba, std::string& error, PngChecks) {
    if (!endsWithIend(data, size)) {
        error = "the file ends early";
        return false;
    }
    if (size > std::size_t(0x7fffffff)) {
        error = "the file is too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = why ? why : "stb_image could not decode it";
        return false;
    }
    if (width != info.width || height != info.height) {
        stbi_image_free(pixels);
        error = "header sizes disagree";
        return false;
    }
    rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
