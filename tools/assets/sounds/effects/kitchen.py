"""Sound effects of the kitchen. The pouring, stirring and cooking sounds are played looping
while their animation runs, so they fade in and out softly at their ends."""

from effects import fq, ping, pluck


def loop_fade(length):
    return ["fade", "q", 0.05, length, 0.05]


EFFECTS = {
    # Flour pouring: a soft dry hiss, low-passed, with a gentle swell. Looping.
    "sounds/tool/flour-pour.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [1.6, "pinknoise"], "effects": ["lowpass", 2500, "highpass", 300, "tremolo", 3, 30] + loop_fade(1.6)},
    ]},
    # Sugar or salt sprinkled: fine grains ticking on a light hiss. Looping.
    "sounds/tool/suger.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [1.2, "whitenoise"], "effects": ["highpass", 4000, "tremolo", 23, 80] + loop_fade(1.2)},
        {"synth": [1.2, "pinknoise"], "effects": ["bandpass", 2500, 1500, "tremolo", 9, 60] + loop_fade(1.2),
         "volume": 0.4},
    ]},
    # An egg cracking: two short crackles and a soft plop.
    "sounds/tool/egg-crack.mp3": {"layers": [
        {"synth": [0.05, "whitenoise"], "effects": ["highpass", 1800] + fq(0.05, 0.045)},
        {"synth": [0.06, "whitenoise"], "effects": ["highpass", 1200] + fq(0.06, 0.05), "at": 0.12},
        {"synth": [0.14, "sine", "420-160"], "effects": fq(0.14, 0.1), "at": 0.32, "volume": 0.8},
    ]},
    # Liquid pouring: a burbling band of noise with a rising gurgle. Looping.
    "sounds/tool/pouring-liquid.mp3": {"level": {"rms": -24}, "layers": [
        {"synth": [1.6, "brownnoise"], "effects": ["lowpass", 1400, "tremolo", 6, 40] + loop_fade(1.6)},
        {"synth": [1.6, "sine", "500-900"], "effects": ["tremolo", 14, 90] + loop_fade(1.6), "volume": 0.2},
    ]},
    # Stirring: a spoon scraping round the bowl, twice a second. Looping.
    "sounds/tool/mix.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [1.0, "pinknoise"], "effects": ["bandpass", 900, 600, "tremolo", 2, 85] + loop_fade(1.0)},
        {"synth": [1.0, "sine", 220], "effects": ["tremolo", 2, 100] + loop_fade(1.0), "volume": 0.15},
    ]},
    # Sliding a tin into the oven: a short scrape and a soft clunk.
    "sounds/tool/drag.mp3": {"layers": [
        {"synth": [0.35, "pinknoise"], "effects": ["bandpass", 1200, 800] + fq(0.35, 0.15)},
        {"synth": [0.1, "sine", "180-90"], "effects": fq(0.1, 0.08), "at": 0.34},
    ]},
    # The oven timer's end: a bright little bell, three times.
    "sounds/tool/clock_end.mp3": {"layers": [
        ping(0.0, 1568.0, 0.3), ping(0.25, 1568.0, 0.3), ping(0.5, 2093.0, 0.5),
    ]},
    # The stove: a gentle gas hiss with a soft bubbling on top. Looping.
    "sounds/tool/stove.mp3": {"level": {"rms": -25}, "layers": [
        {"synth": [2.0, "pinknoise"], "effects": ["highpass", 1500, "lowpass", 6000] + loop_fade(2.0), "volume": 0.5},
        {"synth": [2.0, "brownnoise"], "effects": ["lowpass", 600, "tremolo", 5, 70] + loop_fade(2.0)},
    ]},
    # The knife's press: a light wooden knock.
    "sounds/decoPizza/press-button.mp3": {"layers": [
        pluck(0.0, 392.0, 0.18),
        {"synth": [0.03, "whitenoise"], "effects": ["highpass", 2500] + fq(0.03, 0.025), "volume": 0.3},
    ]},
}
