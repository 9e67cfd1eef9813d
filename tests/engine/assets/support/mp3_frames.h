#pragma once
// Walks the frames of an MP3 file (MPEG 1, 2 and 2.5 layer III) so the pack tests can tell
// a well-formed sound from a broken one and know its length, channels and rate.

#include <string>

namespace engine::test {

struct Mp3Stream {
    bool ok = false;
    std::string error;  // where the stream stopped making sense
    int frames = 0;
    double seconds = 0.0;
    int sampleRate = 0;  // of the first frame
    bool mono = true;    // every frame is single channel
};

/// Reads `bytes` as an MP3 file: an optional ID3v2 tag, frames to the end, an optional ID3v1 tag.
Mp3Stream walkMp3(const std::string& bytes);

}  // namespace engine::test
