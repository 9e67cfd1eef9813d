#pragma once
// How long an MP3 file plays, read from its frame headers (no decoding): every frame's samples
// over its sample rate. An ID3v2 tag in front is skipped, and the encoder's info frame
// ("Xing", "Info") at the start is silence and not counted.
//
//   double seconds = mp3Seconds("/.../resources/sounds/welcome.mp3");   // -1: no MP3 there

#include <string>

namespace engine {

/// Seconds the MP3 file at `path` plays; -1 when the file is missing or holds no frame.
double mp3Seconds(const std::string& path);

}  // namespace engine
