"""Sound effects, synthesised with sox. Each entry is an output file (relative to resources/)
and its layers: a sox `synth` call, optional sox effects on it, a start time in seconds ("at")
and a mixing volume. The layers are mixed and the result is brought to the effects' loudness; "level" changes
that target for one effect (looping tool sounds sit lower)."""


def fq(length, fade_out):
    """A quarter-sine fade: 3 ms in, `fade_out` seconds out at the end of `length`."""
    return ["fade", "q", 0.003, length, fade_out]


def ping(at, hz, length=0.22, volume=1.0):
    """A short bell-like ping: a sine with a fast decay."""
    return {"synth": [length, "sine", hz], "effects": fq(length, length * 0.9), "at": at, "volume": volume}


def pluck(at, hz, length=0.5, volume=1.0):
    return {"synth": [length, "pluck", hz], "effects": fq(length, length * 0.7), "at": at, "volume": volume}


EFFECTS = {
    # A soft pop for every button: a quick upward sweep with a breath of noise.
    "sounds/selection.mp3": {"layers": [
        {"synth": [0.09, "sine", "280-1100"], "effects": fq(0.09, 0.07)},
        {"synth": [0.03, "pinknoise"], "effects": ["highpass", 1800] + fq(0.03, 0.025), "volume": 0.25},
    ]},
    # A camera shutter: two filtered clicks and a tiny wind-on whirr between them.
    "sounds/camera.mp3": {"layers": [
        {"synth": [0.035, "whitenoise"], "effects": ["highpass", 1200, "lowpass", 7000] + fq(0.035, 0.03)},
        {"synth": [0.07, "square", "700-450"], "effects": ["lowpass", 1500] + fq(0.07, 0.05), "at": 0.045,
         "volume": 0.25},
        {"synth": [0.05, "whitenoise"], "effects": ["highpass", 800, "lowpass", 5000] + fq(0.05, 0.045),
         "at": 0.13, "volume": 0.8},
    ]},
    # Task complete: a rising major arpeggio (C E G C) with a twinkle on top.
    "sounds/completion.mp3": {"level": {"rms": -30}, "layers": [
        pluck(0.00, 523.25), pluck(0.09, 659.25), pluck(0.18, 783.99), pluck(0.27, 1046.5, 0.8),
        ping(0.36, 2093.0, 0.3, 0.35), ping(0.46, 2637.0, 0.3, 0.3), ping(0.56, 3136.0, 0.35, 0.25),
    ]},
    # Stars bursting: a shower of high pings, falling a little in pitch.
    "sounds/star-particles-2.mp3": {"layers": [
        ping(0.00, 3520.0, 0.18, 0.8), ping(0.05, 2960.0, 0.2, 0.7), ping(0.11, 3951.0, 0.16, 0.6),
        ping(0.16, 2637.0, 0.22, 0.7), ping(0.22, 3322.0, 0.18, 0.55), ping(0.29, 2349.0, 0.25, 0.6),
        ping(0.36, 2793.0, 0.2, 0.45), ping(0.45, 2093.0, 0.3, 0.5),
        {"synth": [0.5, "pinknoise"], "effects": ["highpass", 6000] + fq(0.5, 0.45), "volume": 0.12},
    ]},
    # Running water for the shower: filtered noise with a slow gurgle. Played looping.
    "sounds/tool/shower.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [2.0, "pinknoise"], "effects": ["highpass", 500, "lowpass", 6000, "tremolo", 7, 25,
                                                   "fade", "q", 0.05, 2.0, 0.05]},
        {"synth": [2.0, "brownnoise"], "effects": ["lowpass", 900, "fade", "q", 0.05, 2.0, 0.05], "volume": 0.5},
    ]},
    # The dryer's hum: a low sawtooth and its octave, softened. Played looping.
    "sounds/tool/dryer.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.5, "sawtooth", 118], "effects": ["lowpass", 700, "tremolo", 11, 15,
                                                     "fade", "q", 0.05, 1.5, 0.05]},
        {"synth": [1.5, "pinknoise"], "effects": ["bandpass", 1500, 1200, "fade", "q", 0.05, 1.5, 0.05],
         "volume": 0.45},
    ]},
    # A knife chop: a short noise hit on a dropping thump.
    "sounds/tool/knife.mp3": {"layers": [
        {"synth": [0.09, "sine", "160-55"], "effects": fq(0.09, 0.07)},
        {"synth": [0.04, "whitenoise"], "effects": ["highpass", 1500] + fq(0.04, 0.035), "volume": 0.6},
    ]},
    # A clock ticking, tick and tock, one second. Played looping.
    "sounds/tool/clock_timer.mp3": {"level": {"rms": -22}, "layers": [
        {"synth": [0.025, "sine", 2200], "effects": fq(0.025, 0.02)},
        {"synth": [0.03, "whitenoise"], "effects": ["highpass", 3000] + fq(0.03, 0.025), "volume": 0.3},
        {"synth": [0.025, "sine", 1650], "effects": fq(0.025, 0.02) + ["pad", 0, 0.45], "at": 0.5},
        {"synth": [0.03, "whitenoise"], "effects": ["highpass", 2500] + fq(0.03, 0.025), "at": 0.5,
         "volume": 0.3},
    ]},
}
