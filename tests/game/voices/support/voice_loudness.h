#pragma once
// Perceived loudness of the pack's sounds, measured on what the game hears: the MP3 decoded
// (libmpg123) and metered as ITU-R BS.1770 has it (K-weighting, 400 ms blocks, gated at
// -70 LUFS and then 10 LU under the mean), the same meter as the pack builder's
// tools/assets/lib/loudness.py. Like it, the blocks start every 10 ms instead of the
// standard's 100 ms, so a short line measures the same wherever its blocks fall.
//
//   std::vector<float> samples; int rate = 0; std::string error;
//   if (decodeMp3(path, samples, rate, error)) double lufs = loudness(samples, rate);

#include <string>
#include <vector>

namespace game::test {

/// Decodes the MP3 at `path` to mono samples (full scale 1.0; channels mixed down) and its
/// sample rate. False with `error` saying what went wrong.
bool decodeMp3(const std::string& path, std::vector<float>& samples, int& rate, std::string& error);
/// The gated loudness of mono `samples` at `rate` Hz in LUFS; -inf for silence. A sound
/// shorter than one block is measured whole.
double loudness(const std::vector<float>& samples, int rate);
/// The loudness of the MP3 at `path`; NaN with `error` when it cannot be decoded.
double mp3Loudness(const std::string& path, std::string& error);

}  // namespace game::test
