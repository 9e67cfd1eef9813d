"""The title screen: "mainMenu.csb" (the salon, the title, the buttons and the two
characters nested in it), the timelines the menu runs on its buttons, title and characters,
and the rate-us dialog "rateusland.csb".

The menu runs one timeline per nested file on the node the file was nested as, so each nested
file animates only its own inner nodes and never its root's position: the menu places them.
Lengths the menu waits for (60 frames a second): the intro's "inComing" plays for 2.0 s before
"ani" takes over, so every "inComing" is shorter; "touchani" under the title's 2.0 s guard;
"outGoing" well inside the 1.5 s before the switch; each character's "ani1" and "ani2" under
the 4.0 s between them; "rateusShow" and "rateusout" 0.5 s, the time the menu stays busy."""

from scene_files import animation, key, nested, node, particle, picture_box, scene, sprite, track

DESIGN = (960, 640)


def part(name, picture, origin, pivot=None, *children, **props):
    """A sprite cut from a figure drawn in one SVG space: `origin` is the point of that space
    (y down) where the parent's local (0, 0) lies, `pivot` the point the sprite turns and
    scales about (its anchor; the middle of its picture when None)."""
    bx, by, bw, bh = picture_box(picture)
    px, py = pivot or (bx + bw / 2, by + bh / 2)
    anchor = (round((px - bx) / bw, 4), round((by + bh - py) / bh, 4))
    position = (round(px - origin[0], 2), round(origin[1] - py, 2))
    return sprite(name, picture, *children, position=position, anchor=anchor, **props)


def head_origin(picture):
    """The figure-space point of the head picture's bottom-left corner: children of the head
    sprite are placed from there."""
    bx, by, _, bh = picture_box(picture)
    return bx, by + bh


# --- The two characters ----------------------------------------------------------------------
#
# Each is drawn in its own figure space (width x height, feet at the bottom) and cut into a
# shadow, a body, a head (turning about the neck) with closed eyes for blinks, and an arm
# (turning about the shoulder). "figure" stands on the feet point, so scaling it breathes and
# moving it hops without touching the shadow.

CHARACTERS = {
    "mainChar1.csb": {
        "folder": "mainmenu/girl", "size": (260, 390), "neck": (130, 206), "shoulder": (162, 226),
        "raise": -1,  # her waving arm is on the right of the picture: it rises turning anticlockwise
    },
    "mainChar2.csb": {
        "folder": "mainmenu/stylist", "size": (300, 440), "neck": (150, 226), "shoulder": (104, 252),
        "raise": 1,   # the dryer arm is on the left: it rises turning clockwise
    },
}


def character_root(file):
    c = CHARACTERS[file]
    w, h = c["size"]
    f = c["folder"]
    feet = (w / 2, h)
    head = f"{f}/head.png"
    return node(
        "girl" if file == "mainChar1.csb" else "stylist",
        part("shadow", f"{f}/shadow.png", (0, h)),
        node("figure",
             part("body", f"{f}/body.png", feet),
             part("head", head, feet, c["neck"],
                  part("eyes", f"{f}/eyesShut.png", head_origin(head), visible=False)),
             part("arm", f"{f}/arm.png", feet, c["shoulder"]),
             position=(w / 2, 0)),
        size=(w, h), anchor=(0.5, 0),
    )


def blinks(*frames):
    """Keys of the closed eyes: shown for 7 frames (about a tenth of a second) at each frame."""
    keys = [key(0, False)]
    for f in frames:
        keys += [key(f, True), key(f + 7, False)]
    return keys


def breathing(start, end, rest=(1, 1), full=(1.006, 1.016)):
    """Scale keys of one slow breath in and out per half of [start, end]."""
    mid = (start + end) // 2
    return [key(start, rest, "sineInOut"), key((start + mid) // 2, full, "sineInOut"), key(mid, rest, "sineInOut"),
            key((mid + end) // 2, full, "sineInOut"), key(end, rest)]


def girl_timeline(w):
    up = CHARACTERS["mainChar1.csb"]["raise"]
    feet = (w / 2, 0)
    # ani1 (0-230, 3.8 s): breathes, blinks, lifts her arm and waves three times, head tilted.
    # ani2 (240-470, 3.8 s): blinks, crouches and hops twice, then shakes her head gaily.
    return dict(
        animations=[animation("ani1", 0, 230), animation("ani2", 240, 470)],
        tracks=[
            track("figure", "scale", *breathing(0, 230),
                  key(240, (1, 1)), key(296, (1, 1), "sineOut"), key(304, (1.05, 0.95), "quadOut"),
                  key(316, (0.97, 1.04), "quadIn"), key(328, (1.04, 0.96), "quadOut"), key(336, (1, 1)),
                  key(344, (1.03, 0.97), "quadOut"), key(352, (1, 1), "sineInOut"),
                  key(410, (1.006, 1.016), "sineInOut"), key(470, (1, 1))),
            track("figure", "position", key(240, feet), key(304, feet, "quadOut"), key(316, (feet[0], 30), "quadIn"),
                  key(328, feet), key(336, feet, "quadOut"), key(344, (feet[0], 14), "quadIn"), key(352, feet)),
            track("shadow", "scale", key(240, 1), key(304, 1, "quadOut"), key(316, 0.78, "quadIn"), key(328, 1),
                  key(336, 1, "quadOut"), key(344, 0.88, "quadIn"), key(352, 1)),
            track("figure/head/eyes", "visible", *blinks(36, 196, 262, 420, 432)),
            track("figure/arm", "rotation", key(0, 0), key(50, 0, "sineInOut"), key(72, 118 * up, "sineInOut"),
                  key(86, 94 * up, "sineInOut"), key(100, 128 * up, "sineInOut"), key(114, 94 * up, "sineInOut"),
                  key(128, 128 * up, "sineInOut"), key(142, 94 * up, "sineInOut"), key(156, 116 * up, "sineInOut"),
                  key(184, 0)),
            track("figure/head", "rotation", key(0, 0), key(50, 0, "sineInOut"), key(76, -6 * up, "sineInOut"),
                  key(156, -6 * up, "sineInOut"), key(184, 0), key(240, 0), key(360, 0, "sineInOut"),
                  key(378, -7, "sineInOut"), key(396, 7, "sineInOut"), key(414, -5, "sineInOut"), key(430, 0)),
        ],
    )


def stylist_timeline(w):
    up = CHARACTERS["mainChar2.csb"]["raise"]
    # ani1 (0-230, 3.8 s): raises the hair dryer and blow-dries in little sweeps, nodding along.
    # ani2 (240-470, 3.8 s): sways on her feet to a tune, head tilting with her, and blinks.
    return dict(
        animations=[animation("ani1", 0, 230), animation("ani2", 240, 470)],
        tracks=[
            track("figure", "scale", *breathing(0, 230), *breathing(240, 470)),
            track("figure", "rotation", key(240, 0), key(270, 0, "sineInOut"), key(300, -3, "sineInOut"),
                  key(340, 3, "sineInOut"), key(380, -3, "sineInOut"), key(420, 3, "sineInOut"), key(450, 0)),
            track("figure/head/eyes", "visible", *blinks(20, 200, 250, 390, 402)),
            track("figure/arm", "rotation", key(0, 0), key(34, 0, "sineInOut"), key(60, 62 * up, "sineInOut"),
                  key(76, 48 * up, "sineInOut"), key(92, 72 * up, "sineInOut"), key(108, 48 * up, "sineInOut"),
                  key(124, 72 * up, "sineInOut"), key(140, 48 * up, "sineInOut"), key(156, 64 * up, "sineInOut"),
                  key(190, 0)),
            track("figure/head", "rotation", key(0, 0), key(60, 0, "sineInOut"), key(76, 5, "sineInOut"),
                  key(92, -3, "sineInOut"), key(108, 5, "sineInOut"), key(124, -3, "sineInOut"), key(140, 5, "sineInOut"),
                  key(170, 0), key(240, 0), key(300, 0, "sineInOut"), key(340, -6, "sineInOut"),
                  key(380, 6, "sineInOut"), key(420, -6, "sineInOut"), key(450, 0)),
        ],
    )


# --- Buttons and title -----------------------------------------------------------------------
#
# Each button file is a root of fixed size (the menu hit-tests that box, so it stays pressable
# while the picture inside pops) holding the picture that the timeline animates.

def round_button(root_name, inner, picture, size, stagger, wobble):
    """A small round button: "inComing" (0-60) pops and spins it in after `stagger` frames and
    turns its root visible and opaque (the menu hides it at build), "ani" (70-190, 2 s loop)
    wobbles it and breathes."""
    half = size / 2
    return scene(
        node(root_name, sprite(inner, picture, position=(half, half), scale=0), size=(size, size), anchor=(0.5, 0.5)),
        animations=[animation("inComing", 0, 60), animation("ani", 70, 190)],
        tracks=[
            track("", "visible", key(0, True)),
            track("", "opacity", key(0, 255)),
            track(inner, "scale", key(0, 0), key(stagger, 0, "backOut"), key(stagger + 26, 1.12, "sineInOut"),
                  key(stagger + 36, 1), key(70, 1), key(100, 1, "sineInOut"), key(115, 1.07, "sineInOut"),
                  key(130, 1), key(190, 1)),
            track(inner, "rotation", key(0, -200), key(stagger, -200, "cubicOut"), key(stagger + 28, 0),
                  key(70, 0), key(130, 0, "sineInOut"), key(142, -wobble, "sineInOut"), key(154, wobble, "sineInOut"),
                  key(166, -wobble / 2, "sineInOut"), key(178, 0)),
        ],
    )


def play_button():
    # "inComing" (0-60, 1 s): pops up from nothing with an overshoot.
    # "ani" (70-190, 2 s loop): two heartbeats, then rests.
    # "outGoing" (200-236, 0.6 s): pressed in, swells and vanishes.
    return scene(
        node("playBtn",
             sprite("play", "mainmenu/play.png",
                    particle("playexp", "particles/menuPlayBurst.plist", position=(75, 75)),
                    position=(85, 85), scale=0),
             size=(170, 170), anchor=(0.5, 0.5)),
        animations=[animation("inComing", 0, 60), animation("ani", 70, 190), animation("outGoing", 200, 236)],
        tracks=[
            track("play", "scale", key(0, 0), key(14, 0, "backOut"), key(44, 1.15, "sineInOut"), key(56, 1),
                  key(70, 1, "sineOut"), key(80, 1.09, "sineIn"), key(90, 1, "sineOut"), key(100, 1.09, "sineIn"),
                  key(112, 1), key(190, 1),
                  key(200, 1, "quadOut"), key(206, 0.86, "quadOut"), key(218, 1.25, "backIn"), key(236, 0)),
            track("play", "opacity", key(0, 0), key(14, 0), key(24, 255), key(218, 255), key(236, 0)),
            track("play", "rotation", key(0, 0), key(130, 0, "sineInOut"), key(140, -6, "sineInOut"),
                  key(150, 6, "sineInOut"), key(160, 0)),
        ],
    )


TITLE_SIZE = (420, 214)
TITLE_SPARKLES = [(26, 196), (398, 182), (330, 206)]


def title():
    # "inComing" (0-70, 1.2 s): the emblem drops in from above and bounces, its twinkles pop.
    # "ani" (80-320, 4 s loop): the emblem floats gently up and down, twinkles turn and pulse.
    # "touchani" (330-390, 1 s): the emblem jiggles like jelly when tapped, twinkles spin.
    w, h = TITLE_SIZE
    rest = (w / 2, h / 2)
    high = (w / 2, h / 2 + 440)
    sparkle_tracks = []
    for i, _ in enumerate(TITLE_SPARKLES):
        s = f"sparkle{i + 1}"
        d = 40 * i  # each twinkles in its own moment of the loop
        sparkle_tracks += [
            track(s, "scale", key(0, 0), key(40 + 6 * i, 0, "backOut"), key(56 + 6 * i, 1),
                  key(80, 1), key(100 + d, 1, "sineInOut"), key(130 + d, 0.55, "sineInOut"), key(160 + d, 1),
                  key(320, 1), key(330, 1, "sineOut"), key(345, 1.4, "sineIn"), key(390, 1)),
            track(s, "rotation", key(0, 0), key(80, 0), key(100 + d, 0, "sineInOut"), key(160 + d, 45, "sineInOut"),
                  key(220 + d, 0), key(330, 0, "sineInOut"), key(390, 360)),
        ]
    return scene(
        node("title",
             sprite("logo", "mainmenu/title.png", position=high, opacity=0),
             *[sprite(f"sparkle{i + 1}", "mainmenu/sparkle.png", position=p, scale=0)
               for i, p in enumerate(TITLE_SPARKLES)],
             size=TITLE_SIZE, anchor=(0.5, 0.5)),
        animations=[animation("inComing", 0, 70), animation("ani", 80, 320), animation("touchani", 330, 390)],
        tracks=[
            track("logo", "position", key(0, high), key(4, high, "bounceOut"), key(52, rest), key(80, rest, "sineInOut"),
                  key(140, (rest[0], rest[1] + 7), "sineInOut"), key(200, rest, "sineInOut"),
                  key(260, (rest[0], rest[1] + 7), "sineInOut"), key(320, rest)),
            track("logo", "opacity", key(0, 0), key(4, 0), key(14, 255)),
            track("logo", "scale", key(0, 1), key(80, 1), key(140, 1.02, "sineInOut"), key(200, 1, "sineInOut"),
                  key(260, 1.02, "sineInOut"), key(320, 1),
                  key(330, 1, "sineOut"), key(338, (1.14, 0.9), "sineInOut"), key(348, (0.92, 1.1), "sineInOut"),
                  key(358, (1.07, 0.95), "sineInOut"), key(368, (0.97, 1.03), "sineInOut"), key(378, 1)),
            track("logo", "rotation", key(0, 0), key(330, 0, "sineInOut"), key(340, -7, "sineInOut"),
                  key(352, 7, "sineInOut"), key(364, -4, "sineInOut"), key(376, 2, "sineInOut"), key(386, 0)),
            *sparkle_tracks,
        ],
    )


# --- The menu ----------------------------------------------------------------------------------

BUBBLES = [  # (start, end) points and the frames of one rise within the 240-frame loop
    ((58, 130), (96, 520), 4, 170),
    ((906, 120), (870, 500), 60, 230),
    ((330, 300), (300, 530), 110, 240),
    ((640, 290), (676, 520), 20, 150),
]
TWINKLES = [(300, 520), (662, 508), (40, 600), (930, 560), (560, 600)]
PRIVACY_AT = (912, 44)


def main_menu():
    # "ani" (0-240, 4 s loop): soap bubbles drift up the walls and fade, twinkles flash one
    # after another, and the privacy button breathes. The menu scales the privacy button to
    # nothing and hides it when it builds; this loop gives it back its size and shows it.
    bubble_tracks = []
    for i, (a, b, start, end) in enumerate(BUBBLES):
        name = f"bubble{i + 1}"
        mid = (a[0] + (b[0] - a[0]) * 0.5 + (18 if i % 2 else -18), (a[1] + b[1]) / 2)
        bubble_tracks += [
            track(name, "position", key(0, a), key(start, a, "sineInOut"), key((start + end) // 2, mid, "sineInOut"),
                  key(end, b)),
            track(name, "opacity", key(0, 0), key(start, 0), key(start + 20, 220), key(end - 30, 220), key(end, 0)),
            track(name, "scale", key(0, 0.7), key(start, 0.7), key(end, 1.2)),
        ]
    twinkle_tracks = []
    for i, _ in enumerate(TWINKLES):
        name = f"twinkle{i + 1}"
        s = 10 + 45 * i
        twinkle_tracks += [
            track(name, "scale", key(0, 0), key(s, 0, "backOut"), key(s + 14, 0.9, "sineIn"), key(s + 34, 0)),
            track(name, "rotation", key(0, 0), key(s, 0), key(s + 34, 120)),
        ]
    return scene(
        node("mainMenu",
             sprite("bg", "mainmenu/bg.png", position=(480, 320)),
             *[sprite(f"bubble{i + 1}", "mainmenu/bubble.png", position=a, opacity=0)
               for i, (a, _, _, _) in enumerate(BUBBLES)],
             *[sprite(f"twinkle{i + 1}", "mainmenu/sparkle.png", position=p, scale=0) for i, p in enumerate(TWINKLES)],
             nested("title", "Maintitle.csb", position=(480, 428)),
             nested("char1", "mainChar1.csb", position=(168, 16), z=2),
             nested("char2", "mainChar2.csb", position=(782, 12), z=2),
             nested("playBtn", "MainplayBtn.csb", position=(480, 221), z=3),
             nested("rateUs", "Mainrateus.csb", position=(372, 58), z=3),
             nested("moreGames", "MainmoreFun.csb", position=(588, 58), z=3),
             sprite("privacybtn", "mainmenu/privacy.png", position=PRIVACY_AT, z=3),
             size=DESIGN),
        animations=[animation("ani", 0, 240)],
        tracks=[
            track("privacybtn", "visible", key(0, True)),
            track("privacybtn", "opacity", key(0, 255)),
            track("privacybtn", "scale", key(0, 1, "sineInOut"), key(60, 1.07, "sineInOut"), key(120, 1, "sineInOut"),
                  key(180, 1.07, "sineInOut"), key(240, 1)),
            *bubble_tracks,
            *twinkle_tracks,
        ],
    )


# --- The rate-us dialog --------------------------------------------------------------------
#
# Its root spans the design area, so the menu's touches and the answers' boxes share one space;
# "yes" and "no" are direct children of the root for that reason. Frame 0 keeps everything
# above the screen and hidden.

PANEL_AT = (480, 352)
# The answers sit in the panel's lower corners, clear of the play button beneath the dialog
# (its box is x 395 to 565), which the menu tests first.
RATE_BUTTONS = {"yes": (315, 206), "no": (645, 206)}
LIFT = 720  # how far above its place a piece waits off screen


def rate_dialog():
    # "rateusShow" (0-30, 0.5 s): the backdrop dims in, the panel and then the two answers drop
    # in with an overshoot. "rateusout" (40-70, 0.5 s): they fly back up and the dimming fades.
    def drop(name, at, delay):
        high = (at[0], at[1] + LIFT)
        return [
            track(name, "position", key(0, high), key(delay, high, "backOut"), key(delay + 22, at),
                  key(40 + delay // 2, at, "backIn"), key(62 + delay // 2, high)),
            track(name, "visible", key(0, False), key(1, True), key(70, False)),
        ]
    return scene(
        node("rateus",
             sprite("dim", "Armatures/dim.png", position=(480, 320), scale=(120, 80), opacity=0, visible=False),
             sprite("panel", "mainmenu/ratePanel.png", position=(PANEL_AT[0], PANEL_AT[1] + LIFT), visible=False),
             *[sprite(n, f"dialogs/{n}.png", position=(p[0], p[1] + LIFT), visible=False)
               for n, p in RATE_BUTTONS.items()],
             size=DESIGN, anchor=(0.5, 0.5), position=(480, 320)),
        animations=[animation("rateusShow", 0, 30), animation("rateusout", 40, 70)],
        tracks=[
            track("dim", "visible", key(0, False), key(1, True), key(70, False)),
            track("dim", "opacity", key(0, 0), key(1, 0), key(18, 160), key(50, 160), key(70, 0)),
            *drop("panel", PANEL_AT, 2),
            *drop("yes", RATE_BUTTONS["yes"], 6),
            *drop("no", RATE_BUTTONS["no"], 8),
        ],
    )


FILES = {
    "scenes/mainMenu.csb": main_menu(),
    "scenes/MainplayBtn.csb": play_button(),
    "scenes/MainmoreFun.csb": round_button("moreGames", "btn", "moreGames.png", 100, 8, 8),
    "scenes/Mainrateus.csb": round_button("rateUs", "btn", "mainmenu/rateUs.png", 100, 16, 12),
    "scenes/Maintitle.csb": title(),
    "scenes/mainChar1.csb": scene(character_root("mainChar1.csb"), **girl_timeline(260)),
    "scenes/mainChar2.csb": scene(character_root("mainChar2.csb"), **stylist_timeline(300)),
    "scenes/rateusland.csb": rate_dialog(),
}
