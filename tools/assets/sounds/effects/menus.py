"""Sound effects of the menus (the level-complete popup)."""

from effects import fq, ping

EFFECTS = {
    # Sparkles raining down as the reward popup bounces in: a quick upward shimmer, then a
    # cascade of bright pings stepping down a major scale, over a thin hiss of glitter.
    "sounds/when-sparkles-drop.mp3": {"layers": [
        {"synth": [0.35, "sine", "1200-3600"], "effects": fq(0.35, 0.25), "volume": 0.3},
        ping(0.10, 3136.0, 0.30, 0.8), ping(0.18, 2637.0, 0.30, 0.75), ping(0.26, 2349.0, 0.32, 0.7),
        ping(0.34, 2093.0, 0.34, 0.7), ping(0.42, 1760.0, 0.36, 0.65), ping(0.50, 1568.0, 0.38, 0.6),
        ping(0.58, 1319.0, 0.40, 0.55), ping(0.66, 1047.0, 0.55, 0.6),
        ping(0.22, 4186.0, 0.2, 0.3), ping(0.46, 3520.0, 0.2, 0.25), ping(0.70, 2794.0, 0.25, 0.25),
        {"synth": [1.1, "pinknoise"], "effects": ["highpass", 7000, "tremolo", 18, 60] + fq(1.1, 0.8),
         "volume": 0.15},
    ]},
}
