/*
 * Builds PNG files in memory with the writer helpers, decodes them and compares the result with
 * pixels computed from their coordinates. Valid files cover the colour types, sample depths and
 * interlacing; damaged ones are made by altering or cutting the bytes of a good file, and must
 * give a reason and an empty picture when refused. The checked decoding and the trusted one, which
 * ignores checksums, are also compared on the pictures in the resources folder.
 */
#include "engine/assets/png_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/assets/support/png_writer.h"

namespace engine::test {
namespace {

// The pointer borrows the string's storage, so the string must outlive the call and stay unchanged
// during it.
const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

using Rgba = std::array<int, 4>;

// One source format: how to store a pixel (x, y) and the RGBA it must decode to.
struct FormatCase {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced;
    // Called row by row from left to right, also for an interlaced case: the rows are handed to
    // the writer in plain order. It suits formats with whole bytes per pixel; packed samples go
    // through packSamples.
    std::function<void(std::vector<uint8_t>& row, int x, int y)> store;  // appends bytes
    std::function<Rgba(int x, int y)> expected;
    std::vector<uint8_t> palette = {};
    std::vector<uint8_t> paletteAlpha = {};
};

// Wraps to stay within a byte: at (6, 4) the sum is 240 + 100 = 340, stored as 84.
int greyAt(int x, int y) {
    return (x * 40 + y * 25) % 256;
}

// Packs sub-byte samples into a row: `bits` per sample, most significant first.
void packSamples(std::vector<uint8_t>& row, const std::vector<int>& samples, int bits) {
    // Starting as if a byte were full makes the first sample open a new one. Each call therefore
    // begins on a byte boundary, as a PNG row must, so call it once per row.
    int used = 8;
    for (int s : samples) {
        if (used == 8) {
            row.push_back(0);
            used = 0;
        }
        // With 2 bits the shifts run 6, 4, 2, 0. Samples must be below 1 << bits, or they would
        // spill into their neighbours, and bits must divide 8, since no sample is split over two
        // bytes.
        row.back() |= uint8_t(s << (8 - bits - used));
        used += bits;
    }
}

std::vector<FormatCase> formatCases() {
    // The cases copy this lambda into their std::function members, because they are used after
    // this function has returned.
    auto rgbaAt = [](int x, int y) {
        // With x up to 6 and y up to 4, red reaches 185, green 169, blue 168, and alpha stays from
        // 195 to 255, so the casts to a byte below lose nothing.
        return Rgba{x * 30 + 5, y * 40 + 9, (x * y * 7) % 256, 255 - x * 10};
    };
    std::vector<FormatCase> cases = {
        {"rgba8", 6, 8, false,
         [=](auto& row, int x, int y) {
             for (int c : rgbaAt(x, y)) row.push_back(uint8_t(c));
         },
         rgbaAt},
        {"rgba8 interlaced", 6, 8, true,
         [=](auto& row, int x, int y) {
             for (int c : rgbaAt(x, y)) row.push_back(uint8_t(c));
         },
         rgbaAt},
        {"rgb8", 2, 8, false,
         [=](auto& row, int x, int y) {
             for (int i = 0; i < 3; ++i) row.push_back(uint8_t(rgbaAt(x, y)[i]));
         },
         [=](int x, int y) {
             Rgba p = rgbaAt(x, y);
             // The file stores no alpha, so the decoder has to fill in full opacity.
             p[3] = 255;
             return p;
         }},
        {"rgba16", 6, 16, false,
         [=](auto& row, int x, int y) {
             // Writing the byte twice gives c * 257, which comes back as c whether the decoder
             // drops the low byte or scales: 35 is stored as 0x2323, and both 0x23 and 8995 / 257
             // are 35.
             for (int c : rgbaAt(x, y)) row.insert(row.end(), {uint8_t(c), uint8_t(c)});
         },
         rgbaAt},
        {"grey8", 0, 8, false,
         [](auto& row, int x, int y) { row.push_back(uint8_t(greyAt(x, y))); },
         [](int x, int y) {
             int g = greyAt(x, y);
             return Rgba{g, g, g, 255};
         }},
        {"grey+alpha8", 4, 8, false,
         [](auto& row, int x, int y) {
             row.insert(row.end(), {uint8_t(greyAt(x, y)), uint8_t(100 + x)});
         },
         [](int x, int y) {
             int g = greyAt(x, y);
             return Rgba{g, g, g, 100 + x};
         }},
    };
    return cases;
}

// Seven samples of 1 or 2 bits do not fill their last byte, which tests the row padding. The size
// also leaves none of the seven interlace passes empty, as the second starts at column 4 and the
// third at row 4.
constexpr int kW = 7, kH = 5;

// Stores the pixels row after row without filter bytes; turning them into scanlines is left to
// writePng.
std::string encode(const FormatCase& c) {
    PngShape shape;
    shape.width = kW;
    shape.height = kH;
    shape.colourType = c.colourType;
    shape.bitDepth = c.bitDepth;
    shape.interlaced = c.interlaced;
    shape.palette = c.palette;
    shape.paletteAlpha = c.paletteAlpha;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.store(shape.rows, x, y);
    return writePng(shape);
}

void expectPixels(const DecodedImage& image, const std::function<Rgba(int, int)>& expected,
                  const std::string& what) {
    // The sizes are asserted before the loop because they keep its index inside the buffer. A
    // failed ASSERT leaves just this helper, so the calling test goes on.
    ASSERT_EQ(image.width, kW) << what;
    ASSERT_EQ(image.height, kH) << what;
    ASSERT_EQ(image.rgba.size(), std::size_t(kW * kH * 4)) << what;
    // A channel may differ by one step: where 35 is expected, 34 to 36 pass. The difference is
    // taken as int, so it can go below zero without wrapping.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_LE(
                    std::abs(image.rgba[std::size_t((y * kW + x) * 4 + ch)] - expected(x, y)[ch]),
                    1)
                    << what << " pixel (" << x << ", " << y << ") channel " << ch;
}

TEST(PngDecoder, EveryColourTypeAndDepthDecodesToTheSameRgba) {
    // The same decoder takes the files one after another, so nothing from one picture may show in
    // the next.
    PngDecoder png;
    for (const FormatCase& c : formatCases()) {
        std::string file = encode(c);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(png.decode(bytesOf(file), file.size(), image, error))
            << c.name << ": " << error;
        expectPixels(image, c.expected, c.name);
    }
}

TEST(PngDecoder, PalettesWithTransparencyAndSubByteSamplesDecode) {
    // A 2-bit palette of four colours, the first fully transparent, the third half.
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 61, 43, 79};
    // Three entries for four colours: PNG treats palette entries beyond the tRNS list as opaque,
    // hence the 255 expected for index 3.
    const std::vector<uint8_t> alpha = {0, 255, 128};
    PngShape shape;
    shape.width = kW;
    shape.height = kH;
    shape.colourType = 3;
    shape.bitDepth = 2;
    shape.palette = palette;
    shape.paletteAlpha = alpha;
    for (int y = 0; y < kH; ++y) {
        std::vector<int> samples;
        for (int x = 0; x < kW; ++x) samples.push_back((x + y) % 4);
        // Row 0 holds 0, 1, 2, 3, 0, 1, 2 and packs to 0x1B, 0x18, the last two bits being
        // padding.
        packSamples(shape.rows, samples, 2);
    }
    std::string file = writePng(shape);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(PngDecoder().decode(bytesOf(file), file.size(), image, error)) << error;
    expectPixels(
        image,
        [&](int x, int y) {
            // Index 0 must come out as 255, 0, 0, 0: the red stays beside its zero alpha, so the
            // colours are not multiplied by it.
            int i = (x + y) % 4;
            return Rgba{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2],
                        i < 3 ? alpha[i] : 255};
        },
        "palette 2-bit");

    // A 1-bit grey picture: a checker board of black and white.
    PngShape bits;
    bits.width = kW;
    bits.height = kH;
    bits.colourType = 0;
    bits.bitDepth = 1;
    for (int y = 0; y < kH; ++y) {
        std::vector<int> samples;
        for (int x = 0; x < kW; ++x) samples.push_back((x + y) % 2);
        packSamples(bits.rows, samples, 1);
    }
    file = writePng(bits);
    // The image still holds the palette picture here, so decode has to replace the old pixels, not
    // add to them.
    ASSERT_TRUE(PngDecoder().decode(bytesOf(file), file.size(), image, error)) << error;
    expectPixels(
        image,
        [](int x, int y) {
            // A 1-bit sample is stretched to the full range, so 1 becomes 255.
            int v = (x + y) % 2 ? 255 : 0;
            return Rgba{v, v, v, 255};
        },
        "grey 1-bit");
}

TEST(PngDecoder, TheHeaderAloneGivesTheSize) {
    std::string file = writeRgbaPng(123, 45, patternRgba(123, 45));
    ImageInfo info;
    std::string error;
    // The size passed covers just the header, so the answer may not depend on the pixel data that
    // follows.
    ASSERT_TRUE(PngDecoder().readInfo(bytesOf(file), PngDecoder::kHeaderSize, info, error))
        << error;
    EXPECT_EQ(info.width, 123);
    EXPECT_EQ(info.height, 45);
}

struct BadHeader {
    const char* name;
    std::string bytes;
};

TEST(PngDecoder, DamagedOrUnacceptableHeadersAreRefusedWithAReason) {
    // In these 33 bytes the signature takes 0 to 7, the chunk length 8 to 11, the type 12 to 15,
    // the width 16 to 19, the height 20 to 23 and the CRC 29 to 32.
    std::string good = pngHeader(10, 10, 8, 6);
    std::string badCrc = good;
    badCrc[20] ^= 0x01;  // a width byte changes, the CRC no longer matches
    std::string shortChunk = good;
    // Byte 11 is the low byte of the big-endian length, 13 in a valid IHDR. A chunk's CRC covers
    // its type and data but not its length.
    shortChunk[11] = 12;
    std::string otherChunk = good;
    otherChunk[15] = 'X';
    // The entries made by pngHeader, like the good one, break one rule of the format or of the
    // decoder. In the one with too many pixels each side alone is at the limit and the product
    // must be refused; the width with its top bit set would be negative as a signed 32-bit number.
    const BadHeader cases[] = {
        {"empty", ""},
        {"seven bytes", good.substr(0, 7)},
        {"no signature", "GIF89a" + good.substr(6)},
        {"signature only", good.substr(0, 8)},
        {"one byte short", good.substr(0, 32)},
        {"crc mismatch", badCrc},
        {"IHDR of 12 bytes", shortChunk},
        {"first chunk not IHDR", otherChunk},
        {"zero width", pngHeader(0, 10, 8, 6)},
        {"zero height", pngHeader(10, 0, 8, 6)},
        {"width over the limit", pngHeader(PngDecoder::kMaxSide + 1, 10, 8, 6)},
        {"too many pixels", pngHeader(PngDecoder::kMaxSide, PngDecoder::kMaxSide, 8, 6)},
        {"width with the top bit set", pngHeader(0x80000001u, 1, 8, 6)},
        {"colour type 5", pngHeader(10, 10, 8, 5)},
        {"RGB of 4 bits", pngHeader(10, 10, 4, 2)},
        {"palette of 16 bits", pngHeader(10, 10, 16, 3)},
        {"compression method 1", pngHeader(10, 10, 8, 6, 1)},
        {"filter method 1", pngHeader(10, 10, 8, 6, 0, 1)},
        {"interlace method 2", pngHeader(10, 10, 8, 6, 0, 0, 2)},
    };
    PngDecoder png;
    ImageInfo ok;
    std::string error;
    // The unaltered header has to pass first, or the refusals below would prove nothing about the
    // altered fields.
    ASSERT_TRUE(png.readInfo(bytesOf(good), good.size(), ok, error)) << error;
    for (const BadHeader& c : cases) {
        // Copy into an exact-size buffer so a read past the end is caught by the sanitizer.
        std::vector<uint8_t> exact(c.bytes.begin(), c.bytes.end());
        // Filled with sevens, so a width of 0 afterwards shows that a refusal resets the result.
        ImageInfo info{7, 7};
        error.clear();
        // For the empty case data() may be null, so the decoder has to accept a null pointer with
        // size 0.
        EXPECT_FALSE(png.readInfo(exact.data(), exact.size(), info, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(info.width, 0) << c.name;
        DecodedImage image;
        EXPECT_FALSE(png.decode(exact.data(), exact.size(), image, error)) << c.name;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
}

TEST(PngDecoder, ThePackDecodesToTheSamePixelsWithoutItsChecksums) {
    // The trusted path skips only checks of damage in transit: every picture of the committed
    // pack gives the same pixels both ways.
    PngDecoder png;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(SALON_SOURCE_DIR) + "/resources")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DecodedImage checked, trusted;
        std::string error;
        ASSERT_TRUE(png.decode(bytesOf(file), file.size(), checked, error))
            << entry.path() << ": " << error;
        ASSERT_TRUE(png.decodeTrusted(bytesOf(file), file.size(), trusted, error))
            << entry.path() << ": " << error;
        EXPECT_EQ(trusted.width, checked.width) << entry.path();
        EXPECT_EQ(trusted.height, checked.height) << entry.path();
        // Compared inside EXPECT_TRUE so that a mismatch does not print the bytes of a whole
        // picture.
        EXPECT_TRUE(trusted.rgba == checked.rgba) << entry.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 100);  // the pack was found
}

TEST(PngDecoder, ABadChecksumIsRefusedUnlessThePictureIsTrusted) {
    // The last IDAT's CRC and the zlib stream's Adler-32 (the four bytes before that CRC):
    // a downloaded picture with either damaged is refused; a pack picture decodes as drawn.
    const std::vector<uint8_t> pixels = patternRgba(7, 5);
    const std::string file = writeRgbaPng(7, 5, pixels);
    // The search runs from the end because compressed data could hold the same four letters by
    // chance; the chunk starts 4 bytes earlier, at its length field.
    const std::size_t iend = file.rfind("IEND") - 4;  // start of the IEND chunk
    PngDecoder png;
    // The CRC covers the chunk's data, so damage to the Adler-32 breaks the CRC as well, and the
    // trusted path has to ignore both at once.
    for (std::size_t at : {iend - 1, iend - 5}) {  // IDAT's CRC, then the Adler-32
        std::string damaged = file;
        damaged[at] = char(damaged[at] ^ 0x5A);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(png.decode(bytesOf(damaged), damaged.size(), image, error)) << "byte " << at;
        EXPECT_FALSE(error.empty());
        ASSERT_TRUE(png.decodeTrusted(bytesOf(damaged), damaged.size(), image, error))
            << "byte " << at << ": " << error;
        EXPECT_EQ(image.rgba, pixels) << "byte " << at;
    }
}

TEST(PngDecoder, EveryTruncationOfAFileFailsCleanly) {
    std::string file = writeRgbaPng(9, 6, patternRgba(9, 6));
    PngDecoder png;
    for (std::size_t length = 0; length < file.size(); ++length) {
        // A copy of exactly this length lets a sanitizer catch a read past the cut. The longest
        // prefix lacks just the last byte of IEND's CRC, and even that must be refused.
        std::vector<uint8_t> prefix(file.begin(), file.begin() + long(length));
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(png.decode(prefix.data(), prefix.size(), image, error)) << length << " bytes";
        EXPECT_FALSE(error.empty()) << length << " bytes";
        EXPECT_TRUE(image.rgba.empty()) << length << " bytes";
    }
    DecodedImage whole;
    std::string error;
    // The complete file decodes, so the failures above come from the missing bytes.
    EXPECT_TRUE(png.decode(bytesOf(file), file.size(), whole, error)) << error;
}

TEST(PngDecoder, CorruptedBytesGiveAPictureOrAnErrorNeverGarbageSizes) {
    // A picture with a comment: a damaged comment (an ancillary chunk) is skipped and the
    // picture decodes as it was drawn; damage anywhere else gives an error with a reason or a
    // picture of the size the header gives, never garbage sizes.
    const std::vector<uint8_t> pixels = patternRgba(8, 8);
    const std::string comment = "Comment\0drawn for the decoder's tests";
    const std::string file = withChunkAfterHeader(writeRgbaPng(8, 8, pixels), "tEXt", comment);
    const std::size_t commentData =
        33 + 8;  // after the signature, IHDR, and the comment's length and type
    const std::size_t commentEnd = commentData + comment.size() + 4;  // its CRC included
    PngDecoder png;
    {
        // The undamaged file must give the drawn pixels first, so that later differences can be
        // put down to the flipped bits.
        DecodedImage whole;
        std::string error;
        ASSERT_TRUE(png.decode(bytesOf(file), file.size(), whole, error)) << error;
        ASSERT_EQ(whole.rgba, pixels);
    }
    int refused = 0, pictures = 0;
    for (std::size_t at = 0; at < file.size(); ++at) {
        // The comment's length and type do not count as part of it: a wrong length shifts the
        // boundaries of the chunks after it, and a wrong type makes it another chunk.
        const bool inComment = at >= commentData && at < commentEnd;
        // Flips the lowest bit, the highest bit and the whole byte in turn.
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> damaged(file.begin(), file.end());
            damaged[at] ^= flip;
            DecodedImage image;
            std::string error;
            if (png.decode(damaged.data(), damaged.size(), image, error)) {
                ++pictures;
                EXPECT_EQ(image.width, 8) << "byte " << at;
                EXPECT_EQ(image.height, 8) << "byte " << at;
                EXPECT_EQ(image.rgba.size(),
                          std::size_t(image.width) * std::size_t(image.height) * 4);
                if (inComment) {
                    EXPECT_EQ(image.rgba, pixels)
                        << "a damaged comment changed the picture (byte " << at << ")";
                }
            } else {
                EXPECT_FALSE(inComment)
                    << "a damaged comment refused the picture (byte " << at << "): " << error;
                EXPECT_FALSE(error.empty());
                EXPECT_TRUE(image.rgba.empty());
                ++refused;
            }
        }
    }
    // Three flips for each byte of the comment's data and CRC have to decode, which sets the least
    // number of pictures. The next check makes sure damage elsewhere is noticed at least
    // sometimes.
    EXPECT_GE(pictures, int(3 * (commentEnd - commentData)));
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace engine::test
