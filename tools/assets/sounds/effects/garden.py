"""Sound effects of the garden activity: the spade digging, the seeds pouring and the pencil
rubbing on the picture book. All three are played looping while the step lasts."""

from effects import fq

EFFECTS = {
    # A spade in soil: two gritty scrapes, each a low-passed noise swell over a dull thud.
    "sounds/level3/digger.mp3": {"level": {"rms": -23}, "layers": [
        {"synth": [0.08, "sine", "120-60"], "effects": fq(0.08, 0.06), "at": 0.0, "volume": 0.8},
        {"synth": [0.32, "brownnoise"], "effects": ["lowpass", 900, "tremolo", 22, 50] + fq(0.32, 0.2),
         "at": 0.02, "volume": 0.9},
        {"synth": [0.08, "sine", "110-55"], "effects": fq(0.08, 0.06), "at": 0.5, "volume": 0.7},
        {"synth": [0.3, "brownnoise"], "effects": ["lowpass", 800, "tremolo", 18, 50] + fq(0.3, 0.2) +
         ["pad", 0, 0.18], "at": 0.52, "volume": 0.8},
    ]},
    # Seeds trickling out of a paper bag: a fast rattle of bright noise grains, one second.
    "sounds/level3/seed-pouring.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.0, "whitenoise"], "effects": ["highpass", 2500, "lowpass", 8000, "tremolo", 31, 90] +
         ["fade", "q", 0.05, 1.0, 0.05], "volume": 0.8},
        {"synth": [1.0, "pinknoise"], "effects": ["bandpass", 4200, 600, "tremolo", 13, 70] +
         ["fade", "q", 0.05, 1.0, 0.05], "volume": 0.5},
    ]},
    # A crayon rubbing on paper: soft scratchy strokes back and forth, about two a second.
    # The pencil's rub is shared with the make-up activity and made by its effects.
}
