"""Sound effects of the grooming activity (the tools working on the horse)."""

from effects import fq, ping, pluck

EFFECTS = {
    # Rubbing with soap, ear bud or sponge: soft scrubbing strokes of filtered noise, two a
    # second. Played looping.
    "sounds/tool/rub.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.0, "pinknoise"], "effects": ["bandpass", 2200, 1800, "tremolo", 2, 90,
                                                   "fade", "q", 0.03, 1.0, 0.03]},
    ]},
    # Soap done: a handful of bubbles popping, little upward blips.
    "sounds/tool/soap.mp3": {"layers": [
        {"synth": [0.06, "sine", "500-1400"], "effects": fq(0.06, 0.05), "at": 0.00},
        {"synth": [0.06, "sine", "650-1700"], "effects": fq(0.06, 0.05), "at": 0.09, "volume": 0.8},
        {"synth": [0.06, "sine", "420-1200"], "effects": fq(0.06, 0.05), "at": 0.17, "volume": 0.9},
        {"synth": [0.06, "sine", "800-2000"], "effects": fq(0.06, 0.05), "at": 0.26, "volume": 0.7},
        {"synth": [0.07, "sine", "560-1500"], "effects": fq(0.07, 0.06), "at": 0.36, "volume": 0.8},
    ]},
    # Shower done: the horse shakes itself, a burst of splashing water that dies away.
    "sounds/tool/showers.mp3": {"layers": [
        {"synth": [0.9, "whitenoise"], "effects": ["highpass", 900, "lowpass", 7000, "tremolo", 14, 70] + fq(0.9, 0.7)},
        {"synth": [0.9, "brownnoise"], "effects": ["lowpass", 700] + fq(0.9, 0.6), "volume": 0.5},
    ]},
    # A bright little flourish when the teeth or the screen are clean: a quick run up and a twinkle.
    "sounds/tool/flor.mp3": {"layers": [
        pluck(0.00, 783.99, 0.3), pluck(0.07, 987.77, 0.3), pluck(0.14, 1174.66, 0.3), pluck(0.21, 1567.98, 0.6),
        ping(0.30, 3135.96, 0.3, 0.35), ping(0.40, 2637.02, 0.3, 0.3),
    ]},
    # Tooth brushing: quick bristly back-and-forth strokes, four a second. Played looping.
    "sounds/tool/teeth-brush.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.0, "whitenoise"], "effects": ["highpass", 3000, "lowpass", 9000, "tremolo", 4, 95,
                                                    "fade", "q", 0.03, 1.0, 0.03]},
    ]},
    # The towel wiping: slow soft swishes of low noise. Played looping.
    "sounds/tool/towel.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [1.2, "pinknoise"], "effects": ["lowpass", 1400, "tremolo", 1.66, 95, "fade", "q", 0.05, 1.2, 0.05]},
    ]},
    # The horse gargling: a bubbling low warble. Played looping.
    "sounds/tool/jug.mp3": {"level": {"rms": -22}, "layers": [
        {"synth": [1.0, "sine", 190], "effects": ["tremolo", 11, 90, "fade", "q", 0.03, 1.0, 0.03]},
        {"synth": [1.0, "brownnoise"], "effects": ["lowpass", 500, "tremolo", 7, 80, "fade", "q", 0.03, 1.0, 0.03],
         "volume": 0.6},
    ]},
    # A nail slid into its hole: a short metallic clink.
    # "sounds/tool/drag.mp3" is shared by the tools of several activities; the kitchen
    # effects make it.
    "sounds/tool/wrench.mp3": {"layers": [
        {"synth": [0.08, "sine", "180-70"], "effects": fq(0.08, 0.06)},
        ping(0.0, 1900.0, 0.2, 0.6), ping(0.0, 2850.0, 0.15, 0.3),
        {"synth": [0.08, "sine", "180-70"], "effects": fq(0.08, 0.06) + ["pad", 0, 0.42], "at": 0.5},
        ping(0.5, 1800.0, 0.2, 0.6), ping(0.5, 2700.0, 0.15, 0.3),
    ]},
}
