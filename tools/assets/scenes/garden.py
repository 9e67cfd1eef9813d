"""The garden activity: "level3.csb" (the garden, the picture book, the tools, the flowers and
the vase, with the players, the watching children and the button panel nested in it), the
button panel "level3_Btns.csb", the three players "level3_CharPaly1.csb" to "level3_CharPaly3.csb"
and the two watching children "level3_Char1.csb" and "level3_Char2.csb".

Every timeline runs at 60 frames a second. The game waits fixed times after each animation
it plays once, so each one is at most that long: a "Come" 1.0 s, a dig 3.93 s and 4.5 s, a
seed drop and a watering 3.333 s, the clock 7.6666 s, a flower into the vase 1.0 s, the
finish 1.5 s. Frames the game pauses on: 300 of the scene (the bike ride at rest, where it
starts and ends), 2330, 2430, 2530, 2630 (flower 1 to 4 at home, the ones before it in the
vase), 50 of the panel (every button at rest), 20 of the panel (every button gone) and 20 of
each player (standing at rest)."""

from scene_files import animation, key, nested, node, particle, picture_box, scene, sprite
from scene_files import track as _track

G = "garden"


def track(path, prop, *keys):
    """A track whose keys at one frame collapse into the last of them (a hold that ends where
    the next move begins reads better in the description than in the file)."""
    return _track(path, prop, *dedupe(keys))


def part(name, picture, origin, pivot=None, *children, **props):
    """A sprite cut from a figure drawn in one SVG space: `origin` is the point of that space
    (y down) where the parent's (0, 0) lies, `pivot` the point it turns about."""
    bx, by, bw, bh = picture_box(picture)
    px, py = pivot or (bx + bw / 2, by + bh / 2)
    anchor = (round((px - bx) / bw, 4), round((by + bh - py) / bh, 4))
    position = (round(px - origin[0], 2), round(origin[1] - py, 2))
    return sprite(name, picture, *children, position=position, anchor=anchor, **props)


# --- Children: one figure space of 180 by 300, feet at (90, 300) ------------------------------

FIG = (180, 300)
FEET = (90, 300)
NECK = (90, 150)
SHOULDER = (120, 166)


def kid(root_name, folder, *extra):
    head = f"{G}/kids/{folder}/head.png"
    bx, by, _, bh = picture_box(head)
    return node(
        root_name,
        node("figure",
             part("body", f"{G}/kids/{folder}/body.png", FEET),
             part("head", head, FEET, NECK,
                  part("eyes", f"{G}/kids/{folder}/eyesShut.png", (bx, by + bh), visible=False)),
             part("arm", f"{G}/kids/{folder}/arm.png", FEET, SHOULDER),
             *extra,
             position=(FEET[0], 0)),
        size=FIG, anchor=(0.5, 0),
    )


def blinks(*frames):
    keys = [key(0, False)]
    for f in frames:
        keys += [key(f, True), key(f + 7, False)]
    return keys


def breath(start, end):
    """Scale keys of two slow breaths between `start` and `end`, at rest on both ends."""
    q = (end - start) / 4
    return [key(start, (1, 1), "sineInOut"), key(round(start + q), (1.01, 1.02), "sineInOut"),
            key(round(start + 2 * q), (1, 1), "sineInOut"), key(round(start + 3 * q), (1.01, 1.02), "sineInOut"),
            key(end, (1, 1))]


# Players: frame 20 is the rest pose; "play" (20-80, 1 s) loops while the button is held and
# starts and ends at rest; "breathing" (90-210, 2 s) loops when the finger lifts.
PLAY = (20, 80)
BREATH = (90, 210)


def note_tracks(name, x0, y0, start):
    """A music note that floats up from (x0, y0) and fades within one play loop."""
    s, e = PLAY
    return [
        track(f"figure/{name}", "position", key(s, (x0, y0)), key(start, (x0, y0), "sineOut"),
              key(start + 36, (x0 + 26, y0 + 70)), key(start + 37, (x0, y0))),
        track(f"figure/{name}", "opacity", key(s, 0), key(start, 0), key(start + 6, 255), key(start + 30, 255),
              key(start + 36, 0)),
    ]


def player_ball():
    # The girl tosses the ball up from her hand and catches it, once a second.
    s, e = PLAY
    ball_rest = (52, 58)
    return scene(
        kid("charPlay1", "ball", sprite("ball", f"{G}/ball.png", position=ball_rest)),
        animations=[animation("play", *PLAY), animation("breathing", *BREATH)],
        tracks=[
            track("figure/arm", "rotation", key(0, 0), key(s, 0, "sineOut"), key(s + 10, -40, "sineIn"),
                  key(s + 16, -10, "sineInOut"), key(s + 44, -10, "sineOut"), key(s + 52, -30, "sineInOut"), key(e, 0)),
            track("figure/ball", "position", key(0, ball_rest), key(s, ball_rest, "sineIn"), key(s + 12, (70, 110), "quadOut"),
                  key(s + 30, (76, 236), "quadIn"), key(s + 50, (64, 96), "sineOut"), key(e, ball_rest)),
            track("figure/ball", "rotation", key(0, 0), key(s + 12, 0), key(s + 30, 120, "sineInOut"), key(s + 50, 0)),
            track("figure", "scale", key(0, (1, 1)), key(s, (1, 1), "sineOut"), key(s + 8, (1.03, 0.96), "sineInOut"),
                  key(s + 18, (0.99, 1.02), "sineInOut"), key(s + 52, (1.02, 0.97), "sineInOut"), key(e, (1, 1)),
                  *breath(*BREATH)),
            track("figure/head", "rotation", key(0, 0), key(s + 12, 0, "sineInOut"), key(s + 30, -10, "sineInOut"),
                  key(e, 0)),
            track("figure/head/eyes", "visible", *blinks(120, 180)),
        ],
    )


def player_drum():
    s, e = PLAY
    return scene(
        kid("charPlay2", "drum",
            sprite("drum", f"{G}/drum.png", position=(6, 46)),
            sprite("stick", f"{G}/stick.png", position=(46, 64), anchor=(0.5, 0.1), rotation=-30),
            sprite("note1", f"{G}/note.png", position=(-60, 200), opacity=0),
            sprite("note2", f"{G}/note.png", position=(60, 220), opacity=0)),
        animations=[animation("play", *PLAY), animation("breathing", *BREATH)],
        tracks=[
            # Two beats per loop: the stick comes down on the drum and the arm follows it.
            track("figure/stick", "rotation", key(0, -30), key(s, -30, "quadIn"), key(s + 10, -100, "quadOut"),
                  key(s + 20, -30, "quadIn"), key(s + 40, -100, "quadOut"), key(s + 50, -30), key(e, -30)),
            track("figure/arm", "rotation", key(0, 0), key(s, 0, "quadIn"), key(s + 10, 20, "quadOut"),
                  key(s + 20, 0, "quadIn"), key(s + 40, 20, "quadOut"), key(s + 50, 0), key(e, 0)),
            track("figure/drum", "scale", key(0, 1), key(s + 10, 1), key(s + 12, 1.08), key(s + 18, 1),
                  key(s + 40, 1), key(s + 42, 1.08), key(s + 48, 1)),
            track("figure/head", "rotation", key(0, 0), key(s, 0, "sineInOut"), key(s + 15, 6, "sineInOut"),
                  key(s + 45, -6, "sineInOut"), key(e, 0)),
            *note_tracks("note1", -60, 200, s + 4),
            *note_tracks("note2", 60, 220, s + 22),
            track("figure", "scale", *breath(*BREATH)),
            track("figure/head/eyes", "visible", *blinks(130, 190)),
        ],
    )


def player_trumpet():
    s, e = PLAY
    return scene(
        kid("charPlay3", "trumpet",
            sprite("trumpet", f"{G}/trumpet.png", position=(52, 166), anchor=(0.05, 0.5), rotation=-10),
            sprite("note1", f"{G}/note.png", position=(110, 210), opacity=0),
            sprite("note2", f"{G}/note.png", position=(120, 180), opacity=0)),
        animations=[animation("play", *PLAY), animation("breathing", *BREATH)],
        tracks=[
            # She blows: the trumpet lifts, her body swells and the notes come out of the bell.
            track("figure/trumpet", "rotation", key(0, -10), key(s, -10, "sineInOut"), key(s + 30, -22, "sineInOut"),
                  key(e, -10)),
            track("figure/trumpet", "scale", key(0, 1), key(s, 1, "sineInOut"), key(s + 15, 1.08, "sineInOut"),
                  key(s + 30, 1, "sineInOut"), key(s + 45, 1.08, "sineInOut"), key(e, 1)),
            track("figure/head", "rotation", key(0, 0), key(s, 0, "sineInOut"), key(s + 30, -8, "sineInOut"),
                  key(e, 0)),
            track("figure", "scale", key(0, (1, 1)), key(s, (1, 1), "sineInOut"), key(s + 30, (1.03, 1.02), "sineInOut"),
                  key(e, (1, 1)), *breath(*BREATH)),
            *note_tracks("note1", 110, 210, s + 2),
            *note_tracks("note2", 120, 180, s + 22),
            track("figure/head/eyes", "visible", *blinks(110, 170)),
        ],
    )


# Watching children: "ani1" (0-190, 3.2 s, under the 3.333 s before "breathing") waves and
# hops; "breathing" (200-330, 2.2 s, under 2.333 s) breathes and blinks.
def watcher(root_name, folder, wave_sign):
    return scene(
        kid(root_name, folder),
        animations=[animation("ani1", 0, 190), animation("breathing", 200, 330)],
        tracks=[
            track("figure/arm", "rotation", key(0, 0), key(20, 0, "sineInOut"), key(44, -130 * wave_sign, "sineInOut"),
                  key(58, -105 * wave_sign, "sineInOut"), key(72, -135 * wave_sign, "sineInOut"),
                  key(86, -105 * wave_sign, "sineInOut"), key(100, -130 * wave_sign, "sineInOut"), key(130, 0)),
            track("figure", "position", key(0, (FEET[0], 0)), key(136, (FEET[0], 0), "quadOut"),
                  key(150, (FEET[0], 24), "quadIn"), key(164, (FEET[0], 0)), key(190, (FEET[0], 0))),
            track("figure", "scale", key(0, (1, 1)), key(132, (1, 1)), key(136, (1.04, 0.96)), key(142, (1, 1)),
                  key(164, (1, 1)), key(168, (1.04, 0.96)), key(176, (1, 1)), *breath(200, 330)),
            track("figure/head", "rotation", key(0, 0), key(30, 0, "sineInOut"), key(50, 6 * wave_sign, "sineInOut"),
                  key(110, 6 * wave_sign, "sineInOut"), key(130, 0)),
            track("figure/head/eyes", "visible", *blinks(12, 176, 240, 310)),
        ],
    )


# --- Button panel ----------------------------------------------------------------------------
# "btnCome" (20-50): the four buttons pop in one after another; frame 20 has them all gone,
# frame 50 all at rest. "btnAni1" to "btnAni4" (1 s loops): the button to hold pulses.

BTN_AT = [(300, 440), (420, 440), (540, 440), (660, 440)]
BTN_ANI = [(60, 120), (130, 190), (200, 260), (270, 330)]


def buttons():
    tracks = []
    for k in range(4):
        name = f"btn{k + 1}"
        scale = [key(0, 0), key(20 + 6 * k, 0, "backOut"), key(32 + 6 * k, 1)]
        rot = [key(0, 0)]
        for j, (a, b) in enumerate(BTN_ANI):
            if j == k:
                scale += [key(a, 1, "sineInOut"), key(a + 15, 1.15, "sineInOut"), key(a + 30, 1, "sineInOut"),
                          key(a + 45, 1.1, "sineInOut"), key(b, 1)]
                rot += [key(a, 0, "sineInOut"), key(a + 15, -8, "sineInOut"), key(a + 30, 8, "sineInOut"),
                        key(a + 45, 0), key(b, 0)]
        tracks += [track(name, "scale", *scale), track(name, "rotation", *rot)]
    return scene(
        node("btns", *[sprite(f"btn{k + 1}", f"{G}/btn{k + 1}.png", position=BTN_AT[k], scale=0) for k in range(4)],
             size=(960, 640)),
        animations=[animation("btnCome", 20, 50)] +
                   [animation(f"btnAni{k + 1}", *BTN_ANI[k]) for k in range(4)],
        tracks=tracks,
        last_frame=330,
    )


# --- The scene -------------------------------------------------------------------------------

A = {
    "musicCome": (0, 50), "musicGo": (55, 105), "slideCome": (110, 170), "slideAni": (180, 300),
    "slideDone": (300, 340), "bookCome": (340, 390), "bookGo": (390, 430),
    "diggerCome": (430, 470), "diggerAni1": (470, 510), "dig1": (510, 710), "diggerAni2": (710, 750),
    "dig2": (750, 980), "seedCome": (980, 1020), "seedAni1": (1020, 1060), "seedDrop1": (1060, 1210),
    "seedAni2": (1210, 1250), "seedDrop2": (1250, 1400), "showerCome": (1400, 1440),
    "showerAni1": (1440, 1480), "showerMove1": (1480, 1630), "showerAni2": (1630, 1670),
    "showerMove2": (1670, 1820), "timeClock": (1820, 2270), "zommInFlowerCome": (2270, 2330),
    "flowerAni1": (2330, 2390), "flowerMove1": (2390, 2430), "flowerAni2": (2430, 2490),
    "flowerMove2": (2490, 2530), "flowerAni3": (2530, 2590), "flowerMove3": (2590, 2630),
    "flowerAni4": (2630, 2690), "flowerMove4": (2690, 2740), "flowerDone": (2740, 2830),
}

PLAYER_AT = (480, 60)
CHAR_AT = [(92, 40), (776, 40)]
SPOTS = [250, 370, 610, 730]      # x of the four planting spots, on the bed
SOIL_Y = 112                      # where the flowers' stems stand
FLOWER_ANCHOR = (0.5, 0.2)        # 32 units above the stem's foot
FLOWER_HOME = [(x, SOIL_Y + 32) for x in SPOTS]
VASE_AT = (490, 275)
STOOL_AT = (490, 170)
VASE_SLOTS = [((468, 300), -16), ((484, 308), -5), ((498, 308), 6), ((513, 300), 17)]
PENCIL_HOMES = [(64.94, 403.12), (64.94, 335.02), (64.94, 266.93), (64.94, 198.83), (64.94, 130.74),
                (64.94, 62.64)]
# Where the child rubs each colour in (boxes in the scene's space): the wall, the balloon, the
# basket, the door, the tree and the roof of the book's drawing.
COLOUR_BOXES = [((292, 282), (96, 72)), ((686, 312), (72, 92)), ((687, 222), (40, 30)), ((342, 258), (40, 56)),
                ((463, 300), (72, 72)), ((312, 352), (110, 40))]
BIKE_REST = (480, 170)
OFF_RIGHT = 1100
OFF_LEFT = -160
TOOL_REST = [(312, 200), (672, 200)]   # digger blade tip, over spots 1-2 and 3-4
BAG_REST = [(312, 270), (672, 270)]
CAN_REST = [(320, 280), (680, 280)]
CLOCK_AT = (490, 430)
SHINES = [(420, 380), (560, 400), (440, 250), (545, 230), (490, 440)]  # around the vase


def hint_bob(start, end, rest, up=8):
    """Position keys of a gentle bob above `rest` over one loop that ends where it starts."""
    mid = (start + end) // 2
    return [key(start, rest, "sineInOut"), key(mid, (rest[0], rest[1] + up), "sineInOut"), key(end, rest)]


def scene_tracks():
    t = []
    a = A
    # Players: one at a time; the first leaves and the second comes with "musicCome", the
    # third replaces the second with "musicGo", the bike replaces the third with "slideCome".
    off_l, off_r = (OFF_LEFT, PLAYER_AT[1]), (OFF_RIGHT, PLAYER_AT[1])
    s, e = a["musicCome"]
    t += [track("charPlay1", "position", key(0, PLAYER_AT), key(s, PLAYER_AT, "backIn"), key(s + 30, off_l)),
          track("charPlay1", "visible", key(0, True), key(s + 30, False))]
    s2, e2 = a["musicGo"]
    t += [track("charPlay2", "position", key(0, off_r), key(s + 10, off_r, "backOut"), key(e, PLAYER_AT),
                key(s2, PLAYER_AT, "backIn"), key(s2 + 30, off_l)),
          track("charPlay2", "visible", key(0, False), key(s + 10, True), key(s2 + 30, False))]
    s3, e3 = a["slideCome"]
    t += [track("charPlay3", "position", key(0, off_r), key(s2 + 10, off_r, "backOut"), key(e2, PLAYER_AT),
                key(s3, PLAYER_AT, "backIn"), key(s3 + 30, off_l)),
          track("charPlay3", "visible", key(0, False), key(s2 + 10, True), key(s3 + 30, False))]
    # The bike rides in, rides to and fro while the button is held (loop, at rest on both
    # ends: frame 300), and rides off to the right.
    ra, rb = a["slideAni"]
    ds, de = a["slideDone"]
    bx, by = BIKE_REST
    t += [track("bike", "position", key(0, (OFF_LEFT - 60, by)), key(s3 + 10, (OFF_LEFT - 60, by), "sineOut"),
                key(e3, BIKE_REST), key(ra, BIKE_REST, "sineInOut"), key(ra + 30, (bx + 150, by), "sineInOut"),
                key(ra + 90, (bx - 150, by), "sineInOut"), key(rb, BIKE_REST), key(ds, BIKE_REST, "sineIn"),
                key(de, (OFF_RIGHT + 60, by))),
          track("bike", "rotation", key(0, 0), key(ra, 0), key(ra + 28, -3), key(ra + 34, 0), key(ra + 88, 3),
                key(ra + 94, 0), key(rb, 0)),
          track("bike/rider", "position", key(0, (-7, 44)), key(ra, (-7, 44)), key(ra + 15, (-7, 48)), key(ra + 30, (-7, 44)),
                key(ra + 45, (-7, 48)), key(ra + 60, (-7, 44)), key(ra + 75, (-7, 48)), key(ra + 90, (-7, 44)),
                key(ra + 105, (-7, 48)), key(rb, (-7, 44)))]
    for w in ("bike/wheel1", "bike/wheel2"):
        t.append(track(w, "rotation", key(0, -540), key(s3 + 10, -540), key(e3, 0), key(ra, 0), key(ra + 30, 270),
                       key(ra + 90, -270), key(rb, 0), key(ds, 0, "sineIn"), key(de, 540)))
    # The two watching children step aside for the book and come back for the garden.
    bs, be = a["bookCome"]
    gs, ge = a["bookGo"]
    for i, (x, y) in enumerate(CHAR_AT):
        away = (-120 if i == 0 else 1080, y)
        t.append(track(f"char{i + 1}", "position", key(0, (x, y)), key(bs, (x, y), "sineIn"), key(bs + 24, away),
                       key(gs + 10, away, "sineOut"), key(ge, (x, y))))
    # The picture book rises in with the pencils and goes down after the sixth colour.
    t.append(track("book", "position", key(0, (0, -640)), key(bs, (0, -640), "backOut"), key(be, (0, 0)),
                   key(gs, (0, 0), "backIn"), key(ge, (0, -640))))
    for i, (x, y) in enumerate(PENCIL_HOMES):
        t.append(track(f"pencil{i + 1}", "position", key(0, (-90, y)), key(bs + 4 * i, (-90, y), "backOut"),
                       key(bs + 26 + 4 * i, (x, y)), key(gs + 2 * i, (x, y), "backIn"), key(gs + 20 + 2 * i, (-90, y))))
    t += garden_tracks()
    t += flower_tracks()
    return t


def garden_tracks():
    a = A
    t = []
    # The spade: comes in, bobs, digs two holes on the left, bobs, digs two on the right, goes.
    dc, dce = a["diggerCome"]
    d1, d1e = a["dig1"]
    d2, d2e = a["dig2"]
    r1, r2 = TOOL_REST
    dig_keys = [key(0, (OFF_RIGHT, r1[1])), key(dc, (OFF_RIGHT, r1[1]), "backOut"), key(dce, r1),
                *hint_bob(*a["diggerAni1"], r1)[:-1]]
    rot_keys = [key(0, 0)]
    holes = {}

    def digging(start, rest_from, spots, rest_to):
        """Two holes dug from `start`: for each spot the blade goes in three times with a
        tilt, and the hole opens a little with each; then the spade rises to `rest_to`."""
        pos = [key(start, rest_from, "sineInOut")]
        rots = []
        f = start
        for sp in spots:
            above = (sp + 20, SOIL_Y + 60)
            pos.append(key(f + 16, above, "quadOut"))
            ops = [key(0, 0), key(f + 16, 0)]
            fr = f + 16
            for n in range(3):
                pos += [key(fr + 8, (sp + 12, SOIL_Y + 6), "quadIn"), key(fr + 22, above, "quadOut")]
                rots += [key(fr, 0, "sineInOut"), key(fr + 8, 8, "sineInOut"), key(fr + 16, -24, "sineInOut"),
                         key(fr + 22, 0)]
                ops.append(key(fr + 14, 85 * (n + 1)))
                fr += 22
            holes[sp] = ops
            f = fr + 2
        pos.append(key(f + 20, rest_to))
        return pos, rots, f + 20

    k1, ro1, end1 = digging(d1, r1, SPOTS[:2], r2)
    k2, ro2, end2 = digging(d2, r2, SPOTS[2:], r2)
    assert end1 <= d1e and end2 <= d2e - 30, (end1, end2)
    dig_keys += [key(a["diggerAni1"][1], r1)] + k1
    dig_keys += [key(d1e, r2), *hint_bob(*a["diggerAni2"], r2)]
    dig_keys += k2
    dig_keys += [key(d2e - 30, r2, "backIn"), key(d2e, (OFF_RIGHT, r2[1]))]
    t.append(track("digger", "position", *dedupe(dig_keys)))
    t.append(track("digger", "rotation", *dedupe(rot_keys + ro1 + ro2)))
    # The seed bag: comes in, bobs, tips seeds into the holes on the left, then on the right.
    sc, sce = a["seedCome"]
    s1, s1e = a["seedDrop1"]
    s2, s2e = a["seedDrop2"]
    b1, b2 = BAG_REST
    bag = [key(0, (OFF_RIGHT, b1[1])), key(sc, (OFF_RIGHT, b1[1]), "backOut"), key(sce, b1), *hint_bob(*a["seedAni1"], b1)]
    bag_rot = [key(0, 0)]
    mounds = {}
    grains = []
    for (start, end, spots, rest, after) in ((s1, s1e, SPOTS[:2], b1, b2), (s2, s2e, SPOTS[2:], b2, None)):
        f = start
        bag.append(key(f, rest, "sineInOut"))
        for sp in spots:
            over = (sp + 34, SOIL_Y + 110)
            bag += [key(f + 14, over), key(f + 50, over, "sineInOut")]
            bag_rot += [key(f, 0, "sineInOut"), key(f + 14, -115), key(f + 46, -115, "sineInOut"), key(f + 56, 0)]
            grains.append((f + 16, sp))
            mounds[sp] = f + 44
            f += 60
        if after:
            bag += [key(f + 14, after), key(end, after), *hint_bob(*a["seedAni2"], after)]
        else:
            bag += [key(f + 2, (spots[-1] + 34, SOIL_Y + 110), "backIn"), key(end, (OFF_RIGHT, SOIL_Y + 110))]
    t.append(track("seed", "position", *dedupe(bag)))
    t.append(track("seed", "rotation", *dedupe(bag_rot)))
    for g in range(3):
        pos, op = [key(0, (0, -100))], [key(0, 0)]
        for (f, sp) in grains:
            f0 = f + 7 * g
            x = sp - 6 + 6 * g
            pos += [key(f0, (x, SOIL_Y + 80), "quadIn"), key(f0 + 16, (x, SOIL_Y + 8))]
            op += [key(f0, 0), key(f0 + 1, 255), key(f0 + 16, 255), key(f0 + 17, 0)]
        t += [track(f"grain{g + 1}", "position", *pos), track(f"grain{g + 1}", "opacity", *op)]
    # Holes open as the spade digs and close under their seeds; mounds show where seeds are.
    for i, sp in enumerate(SPOTS):
        m = mounds[sp]
        t.append(track(f"hole{i + 1}", "opacity", *holes[sp], key(m, 255), key(m + 10, 0)))
        t.append(track(f"mound{i + 1}", "opacity", key(0, 0), key(m, 0), key(m + 10, 255)))
    # The watering can: comes in, bobs, waters the left spots, then the right ones, and goes.
    cc, cce = a["showerCome"]
    w1, w1e = a["showerMove1"]
    w2, w2e = a["showerMove2"]
    c1, c2 = CAN_REST
    can = [key(0, (OFF_RIGHT, c1[1])), key(cc, (OFF_RIGHT, c1[1]), "backOut"), key(cce, c1), *hint_bob(*a["showerAni1"], c1)]
    can_rot = [key(0, 0)]
    pours = []
    sprouts = {}
    for (start, end, spots, rest, after) in ((w1, w1e, SPOTS[:2], c1, c2), (w2, w2e, SPOTS[2:], c2, None)):
        f = start
        can.append(key(f, rest, "sineInOut"))
        for sp in spots:
            over = (sp + 8, SOIL_Y + 118)
            can += [key(f + 14, over), key(f + 52, over, "sineInOut")]
            can_rot += [key(f, 0, "sineInOut"), key(f + 14, -32), key(f + 48, -32, "sineInOut"), key(f + 58, 0)]
            pours.append((f + 14, sp))
            sprouts[sp] = f + 40
            f += 60
        if after:
            can += [key(f + 14, after), key(end, after), *hint_bob(*a["showerAni2"], after)]
        else:
            can += [key(f + 2, (spots[-1] + 8, SOIL_Y + 118), "backIn"), key(end, (OFF_RIGHT, SOIL_Y + 118))]
    t.append(track("shower", "position", *dedupe(can)))
    t.append(track("shower", "rotation", *dedupe(can_rot)))
    for d in range(4):
        pos, op = [key(0, (0, -100))], [key(0, 0)]
        for (f, sp) in pours:
            for rep in range(2):
                f0 = f + 4 * d + 16 * rep
                x = sp - 12 + 8 * d
                pos += [key(f0, (x, SOIL_Y + 104), "quadIn"), key(f0 + 14, (x - 6, SOIL_Y + 10))]
                op += [key(f0, 0), key(f0 + 1, 255), key(f0 + 14, 255), key(f0 + 15, 0)]
        t += [track(f"drop{d + 1}", "position", *pos), track(f"drop{d + 1}", "opacity", *op)]
    # The clock pops in and its hands race while the sprouts grow into flowers.
    ts, te = a["timeClock"]
    t += [track("clock", "scale", key(0, 0), key(ts, 0, "backOut"), key(ts + 24, 1), key(te - 36, 1, "backIn"),
                key(te - 10, 0)),
          track("clock", "rotation", key(0, 0), *[key(ts + 30 + 40 * n + d, v) for n in range(0, 9, 3)
                                                  for d, v in ((0, 0), (6, -8), (12, 8), (18, 0))]),
          track("clock/long", "rotation", key(0, 0), key(ts + 24, 0), key(te - 40, 360 * 5)),
          track("clock/short", "rotation", key(0, 0), key(ts + 24, 0), key(te - 40, 150))]
    for i, sp in enumerate(SPOTS):
        grow = ts + 60 + 70 * i
        t.append(track(f"sprout{i + 1}", "scale", key(0, 0), key(sprouts[sp], 0, "backOut"), key(sprouts[sp] + 16, 1),
                       key(grow, 1), key(grow + 30, 0)))
        t.append(track(f"mound{i + 1}", "scale", key(0, 1), key(grow, 1), key(grow + 30, 0.7)))
        t.append(track(f"flr{i + 1}", "scale", key(0, 0), key(grow, 0, "sineOut"), key(grow + 90, 0.8, "backOut"),
                       key(grow + 120, 1), key(A["zommInFlowerCome"][0] + 20, 1, "sineInOut"),
                       key(A["zommInFlowerCome"][0] + 34 + 4 * i, 1.12, "sineInOut"), key(A["zommInFlowerCome"][1], 1)))
    return t


def dedupe(keys):
    """Drops a key at the same frame as the one before it (the later one wins)."""
    out = []
    for k in keys:
        if out and out[-1]["frame"] == k["frame"]:
            out[-1] = k
        elif out and out[-1]["frame"] > k["frame"]:
            raise ValueError(f"keys out of order at {k['frame']}")
        else:
            out.append(k)
    return out


def flower_tracks():
    a = A
    t = []
    # Twinkles pop around the grown flowers as they come into view, and around the full vase.
    zs0, ze0 = a["zommInFlowerCome"]
    fs0, fe0 = a["flowerDone"]
    for i, _ in enumerate(SHINES):
        d = 6 * i
        t.append(track(f"shine{i + 1}", "scale", key(0, 0), key(zs0 + d, 0, "backOut"), key(zs0 + d + 14, 1.1, "sineIn"),
                       key(zs0 + d + 28, 0), key(fs0 + d, 0, "backOut"), key(fs0 + d + 16, 1.3, "sineIn"),
                       key(fs0 + d + 36, 0)))
        t.append(track(f"shine{i + 1}", "rotation", key(0, 0), key(zs0 + d, 0), key(zs0 + d + 28, 90), key(fs0 + d, 0),
                       key(fs0 + d + 36, 120)))
    zs, ze = a["zommInFlowerCome"]
    t += [track("vase", "position", key(0, (OFF_RIGHT, VASE_AT[1])), key(zs, (OFF_RIGHT, VASE_AT[1]), "backOut"),
                key(zs + 40, VASE_AT)),
          track("stool", "position", key(0, (OFF_RIGHT, STOOL_AT[1])), key(zs, (OFF_RIGHT, STOOL_AT[1]), "backOut"),
                key(zs + 40, STOOL_AT))]
    fs, fe = a["flowerDone"]
    t += [track("vase", "scale", key(0, 1), key(fs, 1, "sineOut"), key(fs + 10, (1.12, 0.9), "sineInOut"),
                key(fs + 22, (0.94, 1.08), "sineInOut"), key(fs + 34, (1.04, 0.97), "sineInOut"), key(fs + 46, 1))]
    for i in range(4):
        name = f"flr{i + 1}"
        ani = a[f"flowerAni{i + 1}"]
        ms, me = a[f"flowerMove{i + 1}"]
        slot, angle = VASE_SLOTS[i]
        home = FLOWER_HOME[i]
        above = (VASE_AT[0], VASE_AT[1] + 120)
        t.append(track(name, "position", key(0, home), key(ms, home), key(ms + 1, above, "quadIn"), key(me, slot)))
        s, e = ani
        t.append(track(name, "rotation", key(0, 0), key(s, 0, "sineInOut"), key(s + 15, -7, "sineInOut"),
                       key(s + 45, 7, "sineInOut"), key(e, 0), key(ms, 0, "sineOut"), key(me, angle),
                       key(fs, angle, "sineInOut"), key(fs + 20, angle - 5, "sineInOut"), key(fs + 50, angle + 5, "sineInOut"),
                       key(fe, angle)))
    return t


def garden_scene():
    bed_y = SOIL_Y
    kids = [nested(f"charPlay{i + 1}", f"level3_CharPaly{i + 1}.csb", position=PLAYER_AT) for i in range(3)]
    return node(
        "scene",
        sprite("bg", f"{G}/bg.png", position=(480, 320)),
        sprite("bed", f"{G}/bed.png", position=(480, bed_y)),
        *[sprite(f"hole{i + 1}", f"{G}/hole.png", position=(x, bed_y), opacity=0) for i, x in enumerate(SPOTS)],
        *[sprite(f"mound{i + 1}", f"{G}/mound.png", position=(x, bed_y + 4), opacity=0) for i, x in enumerate(SPOTS)],
        *[sprite(f"sprout{i + 1}", f"{G}/sprout.png", position=(x, bed_y + 20), anchor=(0.5, 0.05), scale=0)
          for i, x in enumerate(SPOTS)],
        nested("char1", "level3_Char1.csb", position=CHAR_AT[0], scale=0.9),
        nested("char2", "level3_Char2.csb", position=CHAR_AT[1], scale=0.9),
        sprite("stool", f"{G}/stool.png", position=(OFF_RIGHT, STOOL_AT[1])),
        *[sprite(f"flr{i + 1}", f"{G}/flower{i + 1}.png", position=FLOWER_HOME[i], anchor=FLOWER_ANCHOR, scale=0)
          for i in range(4)],
        sprite("vase", f"{G}/vase.png", position=(OFF_RIGHT, VASE_AT[1])),
        node("dummyFlower", position=(VASE_AT[0], VASE_AT[1] + 20), size=(70, 80), anchor=(0.5, 0.5)),
        *[node(f"dummyFlr{i + 1}", position=(x, SOIL_Y + 80), size=(90, 170), anchor=(0.5, 0.5), scale=0,
               visible=False) for i, x in enumerate(SPOTS)],
        *kids,
        node("bike",
             sprite("wheel1", f"{G}/wheel.png", position=(-50, -30)),
             sprite("wheel2", f"{G}/wheel.png", position=(60, -30)),
             sprite("frame", f"{G}/bike.png", position=(0, 0)),
             sprite("rider", f"{G}/rider.png", position=(-7, 44)),
             position=(OFF_LEFT - 60, BIKE_REST[1])),
        sprite("digger", f"{G}/digger.png", position=(OFF_RIGHT, TOOL_REST[0][1]), anchor=(0.5, 0.0)),
        *[sprite(f"grain{g + 1}", f"{G}/grain.png", position=(0, -100), opacity=0) for g in range(3)],
        sprite("seed", f"{G}/seed.png", position=(OFF_RIGHT, BAG_REST[0][1])),
        *[sprite(f"drop{d + 1}", f"{G}/drop.png", position=(0, -100), opacity=0) for d in range(4)],
        sprite("shower", f"{G}/shower.png", position=(OFF_RIGHT, CAN_REST[0][1]), anchor=(0.0, 0.8)),
        sprite("clock", f"{G}/clock.png",
               sprite("long", f"{G}/clockHand.png", position=(65, 64), anchor=(0.5, 0.05)),
               sprite("short", f"{G}/clockHandShort.png", position=(65, 64), anchor=(0.5, 0.1)),
               position=CLOCK_AT, scale=0),
        node("book",
             sprite("page", f"{G}/book/page.png", position=(480, 300)),
             *[sprite(f"color{i + 1}", f"{G}/book/color{i + 1}.png", position=(480, 300), opacity=0) for i in range(6)],
             sprite("lines", f"{G}/book/lines.png", position=(480, 300)),
             position=(0, -640)),
        *[node(f"dummyColor{i + 1}", position=c, size=s, anchor=(0.5, 0.5)) for i, (c, s) in enumerate(COLOUR_BOXES)],
        *[sprite(f"pencil{i + 1}", f"{G}/pencil{i + 1}.png", position=(-90, y)) for i, (_, y) in enumerate(PENCIL_HOMES)],
        nested("btns", "level3_Btns.csb"),
        sprite("bar", f"{G}/bar.png", sprite("bar1", f"{G}/barFill.png", position=(8, 20), anchor=(0, 0.5)),
               position=(480, 522)),
        *[sprite(f"shine{i + 1}", f"{G}/shine.png", position=p, scale=0) for i, p in enumerate(SHINES)],
        particle("starParticle", "particles/gardenStars.plist", position=(480, 300)),
        size=(960, 640),
    )


FILES = {
    "scenes/level3.csb": scene(garden_scene(), animations=[animation(n, s, e) for n, (s, e) in A.items()],
                               tracks=scene_tracks(), last_frame=2830),
    "scenes/level3_Btns.csb": buttons(),
    "scenes/level3_CharPaly1.csb": player_ball(),
    "scenes/level3_CharPaly2.csb": player_drum(),
    "scenes/level3_CharPaly3.csb": player_trumpet(),
    "scenes/level3_Char1.csb": watcher("char1", "gardener1", 1),
    "scenes/level3_Char2.csb": watcher("char2", "gardener2", 1),
}
