"""Perceived loudness of a WAV file, in LUFS: the K-weighted, gated mean square of ITU-R BS.1770
(a high shelf for the ear's presence range and a high pass for what it barely hears, then
400 ms blocks; blocks under -70 LUFS, then those 10 LU under the mean, left out). The blocks
start every 10 ms rather than the standard's 100 ms: a line of a second has only a few blocks,
and with the standard's step where they fall (a few milliseconds more or less of silence in
front, as decoders differ) moves its loudness by up to 0.8 dB; with the finer step, by less
than 0.1 dB. A sound shorter than one block is measured whole. The game's pack check
(tests/game/voices/) measures the MP3s the same way."""

import array
import math
import wave

BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.01
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def k_weighting(rate):
    """The two biquads (b0, b1, b2, a1, a2) of the K-weighting at `rate` Hz."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = math.pow(10.0, gain / 20.0)
    vb = math.pow(vh, 0.4996667741545416)
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return shelf, highpass


def _filter(samples, coefficients):
    b0, b1, b2, a1, a2 = coefficients
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def _lufs(mean_square):
    return -0.691 + 10.0 * math.log10(mean_square) if mean_square > 0 else float("-inf")


def loudness(samples, rate):
    """Gated loudness of mono `samples` (floats, full scale 1.0) in LUFS; -inf for silence."""
    weighted = samples
    for stage in k_weighting(rate):
        weighted = _filter(weighted, stage)
    squares = [s * s for s in weighted]
    block = int(round(BLOCK_SECONDS * rate))
    step = int(round(STEP_SECONDS * rate))
    if len(squares) <= block:
        return _lufs(sum(squares) / max(1, len(squares)))
    prefix = [0.0]
    for s in squares:
        prefix.append(prefix[-1] + s)
    blocks = [(prefix[start + block] - prefix[start]) / block
              for start in range(0, len(squares) - block + 1, step)]
    loud = [b for b in blocks if _lufs(b) > ABSOLUTE_GATE]
    if not loud:
        return float("-inf")
    gate = _lufs(sum(loud) / len(loud)) + RELATIVE_GATE
    kept = [b for b in loud if _lufs(b) > gate]
    return _lufs(sum(kept) / len(kept))


def read_mono_wav(path):
    """(samples as floats, rate) of a 16-bit mono WAV."""
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit mono, got {w.getnchannels()} channels of "
                             f"{8 * w.getsampwidth()} bits")
        rate = w.getframerate()
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    return [s / 32768.0 for s in data], rate


def wav_loudness(path):
    samples, rate = read_mono_wav(path)
    return loudness(samples, rate)
