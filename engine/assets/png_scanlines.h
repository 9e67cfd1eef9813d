#pragma once
// The plain PNG pictures of the installed pack read without libpng: the chunk walk, the
// scanline filters and the expansion to 8-bit RGBA. The desktop decoder inflates the image
// data with a whole-buffer inflater between the two steps (png_pixels_libpng.cpp).
//
// Only files whose every chunk is one this reader fully understands are taken: 8-bit grey,
// grey and alpha, RGB and RGBA, and palettes of 1, 2, 4 or 8 bits, not interlaced, with the
// usual PLTE and tRNS chunks, consecutive IDAT chunks and an IEND chunk. Anything else (16-bit
// samples, grey below 8 bits, interlacing, an unknown critical chunk, a chunk out of place,
// a tRNS or PLTE libpng would warn about or truncate, a chunk libpng finds too large, a file
// cut short) is left to libpng, so the pixels are libpng's in every case.
//
//   PngLayout layout;
//   if (readPngLayout(data, size, layout)) {
//       std::vector<uint8_t> pixels(layout.bufferBytes());
//       ... inflate layout.idat into pixels.data(), layout.inflatedBytes() bytes ...
//       if (scanlinesToRgba(layout, pixels)) ...   // pixels: width * height * 4 bytes of RGBA
//   }

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// What the chunks of a plain PNG file say.
struct PngLayout {
    int width = 0, height = 0;
    int colourType = 0;        // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth = 0;             // bits per sample (per index for palettes)
    std::size_t rowBytes = 0;  // one filtered row without its filter byte
    int filterStep = 1;        // bytes between a byte and the one its filters take as left
    struct Piece {
        const uint8_t* data;
        std::size_t size;
    };
    std::vector<Piece> idat;       // the zlib stream, in pieces, in order
    uint8_t palette[256][4] = {};  // RGBA, transparency applied; 255 alpha past the tRNS entries
    int paletteSize = 0;
    bool keyed = false;   // grey or RGB with a tRNS colour: that colour is transparent
    uint8_t key[3] = {};  // the colour (grey in key[0])

    /// Bytes of the inflated image data: each row with its filter byte.
    std::size_t inflatedBytes() const { return (rowBytes + 1) * std::size_t(height); }
    /// Bytes the buffer given to scanlinesToRgba must hold: the inflated data or the RGBA
    /// picture, whichever is larger.
    std::size_t bufferBytes() const;
};

/// Reads the chunks of a PNG file. True when it is a file the reader takes (see above); false
/// when it should go to libpng.
bool readPngLayout(const uint8_t* data, std::size_t size, PngLayout& layout);

/// `buffer` holds the inflated image data at its start and bufferBytes() in all; the filters
/// are undone and the samples turned into RGBA in place, and the buffer shrunk to the
/// picture's width * height * 4 bytes. False (the buffer's contents undefined) on a filter
/// type PNG does not define or a palette index past the palette.
bool scanlinesToRgba(const PngLayout& layout, std::vector<uint8_t>& buffer);

}  // namespace engine
