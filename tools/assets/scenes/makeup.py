"""The hair and make-up activity: "makeUp.csb" (the salon, the tools, the colour book, the
progress bar, the face areas, the choice grid and the category buttons, with the two
characters nested in it) and the characters "level1_Char1.csb" (the stylist) and
"level1_Char2.csb" (the girl).

The game runs one timeline on the whole scene and pauses it on the tools' pick-up frames, so
every track keeps the tools at their rest places outside their own animations, and a frame
the game pauses on shows all the scene as it is at that moment of the activity: 20 the comb,
70 the shower, 120 the scissors, 590 the comb again and 1310 the brush, each at rest. Hair
layers, face targets, check marks, the bar, the tools of the make-up and the grid belong to the
game: no track touches them.

Lengths (60 frames a second): "scissorMove" snips the first lock until 2.333 s (the game hides
it then) and the second until 3.667 s, and is back at rest before the 5.3 s of the cut; the
characters' "ani1" and "breathing" fit in the 3.333 s and 2.333 s + 1 s the idle loop gives."""

from scene_files import animation, key, nested, node, particle, picture_box, scene, sprite, track

DESIGN = (960, 640)


def part(name, picture, origin, pivot=None, *children, **props):
    """A sprite cut from a figure drawn in one SVG space: `origin` is the figure point (y down)
    where the parent's (0, 0) lies, `pivot` the point it turns about (the middle if None)."""
    bx, by, bw, bh = picture_box(picture)
    px, py = pivot or (bx + bw / 2, by + bh / 2)
    anchor = (round((px - bx) / bw, 4), round((by + bh - py) / bh, 4))
    position = (round(px - origin[0], 2), round(origin[1] - py, 2))
    return sprite(name, picture, *children, position=position, anchor=anchor, **props)


def blinks(*frames):
    keys = [key(0, False)]
    for f in frames:
        keys += [key(f, True), key(f + 7, False)]
    return keys


def breath(start, end, full=(1.012, 1.02)):
    mid = (start + end) // 2
    return [key(start, (1, 1), "sineInOut"), key((start + mid) // 2, full, "sineInOut"), key(mid, (1, 1), "sineInOut"),
            key((mid + end) // 2, full, "sineInOut"), key(end, (1, 1))]


# --- The girl: figure space 300 x 480, feet at (150, 480), neck at (150, 190) -------------------

G = "makeUp/girl"
NECK = (150, 190)


def girl():
    f = NECK
    face = [
        node("hairBackBone", part("hairComb3", f"{G}/hairBack.png", f)),
        part("face", f"{G}/face.png", f),
        node("lensBone", part("lens", f"{G}/eyes.png", f)),
        part("eyesShut", f"{G}/eyesShut.png", f, visible=False),
        part("blushOn", "makeUp/item_0/1.png", f, opacity=0),
        part("eyeShade", "makeUp/item_1/1.png", f, opacity=0),
        node("lipsBone", part("lipStick", "makeUp/item_2/1.png", f, opacity=0)),
        node("hairBone1", part("hairComb2", f"{G}/hairFront.png", f)),
        node("hairBone2", part("hairCut1", f"{G}/lockLeft.png", f)),
        node("hairBone3", part("hairCut2", f"{G}/lockRight.png", f), part("hairComb1", f"{G}/hairMessy.png", f)),
        node("hairColorBone1", part("hairColor1", f"{G}/colourPink.png", f, opacity=0, visible=False),
             part("hairColor2", f"{G}/brushPink.png", f, opacity=0, visible=False)),
        node("hairColorBone2", part("hairColor3", f"{G}/colourPurple.png", f, opacity=0, visible=False),
             part("hairColor4", f"{G}/brushPurple.png", f, opacity=0, visible=False)),
    ]
    root = node(
        "girl",
        part("shadow", f"{G}/shadow.png", (0, 480)),
        part("chair", f"{G}/chair.png", (0, 480)),
        node("centreBone",
             node("bodyBone",
                  part("body", f"{G}/body.png", (150, 480)),
                  node("neckBone", node("faceBone", *face), position=(0, 480 - NECK[1]))),
             position=(150, 0)),
        size=(300, 480), anchor=(0.5, 0))
    # ani1 (0-180, 3 s): tilts her head left and right, bounces happily in the chair, blinks.
    # breathing (190-370, 3 s): two slow breaths and a blink.
    return scene(
        root,
        animations=[animation("ani1", 0, 180), animation("breathing", 190, 370)],
        tracks=[
            track("centreBone/bodyBone/neckBone", "rotation", key(0, 0, "sineInOut"), key(30, 6, "sineInOut"),
                  key(70, -6, "sineInOut"), key(110, 5, "sineInOut"), key(150, 0)),
            track("centreBone/bodyBone", "scale", key(0, (1, 1)), key(110, (1, 1), "quadOut"), key(120, (1.03, 0.97), "quadOut"),
                  key(130, (0.99, 1.03), "quadOut"), key(140, (1.02, 0.98), "quadOut"), key(150, (1, 1)), key(180, (1, 1)),
                  *breath(190, 370)),
            track("centreBone/bodyBone/neckBone/faceBone/eyesShut", "visible", *blinks(40, 160, 260, 350)),
        ],
    )


# --- The stylist: figure space 200 x 400, feet at (100, 400) -----------------------------------

S = "makeUp/stylist"
SHOULDER, ELBOW, WRIST, NECK_S = (70, 182), (34, 228), (28, 170), (102, 160)


def stylist():
    hand = node("rightHandBone",
                part("hand", f"{S}/hand.png", WRIST),
                part("tool1", f"{S}/roundBrush.png", WRIST),
                part("tool2", f"{S}/powderBrush.png", WRIST, visible=False),
                position=(WRIST[0] - ELBOW[0], ELBOW[1] - WRIST[1]))
    arm = node("rightArmBone",
               part("upperArm", f"{S}/upperArm.png", SHOULDER),
               node("rightArmBone1", part("foreArm", f"{S}/foreArm.png", ELBOW), hand,
                    position=(ELBOW[0] - SHOULDER[0], SHOULDER[1] - ELBOW[1])),
               position=(SHOULDER[0] - 100, 400 - SHOULDER[1]))
    root = node(
        "stylist",
        part("shadow", f"{S}/shadow.png", (0, 400)),
        node("centreBone",
             part("body", f"{S}/body.png", (100, 400)),
             node("headBone", part("head", f"{S}/head.png", NECK_S, NECK_S),
                  part("eyesShut", f"{S}/eyesShut.png", NECK_S, visible=False),
                  position=(NECK_S[0] - 100, 400 - NECK_S[1])),
             arm,
             position=(100, 0)),
        size=(200, 400), anchor=(0.5, 0))
    # ani1 (0-180, 3 s): waves her brush in little strokes towards the girl, nodding along.
    # breathing (190-370, 3 s): two slow breaths and a blink.
    return scene(
        root,
        animations=[animation("ani1", 0, 180), animation("breathing", 190, 370)],
        tracks=[
            track("centreBone", "scale", key(0, (1, 1)), key(180, (1, 1)), *breath(190, 370)),
            track("centreBone/rightArmBone", "rotation", key(0, 0, "sineInOut"), key(30, -18, "sineInOut"),
                  key(50, -8, "sineInOut"), key(70, -18, "sineInOut"), key(90, -8, "sineInOut"), key(110, -18, "sineInOut"),
                  key(150, 0)),
            track("centreBone/rightArmBone/rightArmBone1", "rotation", key(0, 0, "sineInOut"), key(30, -12, "sineInOut"),
                  key(50, 6, "sineInOut"), key(70, -12, "sineInOut"), key(90, 6, "sineInOut"), key(110, -12, "sineInOut"),
                  key(150, 0)),
            track("centreBone/headBone", "rotation", key(0, 0, "sineInOut"), key(40, -5, "sineInOut"), key(80, 3, "sineInOut"),
                  key(120, -4, "sineInOut"), key(160, 0)),
            track("centreBone/headBone/eyesShut", "visible", *blinks(20, 130, 230, 330)),
        ],
    )


# --- The scene ----------------------------------------------------------------------------------

COMB, SHOWER, SCISSOR, BRUSH = (208.39, 54.86), (309.94, 132.55), (151.07, 135.63), (59.59, 154.8)
MAKEUP_TOOLS = (210, 300)
GIRL_AT, STYLIST_AT = (470, 20), (700, 20)
BOOK_AT, BOOK_BTN = (470, 250), (270, 440)
PAGE1, PAGE2 = (-80, 4), (80, 4)
# The category buttons stand 111 apart (their 76-unit pictures, pulsing to 1.14, keep 24 units
# between them) and the top one keeps 24 units below the banner strip (y 544).
BUTTON_X, BUTTON_YS, BUTTON_OUT = 60, (476, 365, 254, 143), -80
# Snipping places: the tips of the open blades on each long lock (figure (80, 175) and (224, 175)).
LOCK1, LOCK2 = (365, 325), (579, 325)
BRUSH_OUT = (-100, BRUSH[1])
# A cut lock drops from where it hung (the middle of its picture in the girl's figure) to the
# floor, turning, and fades: (from, to, turn).
CUT1 = ((400, 275), (372, 40), -70)
CUT2 = ((540, 275), (570, 40), 70)


def figure_to_world(p):
    return (GIRL_AT[0] - 150 + p[0], GIRL_AT[1] + 480 - p[1])


def hint(start, rest, dy=8, wiggle=6):
    """A gentle bob and wiggle of 40 frames around `rest`; the middle frame (start + 20) is the
    tool resting still, the pick-up pose."""
    up = (rest[0], rest[1] + dy)
    pos = [key(start, rest, "sineInOut"), key(start + 10, up, "sineInOut"), key(start + 20, rest, "sineInOut"),
           key(start + 30, up, "sineInOut"), key(start + 40, rest)]
    rot = [key(start, 0, "sineInOut"), key(start + 10, -wiggle, "sineInOut"), key(start + 20, 0, "sineInOut"),
           key(start + 30, wiggle, "sineInOut"), key(start + 40, 0)]
    return pos, rot


def snips(start, end):
    """The upper blade closing onto the lower one (28 degrees) and opening again, six times a
    second."""
    keys = []
    for f in range(start, end, 10):
        keys += [key(f, 0, "quadIn"), key(f + 5, 28, "quadOut")]
    return keys + [key(end, 0)]


def make_up():
    comb_pos1, comb_rot1 = hint(0, COMB)
    comb_pos2, comb_rot2 = hint(570, COMB)
    shower_pos, shower_rot = hint(50, SHOWER)
    sc_pos, sc_rot = hint(100, SCISSOR)
    br_pos, br_rot = hint(1290, BRUSH)
    rects = [("rect", (415, 345), (110, 35)), ("rect2", (425, 372), (90, 44)), ("rect3", (448, 336), (44, 28)),
             ("rect4", (425, 372), (90, 44))]
    hands = [(392, 362), (398, 402), (424, 350), (398, 396)]
    root = node(
        "makeUp",
        sprite("bg", "makeUp/bg.png", position=(480, 320)),
        nested("char1", "level1_Char1.csb", position=STYLIST_AT, z=1),
        nested("char2", "level1_Char2.csb", position=GIRL_AT, z=2),
        node("dummyHead", position=(380, 310), size=(180, 180)),
        *[node(n, position=p, size=s, visible=False) for n, p, s in rects],
        sprite("bar", "makeUp/bar.png", sprite("bar1", "makeUp/bar1.png", position=(7, 17), anchor=(0, 0.5), scale=(0, 1)),
               position=(470, 522), visible=False, z=4),
        sprite("comb", "makeUp/comb.png", position=COMB, z=5),
        sprite("shower", "makeUp/shower.png",
               particle("showerParticle", "particles/makeUpWater.plist", position=(38, 74)),
               position=SHOWER, z=5),
        sprite("scissor", "makeUp/scissor.png",
               sprite("scissorTop", "makeUp/scissorTop.png", position=(52, 35), anchor=(round(52 / 120, 4), 0.5)),
               position=SCISSOR, z=5),
        sprite("brush", "makeUp/brush.png", position=BRUSH_OUT, z=5),
        sprite("cutLock1", "makeUp/girl/lockLeft.png", position=CUT1[0], visible=False, z=4),
        sprite("cutLock2", "makeUp/girl/lockRight.png", position=CUT2[0], visible=False, z=4),
        particle("hairFall", "particles/makeUpHairFall.plist", position=(470, 390), z=6),
        particle("starParticle", "particles/makeUpSparkle.plist", position=(470, 420), z=6),
        particle("shineStar", "particles/makeUpShine.plist", position=(470, 400), z=6),
        sprite("bookBtn", "makeUp/bookBtn.png", position=BOOK_BTN, visible=False, z=5),
        node("book",
             sprite("bookPic", "makeUp/book.png"),
             sprite("page1", "makeUp/page1.png", position=PAGE1),
             sprite("page2", "makeUp/page2.png", position=PAGE2),
             sprite("tick1", "makeUp/tick.png", position=(PAGE1[0] + 40, PAGE1[1] - 60), visible=False),
             sprite("tick2", "makeUp/tick.png", position=(PAGE2[0] + 40, PAGE2[1] - 60), visible=False),
             sprite("bookHand", "makeUp/pointer.png", position=(PAGE1[0], PAGE1[1] - 70)),
             position=BOOK_AT, visible=False, z=8),
        sprite("blushOn", "makeUp/blushTool.png", position=MAKEUP_TOOLS, visible=False, z=5),
        sprite("eyeMakeUp", "makeUp/eyeTool.png", position=MAKEUP_TOOLS, scale=0.78, visible=False, z=5),
        sprite("lipStick", "makeUp/lipstick/1.png", position=MAKEUP_TOOLS, scale=0.5, visible=False, z=5),
        *[sprite(f"handP{i}", "makeUp/handP.png", position=p, visible=False, z=7) for i, p in enumerate(hands)],
        *[sprite(f"btn{i + 1}", f"makeUp/btn{i + 1}.png", position=(BUTTON_OUT, y), z=5) for i, y in enumerate(BUTTON_YS)],
        node("grid",
             # The arrows' touch areas (72 by 72) keep 24 units from the thumbnails, the screen's
             # foot and the banner strip.
             sprite("panel", "makeUp/panel.png", position=(45, 209)),
             sprite("up", "makeUp/up.png", position=(45, 429), z=4),
             sprite("down", "makeUp/down.png", position=(45, -17), z=4),
             position=(740, 53), size=(90, 470), visible=False, z=9),
        size=DESIGN)

    button_tracks = []
    for i, y in enumerate(BUTTON_YS):
        s = 1340 + 8 * i
        p = 1410 + 12 * i
        button_tracks += [
            track(f"btn{i + 1}", "position", key(0, (BUTTON_OUT, y)), key(s, (BUTTON_OUT, y), "backOut"), key(s + 30, (BUTTON_X, y))),
            track(f"btn{i + 1}", "scale", key(0, 1), *([key(1410, 1)] if p > 1410 else []), key(p, 1, "sineInOut"),
                  key(p + 12, 1.14, "sineInOut"), key(p + 24, 1), *([key(1470, 1)] if p + 24 < 1470 else [])),
        ]
    hand_at = lambda page: (page[0], page[1] - 70)
    return scene(
        root,
        animations=[
            animation("combAni", 0, 40), animation("showerAni", 50, 90), animation("scissorAni", 100, 140),
            animation("scissorMove", 150, 420), animation("bookAni", 430, 470), animation("hanPointing", 475, 535),
            animation("bookGo", 540, 565), animation("combAni1", 570, 610), animation("colorCome", 1200, 1260),
            animation("bruhsAni", 1290, 1330), animation("makeUpBtnsCome", 1340, 1400), animation("blink", 1410, 1470),
        ],
        tracks=[
            track("comb", "position", *comb_pos1, *comb_pos2),
            track("comb", "rotation", *comb_rot1, *comb_rot2),
            track("shower", "position", *shower_pos),
            track("shower", "rotation", *shower_rot),
            # The scissors bob, then fly to the left lock and snip, turn round to the right lock and
            # snip, and come back to their place.
            track("scissor", "position", *sc_pos, key(150, SCISSOR, "sineInOut"), key(180, LOCK1), key(290, LOCK1, "sineInOut"),
                  key(325, LOCK2), key(370, LOCK2, "sineInOut"), key(420, SCISSOR)),
            track("scissor", "rotation", *sc_rot, key(150, 0), key(290, 0, "sineInOut"), key(325, 180), key(370, 180, "sineInOut"),
                  key(420, 0)),
            track("scissor/scissorTop", "rotation", key(100, 0), key(110, 8, "sineInOut"), key(120, 0, "sineInOut"),
                  key(130, 8, "sineInOut"), key(140, 0), *snips(180, 290), *snips(330, 370)),
            # The game hides each lock on the girl as the scissors close on it (frames 290 and 370):
            # a copy of it falls to the floor from there and fades.
            *[t for name, (a, b, turn), at in (("cutLock1", CUT1, 290), ("cutLock2", CUT2, 370)) for t in (
                track(name, "visible", key(0, False), key(at, True), key(419, False)),
                track(name, "position", key(at, a, "quadIn"), key(at + 36, b)),
                track(name, "rotation", key(at, 0, "quadIn"), key(at + 36, turn)),
                track(name, "opacity", key(at, 255), key(at + 36, 255), key(at + 48, 0)),
            )],
            track("bookBtn", "visible", key(0, False), key(430, True), key(565, False)),
            track("bookBtn", "scale", key(430, 1, "sineInOut"), key(440, 1.15, "sineInOut"), key(450, 1, "sineInOut"),
                  key(460, 1.15, "sineInOut"), key(470, 1), key(540, 1, "sineIn"), key(560, 0.3)),
            track("book", "visible", key(0, False), key(475, True), key(565, False)),
            track("book", "position", key(540, BOOK_AT, "sineIn"), key(565, BOOK_BTN)),
            track("book", "scale", key(540, 1, "sineIn"), key(565, 0.1)),
            track("book/bookHand", "position", key(475, hand_at(PAGE1), "sineInOut"), key(490, hand_at(PAGE1), "sineInOut"),
                  key(505, hand_at(PAGE2), "sineInOut"), key(520, hand_at(PAGE2), "sineInOut"), key(535, hand_at(PAGE1))),
            track("book/bookHand", "scale", key(475, 1), key(482, 0.85), key(489, 1), key(505, 1), key(512, 0.85),
                  key(519, 1), key(535, 1)),
            track("brush", "position", key(0, BRUSH_OUT), key(1200, BRUSH_OUT, "backOut"), key(1260, BRUSH), *br_pos),
            track("brush", "rotation", key(0, -40), key(1200, -40, "backOut"), key(1260, 0), *br_rot),
            *button_tracks,
        ],
    )


FILES = {
    "scenes/makeUp.csb": make_up(),
    "scenes/level1_Char1.csb": stylist(),
    "scenes/level1_Char2.csb": girl(),
}
