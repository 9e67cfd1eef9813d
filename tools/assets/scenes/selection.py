"""The activity selection screen: "Selection.csb" (backdrop, the four activity buttons, seven
characters, the pond's duck, the hidden promotion button), one file per button
("Select1.csb".."Select4.csb", nested in it, each with its "blink" loop) and one file per
character ("selecChar1.csb".."selecChar7.csb", nested in it, each with its "ani1" wave).

The game hit-tests the buttons and the promotion button by their boxes in the screen's root
space, which is the design space (the root sits at the origin, unscaled): a button's root
has the size of its picture, so its box is where the picture is drawn. The nested files'
timelines never move their own root (the outer file places it); they animate children only.

Pieces cut out of one drawing (a character's waving arm, its closed eyes) are SVGs whose
viewBox is the piece's place in the drawing; `part` reads that viewBox, so the sprite lands
where the piece was drawn and turns about the joint given in the same coordinates."""

import math
import os
import re

from scene_files import animation, key, nested, node, scene, sprite, track

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")


def view_box(picture):
    """(x, y, width, height) of the viewBox of the SVG that makes `picture` ("a/b.png")."""
    with open(os.path.join(PICTURES, picture[:-len(".png")] + ".svg"), encoding="utf-8") as f:
        head = f.read(2000)
    found = re.search(r'viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"', head)
    return tuple(float(v) for v in found.groups())


def part(name, picture, origin, pivot=None, **props):
    """A sprite of a piece drawn in a larger drawing. `origin` is where the parent node sits
    in the drawing's coordinates (y down), `pivot` the point the piece turns and scales about
    (default: its centre)."""
    x, y, w, h = view_box(picture)
    px, py = pivot if pivot else (x + w / 2, y + h / 2)
    return sprite(name, picture, position=(round(px - origin[0], 2), round(origin[1] - py, 2)),
                  anchor=(round((px - x) / w, 4), round(1 - (py - y) / h, 4)), **props)


def steps(path, prop, *keys):
    """A track whose keys may repeat a frame (a delay of 0); the later key of a frame wins."""
    merged = []
    for k in keys:
        if merged and merged[-1]["frame"] == k["frame"]:
            merged[-1] = k
        else:
            merged.append(k)
    return track(path, prop, *merged)


def looped(values, period, length, step, phase=0):
    """Keys sampled every `step` frames from 0 to `length` of a smooth cycle of `period`
    frames: values(s) with s going 0 -> 1 -> 0 like a breath. `length` is a whole number of
    periods, so the last key equals the first and the loop has no seam."""
    keys = []
    for frame in range(0, length + 1, step):
        s = (1 - math.cos(2 * math.pi * (frame - phase) / period)) / 2
        keys.append(key(frame, values(s)))
    return keys


# --- The activity buttons ----------------------------------------------------------------------

BUTTON = 200  # the button picture's size; the nested root takes it, so the box is the picture

# Per button: where it sits on the screen, where its twinkle flashes (button coordinates, y
# down), the frame the twinkle starts, and the frame its character closes its eyes (None: no
# eyes to close).
# The buttons' 200-unit areas keep 24 units between them and from home and sound below.
BUTTONS = {
    1: {"at": (328, 424), "twinkle": (40, 44), "twinkle_at": 40, "blink_at": 84},
    2: {"at": (552, 424), "twinkle": (160, 40), "twinkle_at": 58, "blink_at": 100},
    3: {"at": (328, 200), "twinkle": (44, 150), "twinkle_at": 70, "blink_at": None},
    4: {"at": (552, 200), "twinkle": (40, 52), "twinkle_at": 52, "blink_at": None},
}
BLINK_END = 120  # "blink" loops every 2 s


def button_file(n):
    b = BUTTONS[n]
    centre = (BUTTON / 2, BUTTON / 2)
    art = [sprite("plate", f"selection/select{n}.png")]
    if b["blink_at"] is not None:
        art.append(part("lids", f"selection/select{n}_lids.png", centre, visible=False))
    tx, ty = b["twinkle"]
    art.append(sprite("twinkle", "selection/twinkle.png", position=(tx - 100, 100 - ty), scale=0))
    root = node(f"select{n}",
                sprite("glow", "selection/glow.png", position=centre, opacity=0),
                node("art", *art, position=centre),
                size=(BUTTON, BUTTON), anchor=(0.5, 0.5))
    # The glow swells and fades behind the buttons one after another (a quarter second
    # apart, so a wave runs over the four), the button breathes with it, a twinkle flashes on
    # a corner and the character on it blinks.
    o = (n - 1) * 15
    t = b["twinkle_at"]
    tracks = [
        steps("glow", "opacity", key(0, 0), key(o, 0, "sineOut"), key(o + 24, 170, "sineIn"),
              key(o + 60, 0), key(BLINK_END, 0)),
        steps("art", "scale", key(0, 1), key(o, 1, "sineInOut"), key(o + 24, 1.04, "sineInOut"),
              key(o + 48, 1), key(BLINK_END, 1)),
        track("art/twinkle", "scale", key(0, 0), key(t, 0, "backOut"), key(t + 10, 1.3, "sineIn"),
              key(t + 24, 0), key(BLINK_END, 0)),
        # (it turns a quarter while it flashes and is set back once it has shrunk to nothing)
        track("art/twinkle", "rotation", key(0, 0), key(t, 0), key(t + 24, 90), key(t + 25, 0)),
    ]
    if b["blink_at"] is not None:
        tracks.append(track("art/lids", "visible", key(0, False), key(b["blink_at"], True),
                            key(b["blink_at"] + 7, False)))
    return scene(root, animations=[animation("blink", 0, BLINK_END)], tracks=tracks)


# --- The characters ----------------------------------------------------------------------------

# Per character: its drawing's size, where it stands on the screen (its feet), the joint of
# its waving arm (drawing coordinates), and how it greets.
CHARACTERS = {
    1: {"size": (110, 150), "at": (80, 392), "arm": (76, 106), "greet": "wave", "hop": 16},   # bunny
    2: {"size": (110, 150), "at": (168, 232), "arm": (74, 96), "greet": "wave", "hop": 10},   # girl
    3: {"size": (110, 130), "at": (76, 64), "arm": (74, 100), "greet": "bounce"},             # puppy
    4: {"size": (130, 90), "at": (722, 4), "greet": "stretch"},                               # kitten
    5: {"size": (110, 150), "at": (786, 392), "arm": (76, 92), "greet": "wave", "hop": 12},   # boy
    6: {"size": (110, 140), "at": (712, 224), "arm": (74, 94), "greet": "wave", "hop": 8},    # bear
    7: {"size": (90, 110), "at": (806, 100), "arm": (66, 70), "greet": "flap"},               # chick
}
TAIL_ROOTS = {3: (82, 114), 4: (108, 52)}


def character_parts(n):
    c = CHARACTERS[n]
    w, h = c["size"]
    feet = (w / 2, h)
    pic = f"selection/chars/char{n}"
    parts = []
    if n == 3:  # the puppy's tail is behind it
        parts.append(part("tail", f"{pic}_tail.png", feet, TAIL_ROOTS[3]))
    parts.append(sprite("torso", f"{pic}.png", position=(0, h / 2)))
    if n == 4:  # the kitten's tail wraps round its front; its eyes open when it wakes
        parts.append(part("tail", f"{pic}_tail.png", feet, TAIL_ROOTS[4]))
        parts.append(part("awake", f"{pic}_awake.png", feet, visible=False))
    else:
        parts.append(part("arm", f"{pic}_arm.png", feet, c["arm"]))
        parts.append(part("lids", f"{pic}_lids.png", feet, visible=False))
    return parts


def greet_tracks(n):
    """The "ani1" tracks of character n and the frame its greeting ends on. Every track comes
    back to the pose the file starts in, so the character rests between greetings."""
    c = CHARACTERS[n]
    w, _ = c["size"]
    rest = (w / 2, 0)
    up = lambda dy: (w / 2, dy)  # noqa: E731
    greet = c["greet"]
    if greet == "wave":
        # Crouch, hop up with the arm flung open, land, wave three times, blink.
        hop = c["hop"]
        return 96, [
            track("body", "position", key(0, rest), key(5, rest, "quadOut"), key(14, up(hop), "quadIn"),
                  key(24, rest)),
            track("body", "scale", key(0, (1, 1), "sineOut"), key(6, (1.06, 0.94)), key(14, (0.96, 1.05)),
                  key(24, (1.05, 0.95), "sineOut"), key(32, (1, 1))),
            track("body/arm", "rotation", key(0, 0, "sineOut"), key(12, -8, "sineInOut"),
                  key(26, 30, "sineInOut"), key(40, -8, "sineInOut"), key(54, 30, "sineInOut"),
                  key(68, -8, "sineInOut"), key(84, 0)),
            track("body/lids", "visible", key(0, False), key(86, True), key(92, False)),
        ]
    if greet == "bounce":
        # Two happy bounces, the tail wagging fast, then a wave of the paw and a blink.
        return 100, [
            track("body", "position", key(0, rest, "quadOut"), key(10, up(14), "quadIn"), key(20, rest, "quadOut"),
                  key(30, up(10), "quadIn"), key(40, rest)),
            track("body", "scale", key(0, (1, 1)), key(20, (1, 1)), key(23, (1.06, 0.94), "sineOut"),
                  key(30, (1, 1)), key(40, (1, 1)), key(43, (1.05, 0.95), "sineOut"), key(50, (1, 1))),
            track("body/tail", "rotation", key(0, 0, "sineInOut"), *[key(f, -24 if i % 2 else 22, "sineInOut")
                                                                 for i, f in enumerate(range(6, 72, 6))], key(72, 0)),
            track("body/arm", "rotation", key(0, 0), key(40, 0, "sineInOut"), key(52, -8, "sineInOut"),
                  key(64, 28, "sineInOut"), key(76, -8, "sineInOut"), key(88, 0)),
            track("body/lids", "visible", key(0, False), key(90, True), key(96, False)),
        ]
    if greet == "flap":
        # Hop, hop, wings flapping, a blink.
        return 84, [
            track("body", "position", key(0, rest, "quadOut"), key(9, up(12), "quadIn"), key(18, rest, "quadOut"),
                  key(27, up(12), "quadIn"), key(36, rest)),
            track("body", "scale", key(0, (1, 1)), key(18, (1, 1)), key(21, (1.07, 0.93), "sineOut"),
                  key(27, (1, 1)), key(36, (1, 1)), key(39, (1.07, 0.93), "sineOut"), key(46, (1, 1))),
            track("body/arm", "rotation", key(0, 0, "sineOut"), *[key(f, 28 if i % 2 == 0 else -14, "sineInOut")
                                                               for i, f in enumerate(range(4, 56, 5))], key(60, 0)),
            track("body/lids", "visible", key(0, False), key(70, True), key(76, False)),
        ]
    # The kitten wakes: it opens its eyes, stretches long, swishes its tail and dozes off.
    return 84, [
        track("body/awake", "visible", key(0, False), key(8, True), key(66, False)),
        track("body", "scale", key(0, (1, 1), "sineInOut"), key(20, (1.09, 0.92), "sineInOut"),
              key(36, (0.97, 1.04), "sineInOut"), key(50, (1, 1))),
        track("body/tail", "rotation", key(0, 0, "sineInOut"), key(14, -14, "sineInOut"), key(28, 10, "sineInOut"),
              key(42, -14, "sineInOut"), key(56, 10, "sineInOut"), key(72, 0)),
    ]


def character_file(n):
    c = CHARACTERS[n]
    w, h = c["size"]
    children = [node("body", *character_parts(n), position=(w / 2, 0))]
    if n == 4:  # the kitten's dream floats over its head (the screen's own loop moves it)
        children.append(sprite("dream", "selection/chars/char4_dream.png", position=(48, 96), opacity=0))
    end, tracks = greet_tracks(n)
    return scene(node(f"char{n}", *children, size=(w, h), anchor=(0.5, 0)),
                 animations=[animation("ani1", 0, end)], tracks=tracks)


# --- The screen --------------------------------------------------------------------------------

DUCK_END = 480             # "duck" loops every 8 s
DUCK_LEFT, DUCK_RIGHT = (240, 36), (376, 36)  # where it turns round on the pond
BREATH_PHASES = {1: 0, 2: 40, 3: 80, 4: 20, 5: 60, 6: 100, 7: 30}


def breath(s):
    return (round(1 + 0.008 * s, 4), round(1 + 0.018 * s, 4))


def screen_tracks():
    bob = lambda a, b: [key(f, a if (f // 30) % 2 == 0 else b, "sineInOut")  # noqa: E731
                        for f in range(0, DUCK_END + 1, 30)]
    tracks = [
        # The duck paddles across the pond, turns round (a flip through its middle), paddles
        # back and turns again, bobbing on the water all the while.
        track("duck", "position", key(0, DUCK_LEFT, "sineInOut"), key(210, DUCK_RIGHT), key(240, DUCK_RIGHT, "sineInOut"),
              key(450, DUCK_LEFT), key(DUCK_END, DUCK_LEFT)),
        track("duck", "scale", key(0, (1, 1)), key(210, (1, 1), "sineInOut"), key(240, (-1, 1)),
              key(450, (-1, 1), "sineInOut"), key(DUCK_END, (1, 1))),
        track("duck/body", "rotation", *bob(-4, 4)),
        track("duck/body", "position", *bob((0, 0), (0, 3))),
        track("duck/ripple", "scale", *bob((1, 1), (1.12, 1.1))),
        track("duck/ripple", "opacity", *bob(255, 170)),
        # The kitten dreams: a moon and stars rise from its head and fade, twice a loop.
        track("char4/dream", "opacity", key(0, 0), key(30, 0, "sineOut"), key(60, 230), key(120, 230, "sineIn"),
              key(160, 0), key(270, 0, "sineOut"), key(300, 230), key(360, 230, "sineIn"), key(400, 0),
              key(DUCK_END, 0)),
        track("char4/dream", "position", key(0, (48, 96)), key(30, (48, 96)), key(160, (66, 130)), key(270, (48, 96)),
              key(400, (66, 130)), key(DUCK_END, (48, 96))),
        track("char4/dream", "scale", key(0, 0.7), key(30, 0.7), key(120, 1), key(160, 1), key(270, 0.7),
              key(360, 1), key(400, 1), key(DUCK_END, 0.7)),
    ]
    # Every character breathes, each on its own beat, between its greetings.
    for n, phase in sorted(BREATH_PHASES.items()):
        tracks.append(track(f"char{n}", "scale", *looped(breath, 120, DUCK_END, 15, phase)))
    return tracks


def selection_file():
    children = [sprite("bg", "selection/bg.png", position=(480, 320))]
    children += [nested(f"select{n}", f"Select{n}.csb", position=BUTTONS[n]["at"]) for n in sorted(BUTTONS)]
    children += [nested(f"char{n}", f"selecChar{n}.csb", position=CHARACTERS[n]["at"]) for n in sorted(CHARACTERS)]
    children.append(node("duck", sprite("body", "selection/duck.png", anchor=(0.5, 0.23)),
                         sprite("ripple", "selection/ripple.png", position=(0, 2)), position=DUCK_LEFT))
    # The hidden promotion button: where the frame's more-games button sits, tappable but never
    # seen (the game also hides it when it builds the screen).
    children.append(sprite("apppromotionbtn", "moreGames.png", position=(910, 40), scale=0.75, opacity=0,
                           visible=False))
    return scene(node("selection", *children, size=(960, 640)),
                 animations=[animation("duck", 0, DUCK_END)], tracks=screen_tracks())


FILES = {"scenes/Selection.csb": selection_file()}
FILES.update({f"scenes/Select{n}.csb": button_file(n) for n in BUTTONS})
FILES.update({f"scenes/selecChar{n}.csb": character_file(n) for n in CHARACTERS})
