// The whole-buffer path of the pack's pictures (png_scanlines.h, libdeflate) against libpng:
// the formats it takes give libpng's pixels byte for byte, and every file it leaves (other
// formats, odd chunk orders, damage) is decided by libpng as before.

#include "engine/assets/png_scanlines.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/png_decoder.h"
#include "engine/assets/png_pixels.h"
#include "tests/engine/assets/support/png_writer.h"

namespace engine::test {
namespace {

const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// What each decoder makes of a file.
struct Outcome {
    bool fast = false;  // the whole-buffer path took it
    std::vector<uint8_t> fastPixels;
    bool libpng = false;  // libpng, without checksums
    std::vector<uint8_t> libpngPixels;
    bool trusted = false;  // PngDecoder::decodeTrusted, as the pack is decoded
    std::vector<uint8_t> trustedPixels;
};

// Runs three decodings of the same bytes and keeps their verdicts side by side. The caller decides
// which should agree.
Outcome decodeBothWays(const std::string& file) {
    Outcome o;
    ImageInfo info;
    std::string error;
    // Without a valid header there is nothing to pass to the pixel decoders, so the outcome stays
    // all false and empty, which the tests read as agreement to refuse.
    if (!PngDecoder().readInfo(bytesOf(file), file.size(), info, error)) return o;
    o.fast = decodePlainPngPixels(bytesOf(file), file.size(), info, o.fastPixels);
    // Checksums are skipped here as they are in the trusted path, so a verdict can differ for
    // other reasons only.
    o.libpng = decodePngPixelsWithLibpng(bytesOf(file), file.size(), info, o.libpngPixels, error,
                                         PngChecks::SkipChecksums);
    DecodedImage image;
    o.trusted = PngDecoder().decodeTrusted(bytesOf(file), file.size(), image, error);
    // Copied even after a refusal: the damage test compares these pixels with libpng's either way,
    // so both have to be empty then.
    o.trustedPixels = image.rgba;
    return o;
}

// Bytes that look like a picture's: runs, gradients and noise, so that libpng's writer picks
// every filter somewhere.
std::vector<uint8_t> sampleBytes(std::size_t n, unsigned seed) {
    // The kind of data changes every 97 bytes: 0 to 96 are a ramp, 97 to 193 one constant, 194 to
    // 290 noise, then the ramp returns. A 37-pixel RGBA row has 148 bytes, so the pattern falls
    // differently on neighbouring rows.
    std::vector<uint8_t> out(n);
    // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each platform
    // with 32-bit unsigned.
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // Taken from the upper half, because the low bits of such a generator repeat after short
        // periods.
        uint8_t noise = uint8_t(state >> 16);
        switch ((i / 97) % 3) {
            case 0:
                out[i] = uint8_t(i * 3);
                break;
            case 1:
                out[i] = uint8_t(seed * 17);
                break;
            default:
                out[i] = noise;
        }
    }
    return out;
}

// The table below fills this by position, so a new field belongs at the end; inserted earlier, it
// would shift the values after it.
struct Shape {
    const char* name;
    int colourType, depth;
    bool taken;  // the whole-buffer path decodes it
    int width = 37, height = 23;
    bool interlaced = false;
    int paletteSize = 0;   // colour type 3: entries; indices stay below unless `overIndex`
    // For a colour key writeShape takes one byte per channel from the first pixel, which suits
    // 8-bit samples and makes at least that pixel match the key.
    int transparency = 0;  // tRNS entries of a palette, or 1 for a grey/RGB colour key
    // A mask of libpng's PNG_FILTER_ values. PNG_FILTER_NONE is itself not zero, so 0 here is
    // different from asking for unfiltered rows.
    int filters = 0;
    int idatBytes = 0;
    // The base-2 logarithm of the zlib window: 9 gives 512 bytes.
    int windowBits = 0;
    bool overIndex = false;  // one palette index past the palette
};

std::string writeShape(const Shape& s, unsigned seed) {
    PngShape png;
    png.width = s.width;
    png.height = s.height;
    png.colourType = s.colourType;
    png.bitDepth = s.depth;
    png.interlaced = s.interlaced;
    png.filters = s.filters;
    png.idatBytes = s.idatBytes;
    png.windowBits = s.windowBits;
    png.indexPastPalette = s.overIndex;
    const int channels = s.colourType == 2 ? 3 : s.colourType == 4 ? 2 : s.colourType == 6 ? 4 : 1;
    // Rounded up to whole bytes: 37 samples of 1 bit need (37 + 7) / 8 = 5 bytes.
    const std::size_t rowBytes = (std::size_t(s.width) * channels * s.depth + 7) / 8;
    png.rows = sampleBytes(rowBytes * std::size_t(s.height), seed);
    if (s.colourType == 3) {
        // Another seed than the rows, so the colours are not a copy of the pixel bytes.
        png.palette = sampleBytes(std::size_t(s.paletteSize) * 3, seed + 1);
        // The factor 41 is odd, so the alphas do not repeat within a palette and an entry matched
        // with the wrong alpha shows up.
        for (int i = 0; i < s.transparency; ++i) png.paletteAlpha.push_back(uint8_t(i * 41 + 3));
        // Indices within the palette (the writer's rows are packed samples of `depth` bits).
        const int perByte = 8 / s.depth;
        for (std::size_t y = 0; y < std::size_t(s.height); ++y) {
            for (int x = 0; x < s.width; ++x) {
                int index = (x * 7 + int(y) * 3) % s.paletteSize;
                // With 4 bits this is 15, while the table's palette of 9 ends at index 8. A single
                // pixel is enough to make the whole-buffer path give up the file.
                if (s.overIndex && x == 5 && y == 4) index = (1 << s.depth) - 1;
                uint8_t& byte = png.rows[y * rowBytes + std::size_t(x / perByte)];
                // The leftmost pixel sits in the highest bits: with 4 bits the shift is 4 for an
                // even x and 0 for an odd one.
                int shift = 8 - s.depth * (x % perByte + 1);
                // Replaces the sample's own bits and keeps the rest of the byte, so neighbours
                // already written survive and the padding at the row's end keeps its sample bits.
                byte = uint8_t((byte & ~(((1 << s.depth) - 1) << shift)) | (index << shift));
            }
        }
    } else if (s.transparency) {
        // The key is a colour the picture holds: the first pixel's.
        for (int i = 0; i < (s.colourType == 2 ? 3 : 1); ++i)
            png.transparent.push_back(png.rows[i]);
    }
    return writePng(png);
}

TEST(PngScanlines, TheFormatsItTakesGiveLibpngsPixelsAndTheRestGoToLibpng) {
    // The shapes marked as taken have 8-bit channels or palette indices of 1 to 8 bits, and are
    // not interlaced. Those left to libpng have 16-bit channels, grey below 8 bits, interlacing or
    // an index outside the palette.
    const Shape shapes[] = {
        {"rgba8", 6, 8, true},
        {"rgba8, no filter", 6, 8, true, 37, 23, false, 0, 0, PNG_FILTER_NONE},
        {"rgba8, sub", 6, 8, true, 37, 23, false, 0, 0, PNG_FILTER_SUB},
        {"rgba8, up", 6, 8, true, 37, 23, false, 0, 0, PNG_FILTER_UP},
        {"rgba8, average", 6, 8, true, 37, 23, false, 0, 0, PNG_FILTER_AVG},
        {"rgba8, paeth", 6, 8, true, 37, 23, false, 0, 0, PNG_FILTER_PAETH},
        {"rgba8, many IDAT chunks", 6, 8, true, 37, 23, false, 0, 0, 0, 100},
        {"rgba8, a 512-byte window", 6, 8, true, 37, 23, false, 0, 0, 0, 0, 9},
        {"rgba8, one pixel", 6, 8, true, 1, 1},
        {"rgba8, one row", 6, 8, true, 300, 1, false, 0, 0, PNG_FILTER_PAETH},
        {"rgba8, one column", 6, 8, true, 1, 40, false, 0, 0, PNG_FILTER_AVG},
        {"rgb8", 2, 8, true},
        {"rgb8, paeth", 2, 8, true, 37, 23, false, 0, 0, PNG_FILTER_PAETH},
        {"rgb8 with a transparent colour", 2, 8, true, 37, 23, false, 0, 1},
        {"grey8", 0, 8, true},
        {"grey8 with a transparent grey", 0, 8, true, 37, 23, false, 0, 1},
        {"grey and alpha 8", 4, 8, true, 37, 23, false, 0, 0, PNG_FILTER_PAETH},
        {"palette 8 bits", 3, 8, true, 37, 23, false, 200},
        {"palette 8 bits, part transparent", 3, 8, true, 37, 23, false, 200, 60},
        {"palette 4 bits", 3, 4, true, 37, 23, false, 16, 16},
        {"palette 2 bits", 3, 2, true, 37, 23, false, 3, 2},
        {"palette 1 bit", 3, 1, true, 37, 23, false, 2, 1},
        {"palette, an index past its end", 3, 4, false, 37, 23, false, 9, 0, 0, 0, 0, true},
        {"rgba16", 6, 16, false},
        {"rgb16", 2, 16, false},
        {"grey16", 0, 16, false},
        {"grey and alpha 16", 4, 16, false},
        {"grey 4 bits", 0, 4, false},
        {"grey 1 bit", 0, 1, false},
        {"rgba8 interlaced", 6, 8, false, 37, 23, true},
        {"palette interlaced", 3, 8, false, 37, 23, true, 50},
    };
    unsigned seed = 1;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const std::string file = writeShape(s, seed++);
        ASSERT_FALSE(file.empty());
        Outcome o = decodeBothWays(file);
        // libpng has to decode each shape, including those the fast path leaves, or there would be
        // no pixels to compare with.
        ASSERT_TRUE(o.libpng);
        EXPECT_EQ(o.fast, s.taken);
        if (o.fast) {
            EXPECT_TRUE(o.fastPixels == o.libpngPixels);
        }
        ASSERT_TRUE(o.trusted);
        // Whichever decoder the trusted path ends up using, its pixels must be libpng's.
        EXPECT_TRUE(o.trustedPixels == o.libpngPixels);
        ASSERT_EQ(o.libpngPixels.size(), std::size_t(s.width) * std::size_t(s.height) * 4);
    }
}

// A file made by hand around raw scanlines (each row's filter byte first), so that the
// chunks and the stream can be anything.
struct HandMade {
    std::string beforeData, afterData, afterEnd;  // chunks around the IDAT run
    std::string zlibHeader;                       // replaces the stream's first two bytes
    int pieces = 1;                               // IDAT chunks the stream is cut into
    std::string between;                          // chunks between the first two pieces
    bool end = true;                              // an IEND chunk
};

constexpr int kW = 5, kH = 4;

// Makes rows of 1 + 5 * 4 = 21 bytes with the same filter type. The header written by handMade
// still announces kH rows, so another count gives a stream of the wrong length: 63 or 105 bytes
// where 84 are due.
std::string scanlines(uint8_t filter, int rows = kH) {
    std::string out;
    for (int y = 0; y < rows; ++y) {
        out.push_back(char(filter));
        // With a filter other than 0 these bytes are differences to be undone, not pixels, so the
        // tests compare decoders and not fixed colours.
        for (int i = 0; i < kW * 4; ++i) out.push_back(char(i * 13 + y * 7));
    }
    return out;
}

// This and the next three helpers change one aspect of the file and leave the rest at the
// defaults, so a case differs from the plain file in just the point it names.
HandMade around(std::string before, std::string after = "", std::string afterEnd = "") {
    HandMade h;
    h.beforeData = std::move(before);
    h.afterData = std::move(after);
    h.afterEnd = std::move(afterEnd);
    return h;
}

HandMade zlibHeader(std::string bytes) {
    HandMade h;
    h.zlibHeader = std::move(bytes);
    return h;
}

HandMade inPieces(int pieces, std::string between = "") {
    HandMade h;
    h.pieces = pieces;
    h.between = std::move(between);
    return h;
}

HandMade withoutEnd() {
    HandMade h;
    h.end = false;
    return h;
}

// Compresses the rows into one zlib stream, cuts it into IDAT chunks and sets the extra chunks
// around them. The chunks are built after any change to the stream, through the same pngChunk
// helper as the others.
std::string handMade(const std::string& raw, const HandMade& h = HandMade()) {
    // Used both ways: compress2 reads the room available from it and writes back the real length,
    // to which the stream is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::string stream(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    stream.resize(size);
    if (!h.zlibHeader.empty()) stream.replace(0, 2, h.zlibHeader);
    std::string file = pngHeader(kW, kH, 8, 6) + h.beforeData;
    // Rounded up, so no tail is left over: 50 bytes in 3 pieces are cut into 17, 17 and 16.
    const std::size_t piece = (stream.size() + std::size_t(h.pieces) - 1) / std::size_t(h.pieces);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        file += pngChunk("IDAT", stream.substr(at, piece));
        if (at == 0) file += h.between;
    }
    file += h.afterData;
    if (h.end) file += pngChunk("IEND", "");
    return file + h.afterEnd;
}

TEST(PngScanlines, OddChunksAndDamageAreLeftToLibpng) {
    // The length is passed because the text holds a zero byte, where the conversion from a plain
    // literal would stop: 7 + 1 + 9 = 17.
    const std::string text = pngChunk("tEXt", std::string("Comment\0hand made", 17));
    struct Case {
        const char* name;
        std::string file;
        bool taken;
    };
    // In chunk names a capital first letter means critical, so CRIT cannot be skipped and crIt
    // can. The zlib headers each break one rule: 78 BB is a multiple of 31 but has the dictionary
    // bit set, 78 DB leaves a remainder of 1, and 79 18 divides evenly but names method 9 instead
    // of 8.
    const Case cases[] = {
        {"plain", handMade(scanlines(0)), true},
        {"a comment before and after the data", handMade(scanlines(0), around(text, text)), true},
        {"bytes after IEND", handMade(scanlines(0), around("", "", "trailing")), true},
        {"the stream in three pieces", handMade(scanlines(1), inPieces(3)), true},
        {"a comment between two IDAT chunks", handMade(scanlines(2), inPieces(2, text)), false},
        {"filter type 5", handMade(scanlines(5)), false},
        {"one row short", handMade(scanlines(0, kH - 1)), false},
        {"one row too many", handMade(scanlines(0, kH + 1)), false},
        {"no IEND", handMade(scanlines(0), withoutEnd()), false},
        {"an unknown critical chunk", handMade(scanlines(0), around(pngChunk("CRIT", "x"))), false},
        {"an unknown ancillary chunk", handMade(scanlines(0), around(pngChunk("crIt", "x"))), true},
        {"a second IHDR", handMade(scanlines(0), around(pngHeader(kW, kH, 8, 6).substr(8))), false},
        {"a palette in an RGBA picture", handMade(scanlines(0), around(pngChunk("PLTE", "abcdef"))),
         true},
        {"a palette after the data", handMade(scanlines(0), around("", pngChunk("PLTE", "abcdef"))),
         false},
        {"tRNS beside an alpha channel", handMade(scanlines(0), around(pngChunk("tRNS", "ab"))),
         false},
        {"a preset dictionary", handMade(scanlines(0), zlibHeader("\x78\xbb")), false},
        {"a zlib header that fails its check", handMade(scanlines(0), zlibHeader("\x78\xdb")),
         false},
        {"a stored stream of another method", handMade(scanlines(0), zlibHeader("\x79\x18")),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = decodeBothWays(c.file);
        // False means that the fast path declined, not that the file is bad; whether it decodes is
        // then up to libpng.
        EXPECT_EQ(o.fast, c.taken);
        if (o.fast) {
            ASSERT_TRUE(o.libpng);
            EXPECT_TRUE(o.fastPixels == o.libpngPixels);
        }
        // Checked for refused files too: the trusted path may neither save a picture libpng
        // rejects nor lose one it accepts.
        EXPECT_EQ(o.trusted, o.libpng);
        EXPECT_TRUE(o.trustedPixels == o.libpngPixels);
    }
}

TEST(PngScanlines, EveryPictureOfThePackTakesTheWholeBufferPath) {
    int pictures = 0, taken = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(SALON_SOURCE_DIR) + "/resources")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Outcome o = decodeBothWays(file);
        ASSERT_TRUE(o.libpng) << entry.path();
        if (o.fast) {
            ++taken;
            EXPECT_TRUE(o.fastPixels == o.libpngPixels) << entry.path();
        } else {
            // Records the failure without ending the test, so one run names each picture that the
            // fast path leaves.
            ADD_FAILURE() << entry.path() << " is left to libpng";
        }
        ++pictures;
    }
    EXPECT_GT(pictures, 100);  // the pack was found
    EXPECT_EQ(taken, pictures);
}

TEST(PngScanlines, ALayoutNeverReadsPastItsFile) {
    // Every prefix of a file is refused (it ends before its IEND chunk), bounds kept: the
    // sanitizer builds catch a read past the copy.
    const std::string file = handMade(scanlines(4), inPieces(2));
    PngLayout layout;
    ASSERT_TRUE(readPngLayout(bytesOf(file), file.size(), layout));
    EXPECT_EQ(layout.idat.size(), 2u);
    // Each of the 4 rows has a filter byte before its 20 pixel bytes, 84 in all.
    EXPECT_EQ(layout.inflatedBytes(), std::size_t(kH) * (kW * 4 + 1));
    for (std::size_t length = 0; length < file.size(); ++length) {
        std::vector<uint8_t> prefix(file.begin(), file.begin() + long(length));
        // The layout object is used again after a refusal, and just the verdict is checked, not
        // what a refused call leaves in it.
        EXPECT_FALSE(readPngLayout(prefix.data(), prefix.size(), layout)) << length << " bytes";
    }
}

}  // namespace
}  // namespace engine::test
