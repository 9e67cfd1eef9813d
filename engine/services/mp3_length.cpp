/*
 * Adds up the playing time of an MP3 file by hopping from one frame header to the next. The whole
 * file is read into memory, a leading ID3v2 tag is stepped over, and frameAt() gives the length
 * that leads to the next header. The walk ends at the first place without a valid header, such as
 * a tag behind the audio.
 */
#include "engine/services/mp3_length.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The MPEG audio frame header at `p`: its length in bytes, samples and sample rate; false
/// when there is none.
bool frameAt(const unsigned char* p, std::size_t left, int& bytes, int& samples, int& rate) {
    if (left < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    // Refuses the reserved version and sample rate, other layers, and bitrate indexes 0 (free
    // format) and 15 (invalid), which give no length to hop by.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int kBitrates1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static const int kBitrates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int bitrate = (mpeg1 ? kBitrates1 : kBitrates2)[bitrateIndex] * 1000;
    // MPEG 2 halves the MPEG 1 rates and MPEG 2.5 quarters them: 44100 becomes 22050 or 11025.
    rate = kRates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    samples = mpeg1 ? 1152 : 576;
    // For MPEG 1 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 is 417 in whole bytes, or 418
    // with padding.
    bytes = samples / 8 * bitrate / rate + padding;
    return bytes > 4;
}

bool holds(const unsigned char* begin, const unsigned char* end, const char* word) {
    const std::size_t n = std::strlen(word);
    return std::search(begin, end, word, word + n) != end;
}

}  // namespace

double mp3Seconds(const std::string& path) {
    const std::vector<unsigned char> data = readBytes(path);
    std::size_t at = 0;
    // The tag size has seven bits per byte and leaves out the 10-byte header. Size bytes 0, 0, 2,
    // 1 mean 257, so audio starts at 267.
    if (data.size() >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3')
        at = 10 + ((std::size_t(data[6]) << 21) | (std::size_t(data[7]) << 14) |
                   (std::size_t(data[8]) << 7) | std::size_t(data[9]));
    long samples = 0;
    int rate = 0;
    bool first = true;
    int bytes = 0, frameSamples = 0, frameRate = 0;
    while (at < data.size() &&
           frameAt(&data[at], data.size() - at, bytes, frameSamples, frameRate)) {
        const unsigned char* begin = data.data() + at;
        // The last frame may be cut short by the end of the file; the search must stop there.
        const unsigned char* end = data.data() + std::min(data.size(), at + std::size_t(bytes));
        const bool info = first && (holds(begin, end, "Xing") || holds(begin, end, "Info"));
        if (!info) {
            samples += frameSamples;
            rate = frameRate;
        }
        first = false;
        at += std::size_t(bytes);
    }
    // The rate stays 0 until a frame is counted, so a file with just an info frame also gives -1.
    if (rate == 0) return -1;
    return double(samples) / rate;
}

}  // namespace engine
