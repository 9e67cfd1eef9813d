"""Background music, synthesised with sox: a cheerful loop in C major. 120 beats a minute,
16 bars of 4 beats (32 seconds), chords C G Am F | C G F G twice, so the last bar leads back
into the first when the game loops it. Tracks are mixed at their volumes; lib/sounds.py
brings the whole mix to the music level, well under the voices."""

CHORDS = {
    "C": ("C", "E", "G"),
    "G": ("G", "B", "D"),
    "Am": ("A", "C", "E"),
    "F": ("F", "A", "C"),
}
PROGRESSION = ["C", "G", "Am", "F", "C", "G", "F", "G"] * 2

# The tune, one list of (note, beats) per bar of the eight-bar phrase.
PHRASE = [
    [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1)],
    [("D5", 0.5), ("E5", 0.5), ("D5", 0.5), ("B4", 0.5), ("G4", 2)],
    [("A4", 1), ("C5", 1), ("E5", 1), ("C5", 1)],
    [("F5", 1.5), ("E5", 0.5), ("D5", 1), ("C5", 1)],
    [("E5", 0.5), ("E5", 0.5), ("G5", 1), ("E5", 1), ("C5", 1)],
    [("D5", 1), ("G5", 1), ("B4", 1), ("D5", 1)],
    [("C5", 1), ("A4", 1), ("F5", 1), ("A5", 1)],
    [("G5", 1.5), ("F5", 0.5), ("E5", 1), ("D5", 1)],
]
# The second time round the phrase ends climbing, to lead back to the top.
ENDING = [("G5", 0.5), ("A5", 0.5), ("G5", 0.5), ("F5", 0.5), ("E5", 0.5), ("D5", 0.5), ("B4", 1)]


def melody():
    notes = []
    for bar in PHRASE:
        notes += bar
    for bar in PHRASE[:-1]:
        notes += bar
    return notes + ENDING


def bass():
    notes = []
    for chord in PROGRESSION:
        root, _, fifth = CHORDS[chord]
        octave = "2" if root in ("A", "B", "G") else "3"
        notes += [(root + octave, 1), (root + octave, 1), (fifth + "3", 1), (root + octave, 1)]
    return notes


def arpeggio():
    notes = []
    for chord in PROGRESSION:
        root, third, fifth = CHORDS[chord]
        pattern = [root + "4", third + "4", fifth + "4", third + "4"] * 2
        notes += [(n, 0.5) for n in pattern]
    return notes


def hats():
    # A light noise tick on every off-beat.
    return [(None, 0.5), ("x", 0.1), (None, 0.4)] * (4 * len(PROGRESSION))


MUSIC = {
    "sounds/bg.mp3": {
        "tempo": 120,
        "tracks": {
            "melody": {"volume": 1.0, "notes": melody(),
                       "instrument": {"wave": "triangle", "attack": 0.01, "release": 0.12,
                                      "effects": ["tremolo", 5, 8]}},
            "arpeggio": {"volume": 0.45, "notes": arpeggio(),
                         "instrument": {"wave": "pluck", "attack": 0.002, "release": 0.2}},
            "bass": {"volume": 0.7, "notes": bass(),
                     "instrument": {"wave": "sine", "attack": 0.01, "release": 0.15,
                                    "effects": ["overdrive", 4]}},
            "hats": {"volume": 0.12, "notes": hats(),
                     "instrument": {"wave": "whitenoise", "attack": 0.001, "release": 0.04,
                                    "effects": ["highpass", 7000]}},
        },
        "master": ["reverb", 18, 50, 40],
    },
}
