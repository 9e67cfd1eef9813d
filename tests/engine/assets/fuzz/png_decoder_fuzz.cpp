// libFuzzer target of the PNG reader: any bytes, as a header and as a whole file, must give a
// picture or an error, never a crash or a read out of bounds. Built with clang:
//   cmake -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   cmake --build build/fuzz --target png_decoder_fuzz &&
//   build/fuzz/tests/engine/assets/png_decoder_fuzz

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::PngDecoder png;
    engine::ImageInfo info;
    engine::DecodedImage image;
    std::string error;
    bool header = png.readInfo(data, size, info, error);
    bool decoded = png.decode(data, size, image, error);
    if (decoded && (!header || image.width != info.width || image.height != info.height ||
                    image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4))
        __builtin_trap();  // a decoded picture must agree with its header
    return 0;
}
