// libFuzzer target of the PNG reader: any bytes, as a header and as a whole file, must give a
// picture or an error, never a crash or a read out of bounds; the pack's whole-buffer path
// (png_scanlines.h) must give libpng's pixels wherever both decode. Built with clang:
//   cmake -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   cmake --build build/fuzz --target png_decoder_fuzz &&
//   build/fuzz/tests/engine/assets/png_decoder_fuzz

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/png_decoder.h"
#include "engine/assets/png_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::PngDecoder png;
    engine::ImageInfo info;
    engine::DecodedImage image;
    std::string error;
    bool header = png.readInfo(data, size, info, error);
    bool decoded = png.decode(data, size, image, error);
    const std::size_t bytes = std::size_t(info.width) * std::size_t(info.height) * 4;
    if (decoded && (!header || image.width != info.width || image.height != info.height ||
                    image.rgba.size() != bytes))
        __builtin_trap();  // a decoded picture must agree with its header
    if (!header) return 0;
    std::vector<uint8_t> plain, libpng;
    bool fast = engine::decodePlainPngPixels(data, size, info, plain);
    if (fast && plain.size() != bytes) __builtin_trap();
    bool trusted = engine::decodePngPixelsWithLibpng(data, size, info, libpng, error,
                                                     engine::PngChecks::SkipChecksums);
    // (Against libpng with the same checks skipped: with them, a damaged tRNS chunk, say, is
    // dropped and the picture decodes without its transparency.)
    if (fast && trusted && plain != libpng) __builtin_trap();  // the two decoders disagree
    return 0;
}
