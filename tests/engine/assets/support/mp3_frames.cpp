/*
 * Steps through an MP3 held in memory from header to header, working out each frame's length to
 * find where the next must start. It never searches for a new sync: the first header that does not
 * fit sets `error` and ends the walk with `ok` false, while the totals keep the frames counted
 * before it.
 */
#include "tests/engine/assets/support/mp3_frames.h"

#include <cstddef>
#include <cstdint>

namespace engine::test {

Mp3Stream walkMp3(const std::string& bytes) {
    static const int kBitrateV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                       112, 128, 160, 192, 224, 256, 320, -1};
    static const int kBitrateV2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                       64, 80, 96, 112, 128, 144, 160, -1};
    static const int kRateV1[4] = {44100, 48000, 32000, 0};
    Mp3Stream s;
    auto at = [&](std::size_t i) { return uint8_t(bytes[i]); };
    std::size_t pos = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        // The tag size holds seven bits per byte and leaves out the tag's own 10 bytes: size bytes
        // 0, 0, 2, 1 mean 257, so frames start at 267. A size past the end skips the loop and ends
        // as "no frames".
        pos = 10 + (std::size_t(at(6) & 0x7F) << 21 | std::size_t(at(7) & 0x7F) << 14 |
                    std::size_t(at(8) & 0x7F) << 7 | std::size_t(at(9) & 0x7F));
    }
    std::size_t end = bytes.size();
    if (end >= 128 && bytes.compare(end - 128, 3, "TAG") == 0) end -= 128;
    while (pos < end) {
        if (end - pos < 4) {
            s.error = "stray bytes after the last frame at " + std::to_string(pos);
            return s;
        }
        uint8_t b1 = at(pos + 1), b2 = at(pos + 2), b3 = at(pos + 3);
        if (at(pos) != 0xFF || (b1 & 0xE0) != 0xE0) {
            s.error = "no frame sync at byte " + std::to_string(pos);
            return s;
        }
        int version = (b1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
        int layer = (b1 >> 1) & 3;    // 1: layer III
        int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3, padding = (b2 >> 1) & 1;
        if (version == 1 || layer != 1 || rateIndex == 3 || bitrateIndex == 0 ||
            bitrateIndex == 15) {
            s.error = "bad frame header at byte " + std::to_string(pos);
            return s;
        }
        int kbps = version == 3 ? kBitrateV1[bitrateIndex] : kBitrateV2[bitrateIndex];
        int rate = kRateV1[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        int samples = version == 3 ? 1152 : 576;
        // At 128 kbps and 44100 Hz this is 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        // The division must round down, or the next sync is missed. Rate index 3 was refused
        // above, so `rate` is not zero.
        std::size_t length = std::size_t(samples / 8 * kbps * 1000 / rate + padding);
        if (length < 4 || length > end - pos) {
            s.error = "frame at byte " + std::to_string(pos) + " runs past the end";
            return s;
        }
        if (s.frames == 0) s.sampleRate = rate;
        // Channel mode 3 is single channel; one frame of another mode clears the flag for good.
        if ((b3 >> 6) != 3) s.mono = false;
        s.seconds += double(samples) / rate;
        ++s.frames;
        pos += length;
    }
    s.ok = s.frames > 0;
    if (!s.ok) s.error = "no frames";
    return s;
}

}  // namespace engine::test
