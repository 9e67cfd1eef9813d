#pragma once
// Writes small PNG files for the asset tests with libpng, in any colour type, bit depth and
// interlacing, so the decoder is tested on files it did not make itself.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

struct PngShape {
    int width = 1;
    int height = 1;
    int colourType = 6;  // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;          // packed rows as PNG stores them, top to bottom
    std::vector<uint8_t> palette;       // RGB triples (colour type 3)
    std::vector<uint8_t> paletteAlpha;  // tRNS entries (colour type 3)
    std::vector<uint16_t> transparent;  // tRNS colour of grey (one value) or RGB (three)
    int filters = 0;                    // PNG_FILTER_* mask libpng picks from (0: its default)
    int idatBytes = 0;                  // most bytes an IDAT chunk holds (0: libpng's default)
    int windowBits = 0;                 // the zlib window, 8 to 15 (0: libpng's choice)
    bool indexPastPalette = false;      // let a palette index point past the palette
};

/// The PNG file for `shape` (empty, with a test failure, when libpng refuses it).
std::string writePng(const PngShape& shape);

/// An RGBA 8-bit PNG of `width` x `height` from `rgba` (rows top to bottom).
std::string writeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba);

/// A width x height RGBA picture whose pixels differ from each other.
std::vector<uint8_t> patternRgba(int width, int height);

/// The IHDR chunk and signature for the given raw fields, with a correct CRC.
std::string pngHeader(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                      uint8_t compression = 0, uint8_t filter = 0, uint8_t interlace = 0);

/// One chunk: length, `type`, `data` and the CRC.
std::string pngChunk(const std::string& type, const std::string& data);

/// `png` with one more chunk of `type` and `data` (correct length and CRC) right after its
/// IHDR chunk.
std::string withChunkAfterHeader(const std::string& png, const std::string& type,
                                 const std::string& data);

}  // namespace engine::test
