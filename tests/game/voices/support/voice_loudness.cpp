/*
 * Measures how loud an MP3 file sounds, in LUFS. The file is decoded to one channel of floats,
 * passed through the two K-weighting filters, and cut into overlapping blocks whose energies are
 * averaged after two gates have dropped the quiet ones. A file that cannot be decoded gives NaN
 * and an error text, while silence gives minus infinity, so callers can tell the two apart.
 */
#include "tests/game/voices/support/voice_loudness.h"

#include <mpg123.h>

#include <cmath>
#include <limits>
#include <memory>

namespace game::test {
namespace {

// Coefficients of a second-order filter, scaled so that a0 is 1 and need not be stored. filter()
// subtracts the a terms, so their signs must follow that convention.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The two stages of the K-weighting at `rate` Hz: a high shelf for the head's presence, then
// a high pass for what the ear barely hears (BS.1770's filters, recomputed for the rate).
void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the frequency warping of the bilinear transform. It needs f0 below
    // half the rate, which holds even at 8000 Hz.
    double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(M_PI * f0 / rate);
    a0 = 1.0 + k / q + k * k;
    // The 1, -2, 1 is not divided by a0, as the standard has it. Its sum is 0, so a constant
    // offset in the sound is filtered out.
    highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Works in place, so each input sample is saved in x1 before its output overwrites it. The history
// starts at zero on every call.
void filter(std::vector<double>& x, const Biquad& f) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& s : x) {
        const double y = f.b0 * s + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        s = y;
    }
}

// A mean square of 1 gives -0.691 and 0.01 gives -20.691. Zero becomes minus infinity, which falls
// below every gate.
double lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare)
                          : -std::numeric_limits<double>::infinity();
}

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

}  // namespace

bool decodeMp3(const std::string& path, std::vector<float>& samples, int& rate,
               std::string& error) {
    // Runs once per process and keeps its result, so a failed start is reported again on every
    // later call.
    static const int initialised = mpg123_init();
    if (initialised != MPG123_OK) {
        error = "libmpg123 did not start";
        return false;
    }
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> h(mpg123_new(nullptr, &status));
    if (!h) {
        error = std::string("libmpg123: ") + mpg123_plain_strerror(status);
        return false;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // The whole stream, the encoder's delay and padding too, as the pack builder measures it.
    mpg123_param(h.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    // Clears the accepted formats, then allows only 32-bit float at the listed rates. The read
    // loop depends on this, as it takes the decoded bytes for floats.
    mpg123_format_none(h.get());
    for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(h.get(), r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
        error = path + ": " + mpg123_strerror(h.get());
        return false;
    }
    long r = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &r, &channels, &encoding) != MPG123_OK || channels < 1) {
        error = path + ": no MP3 stream (" + mpg123_strerror(h.get()) + ")";
        return false;
    }
    rate = int(r);
    samples.clear();
    std::vector<float> buffer(8192);
    for (;;) {
        std::size_t bytes = 0;
        const int got = mpg123_read(h.get(), reinterpret_cast<unsigned char*>(buffer.data()),
                                    buffer.size() * sizeof(float), &bytes);
        const std::size_t n = bytes / sizeof(float);
        // The samples are taken before the status is looked at, so any that arrive with the final
        // status are kept.
        for (std::size_t i = 0; i + std::size_t(channels) <= n; i += std::size_t(channels)) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += buffer[i + std::size_t(c)];
            // Channels are averaged, not summed: 0.5 on the left and 0.1 on the right give 0.3.
            samples.push_back(sum / float(channels));
        }
        if (got == MPG123_DONE) break;
        if (got != MPG123_OK && got != MPG123_NEW_FORMAT) {
            error = path + ": " + mpg123_strerror(h.get());
            return false;
        }
    }
    if (samples.empty()) {
        error = path + ": decodes to no sound";
        return false;
    }
    return true;
}

double loudness(const std::vector<float>& samples, int rate) {
    std::vector<double> x(samples.begin(), samples.end());
    Biquad shelf{}, highPass{};
    kWeighting(rate, shelf, highPass);
    filter(x, shelf);
    filter(x, highPass);
    // Blocks last 0.4 s and start every 0.01 s: at 44100 Hz that is 17640 samples, moved on by
    // 441.
    const std::size_t block = std::size_t(std::lround(0.4 * rate));
    const std::size_t step = std::size_t(std::lround(0.01 * rate));
    std::vector<double> prefix(x.size() + 1, 0.0);
    // Running sums of the squares give the energy of any block by one subtraction, instead of
    // adding its samples again at each step.
    for (std::size_t i = 0; i < x.size(); ++i) prefix[i + 1] = prefix[i] + x[i] * x[i];
    // A sound no longer than one block is measured whole, without gates. An empty one divides 0 by
    // 1 and comes out as minus infinity.
    if (x.size() <= block) return lufs(prefix.back() / double(std::max<std::size_t>(1, x.size())));
    std::vector<double> loud;
    for (std::size_t start = 0; start + block <= x.size(); start += step) {
        const double meanSquare = (prefix[start + block] - prefix[start]) / double(block);
        if (lufs(meanSquare) > -70.0) loud.push_back(meanSquare);
    }
    if (loud.empty()) return -std::numeric_limits<double>::infinity();
    double sum = 0;
    for (double b : loud) sum += b;
    // The second gate lies 10 below the loudness of the mean energy, not below the mean of the
    // loudnesses. Blocks of 0.1 and 0.001 average 0.0505, about -13.7, so the gate is near -23.7:
    // the first (-10.7) stays, the second (-30.7) goes.
    const double gate = lufs(sum / double(loud.size())) - 10.0;
    double kept = 0;
    std::size_t count = 0;
    for (double b : loud)
        if (lufs(b) > gate) {
            kept += b;
            ++count;
        }
    // The count cannot be 0 here: the loudest block is at least as loud as the mean, so it passes
    // a gate set below it.
    return lufs(kept / double(count));
}

double mp3Loudness(const std::string& path, std::string& error) {
    std::vector<float> samples;
    int rate = 0;
    if (!decodeMp3(path, samples, rate, error)) return std::numeric_limits<double>::quiet_NaN();
    return loudness(samples, rate);
}

}  // namespace game::test
