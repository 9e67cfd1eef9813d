"""The level-complete popup, "levelUpMenu.csb": a reward panel that bounces in over the
finished activity, a present that opens and lets a plush star out, a ribbon on top ("Text",
or "Text1" with a crown once every activity is done), the buttons home, replay and next along
the panel's lower edge, and the hidden more-games button; "heart0", "heart1" and "star" are
the particle systems the game restarts during the celebration.

The root spans the design area (960 x 640, anchor in the middle, placed at (480, 320)), so
the buttons' boxes in the root's space are where they are on the screen, which is where the
game tests the touches. The timeline never moves the root and leaves alone what the game
sets itself: the visibility of "Text", "Text1" and "next", and the hidden "moreGames".

"ToyRewardGiven" (frames 0-89, 1.48 s) is the celebration the game waits for before the
buttons work; "TextAni" (frames 90-450, 6 s) loops after it and starts in the pose the
celebration ends in."""

from scene_files import animation, key, node, particle, scene, sprite, track

CELEBRATION_END = 89   # 1.48 s: the game makes the buttons work 0.33 + 0.15 + 1.0 s after the start
LOOP_START, LOOP_END = 90, 450

POPUP_AT = (480, 310)
BUTTONS_Y = 116        # on the panel's lower edge
TOY_HIDDEN, TOY_OUT = (0, -80), (0, 30)
LID_ON = (0, 9)


def popup_node():
    return node(
        "popup",
        sprite("panel", "levelUp/panel.png"),
        sprite("rays", "levelUp/rays.png", position=(0, 24), scale=0),
        sprite("toy", "levelUp/toy.png", position=TOY_HIDDEN, scale=0.5),
        sprite("giftBox", "levelUp/giftBox.png", position=(0, -75)),
        sprite("giftLid", "levelUp/giftLid.png", position=LID_ON),
        sprite("Text", "levelUp/ribbonStars.png", position=(0, 172), scale=0),
        # Shown instead of "Text" when the last activity is done.
        sprite("Text1", "levelUp/ribbonCrown.png", position=(0, 172), scale=0, visible=False),
        position=POPUP_AT, scale=0.2, opacity=0)


def celebration_tracks():
    """The popup bounces in, the rays open, the present's lid pops off and the toy jumps out,
    wobbles, and the buttons pop up one after another."""
    return [
        track("dim", "opacity", key(0, 0), key(18, 150)),
        track("popup", "scale", key(0, 0.2, "backOut"), key(22, 1)),
        track("popup", "opacity", key(0, 0), key(8, 255)),
        track("popup/rays", "scale", key(0, 0), key(12, 0, "backOut"), key(36, 1)),
        track("popup/giftLid", "position", key(0, LID_ON), key(28, LID_ON, "quadOut"), key(46, (70, 120), "quadIn"),
              key(58, (120, 150))),
        track("popup/giftLid", "rotation", key(0, 0), key(28, 0), key(58, 40)),
        track("popup/giftLid", "opacity", key(0, 255), key(40, 255), key(58, 0)),
        # home and next are the frame's 72-unit pictures, shown as large as replay here.
        track("home", "scale", key(0, 0), key(48, 0, "backOut"), key(62, 1.25)),
        track("replay", "scale", key(0, 0), key(54, 0, "backOut"), key(68, 1)),
    ]


def pulses(start, end, every, rest, peak, ease="sineInOut"):
    """Keys from `start` to `end` swelling from `rest` to `peak` and back every `every` frames."""
    keys = []
    for frame in range(start, end + 1, every // 2):
        keys.append(key(frame, peak if ((frame - start) // (every // 2)) % 2 else rest, ease))
    return keys


def timeline_tracks():
    tracks = celebration_tracks()
    # Both ribbons pop in during the celebration and then swell gently, once a second.
    for ribbon in ("popup/Text", "popup/Text1"):
        tracks.append(track(ribbon, "scale", key(0, 0), key(14, 0, "backOut"), key(32, 1),
                            *pulses(LOOP_START, LOOP_END, 60, 1, 1.07)))
    tracks += [
        # The rays turn a degree a frame, a whole turn in each loop of "TextAni"; they rest for
        # the one frame between the two animations, so the loop starts where the celebration ends.
        track("popup/rays", "rotation", key(0, -CELEBRATION_END), key(CELEBRATION_END, 0), key(LOOP_START, 0),
              key(LOOP_END, 360)),
        # The toy jumps out of the present, wobbles on landing, then bobs and sways.
        track("popup/toy", "position", key(0, TOY_HIDDEN), key(26, TOY_HIDDEN, "backOut"), key(50, TOY_OUT),
              *pulses(LOOP_START, LOOP_END, 120, TOY_OUT, (0, 42))),
        track("popup/toy", "scale", key(0, 0.5), key(26, 0.5, "backOut"), key(50, 1)),
        track("popup/toy", "rotation", key(0, 0), key(50, 0, "sineInOut"), key(58, -8, "sineInOut"),
              key(66, 6, "sineInOut"), key(74, 0), key(LOOP_START, 0, "sineInOut"), key(120, 5, "sineInOut"),
              key(150, 0, "sineInOut"), key(180, -5, "sineInOut"), key(210, 0, "sineInOut"), key(240, 5, "sineInOut"),
              key(270, 0, "sineInOut"), key(300, -5, "sineInOut"), key(330, 0, "sineInOut"), key(360, 5, "sineInOut"),
              key(390, 0, "sineInOut"), key(420, -5, "sineInOut"), key(LOOP_END, 0)),
        # "next" pops up last and nods now and then to say where to go on.
        track("next", "scale", key(0, 0), key(60, 0, "backOut"), key(74, 1.25), key(LOOP_START, 1.25, "sineInOut"),
              key(105, 1.4, "sineInOut"), key(120, 1.25), key(270, 1.25, "sineInOut"), key(285, 1.4, "sineInOut"),
              key(300, 1.25), key(LOOP_END, 1.25)),
    ]
    return tracks


FILES = {
    "scenes/levelUpMenu.csb": scene(
        node("levelUpMenu",
             # A plum veil over the activity (the shared dimming picture, stretched).
             sprite("dim", "Armatures/dim.png", position=(480, 320), scale=(120, 80), opacity=0),
             popup_node(),
             sprite("home", "home.png", position=(340, BUTTONS_Y), scale=0),
             sprite("replay", "levelUp/replay.png", position=(480, BUTTONS_Y), scale=0),
             sprite("next", "next.png", position=(620, BUTTONS_Y), scale=0),
             # Hidden and shrunk to nothing by the game; drawn where the frame keeps it.
             sprite("moreGames", "moreGames.png", position=(910, 40), scale=0, opacity=0, visible=False),
             particle("heart0", "particles/levelUpHearts.plist", position=(232, 150)),
             particle("heart1", "particles/levelUpHearts.plist", position=(728, 150)),
             particle("star", "particles/levelUpStars.plist", position=(480, 340)),
             size=(960, 640), anchor=(0.5, 0.5), position=(480, 320)),
        animations=[animation("ToyRewardGiven", 0, CELEBRATION_END), animation("TextAni", LOOP_START, LOOP_END)],
        tracks=timeline_tracks(),
    ),
}
