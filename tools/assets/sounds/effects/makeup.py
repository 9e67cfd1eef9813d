"""Sound effects of the hair and make-up activity. The tool sounds loop while a tool is
dragged over the girl, so they sit lower and fade in and out at their ends."""

from effects import fq

LOOP = ["fade", "q", 0.04]


def loop_fade(length):
    return LOOP + [length, 0.04]


EFFECTS = {
    # Combing: the teeth running through hair, a soft raspy stroke twice a second.
    "sounds/makeUp/combing.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.0, "pinknoise"], "effects": ["bandpass", 3500, 2500, "tremolo", 2, 80] + loop_fade(1.0)},
        {"synth": [1.0, "whitenoise"], "effects": ["highpass", 6000, "tremolo", 40, 70] + loop_fade(1.0), "volume": 0.3},
    ]},
    # The shower's spray: bright hissing water with a light patter.
    "sounds/makeUp/spray.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [2.0, "whitenoise"], "effects": ["highpass", 1200, "lowpass", 8000, "tremolo", 9, 20] + loop_fade(2.0)},
        {"synth": [2.0, "brownnoise"], "effects": ["lowpass", 700] + loop_fade(2.0), "volume": 0.35},
    ]},
    # Scissors snipping: a metal click pair twice in 0.7 s (a silent layer carries the loop to its full length).
    "sounds/makeUp/scissor.mp3": {"level": {"rms": -22}, "layers": [
        layer for t in (0.0, 0.35) for layer in (
            {"synth": [0.04, "whitenoise"], "effects": ["highpass", 3500] + fq(0.04, 0.035), "at": t},
            {"synth": [0.05, "sine", 2600], "effects": fq(0.05, 0.045), "at": t + 0.06, "volume": 0.5},
            {"synth": [0.03, "whitenoise"], "effects": ["highpass", 5000] + fq(0.03, 0.025), "at": t + 0.08, "volume": 0.6},
        )
    ] + [{"synth": [0.35, "sine", 1], "effects": ["vol", 0], "at": 0.35, "volume": 0.0}]},
    # The colour brush: a soft, wet swish back and forth.
    "sounds/makeUp/colour-rubing.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.2, "pinknoise"], "effects": ["bandpass", 1200, 900, "tremolo", 1.7, 85] + loop_fade(1.2)},
    ]},
    # Make-up rubbed in on the cheeks, lids and lips: a gentle velvety rub.
    "sounds/makeUp/rubbing-sound.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [1.0, "brownnoise"], "effects": ["highpass", 300, "lowpass", 2500, "tremolo", 3, 70] + loop_fade(1.0)},
    ]},
    # A pencil stroking: a fine scratchy line, three strokes a second.
    "sounds/makeUp/pencil-rub.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [1.0, "whitenoise"], "effects": ["bandpass", 4500, 2000, "tremolo", 3, 90] + loop_fade(1.0)},
    ]},
}
