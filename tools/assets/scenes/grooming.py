"""The grooming activity: "Level2.csb" (the stable, the tool buttons, the stable child, the horse, the
germs, the tooth brush, the ear close-up, the tools and the hoof close-up nested in it),
"Level2Bg.csb", "Level2Char1.csb" (the stable child), "Level2Char2.csb" (the horse and its bone chain
with the dirt, foam, drop, germ and lip layers the game fades) and "Level2Working1.csb" (the hoof
close-up: old and new horseshoe, old nails, new nails, nail remover and hammer).

The game pauses the activity's timeline on 390 (soap, shower, dryer held ready), 875 (tooth
brush), 930 (towel), 1095 (ear bud) and 1320 (sponge and the hoof steps), and the hoof timeline
on 810, 910, 1020, 1110, 1210, 1310, 1410, 1510, 1610 (nail 1 to 9 held ready at its dish).
Each of those frames starts a hint loop in its rest pose. The tools the game moves itself
(soap, shower, dryer, towel, sponge, the tooth brush in the hand) have no tracks, so a pause
never pulls them away from the finger.

Positions are in the design space (960 x 640, origin bottom left); the play area is x 0-860,
y 0-544. The hint hand points down from 40 units above its spot, so the things it points at
(germs, body, mouth, ear hole, hoof, nail holes) sit 40 units below the spots the game uses."""

from scene_files import animation, key, nested, node, particle, picture_box, scene, sprite
from scene_files import track as _track


def track(path, prop, *keys):
    """A track whose keys are built in loops: where two keys fall on one frame (the end of one
    move is the start of the next), the later one stands."""
    kept = []
    for k in keys:
        if kept and kept[-1]["frame"] == k["frame"]:
            kept[-1] = k
        else:
            kept.append(k)
    return _track(path, prop, *kept)

DESIGN = (960, 640)
OFF_LEFT = -80


def part(name, picture, origin, pivot=None, *children, **props):
    """A sprite cut from a figure drawn in one SVG space (y down): `origin` is the figure point
    where the parent's local (0, 0) lies, `pivot` the point it turns and scales about (its
    anchor; the middle of its picture when None)."""
    bx, by, bw, bh = picture_box(picture)
    px, py = pivot or (bx + bw / 2, by + bh / 2)
    anchor = (round((px - bx) / bw, 4), round((by + bh - py) / bh, 4))
    position = (round(px - origin[0], 2), round(origin[1] - py, 2))
    return sprite(name, picture, *children, position=position, anchor=anchor, **props)


def bone(name, pivot, parent_pivot, *children, **props):
    """A plain node at figure point `pivot`, placed in a parent bone at `parent_pivot`; its
    children are placed from `pivot`, and it turns about it."""
    return node(name, *children, position=(pivot[0] - parent_pivot[0], parent_pivot[1] - pivot[1]), **props)


def blinks(*frames):
    keys = [key(0, False)]
    for f in frames:
        keys += [key(f, True), key(f + 7, False)]
    return keys


def breath(start, end, full=(1.01, 1.02)):
    mid = (start + end) // 2
    return [key(start, (1, 1), "sineInOut"), key((start + mid) // 2, full, "sineInOut"), key(mid, (1, 1), "sineInOut"),
            key((mid + end) // 2, full, "sineInOut"), key(end, (1, 1))]


def pulse(start, end, big=1.15):
    """Scale keys of a hint loop: two gentle beats, back at rest at both ends."""
    q = (end - start) // 4
    return [key(start, 1, "sineInOut"), key(start + q, big, "sineInOut"), key(start + 2 * q, 1, "sineInOut"),
            key(start + 3 * q, big, "sineInOut"), key(end, 1)]


def wiggle(start, end, angle=10):
    q = (end - start) // 4
    return [key(start, 0, "sineInOut"), key(start + q, -angle, "sineInOut"), key(start + 2 * q, angle, "sineInOut"),
            key(start + 3 * q, -angle / 2, "sineInOut"), key(end, 0)]


# --- The background -------------------------------------------------------------------------

BUBBLES = [((180, 60), (230, 520), 0, 300), ((620, 40), (580, 500), 120, 420), ((820, 100), (790, 460), 220, 480)]


def background():
    # "ani" (0-480, 8 s loop): soap bubbles rise up the stable wall and fade, a butterfly
    # flutters across the window and back.
    tracks = []
    for i, (a, b, s, e) in enumerate(BUBBLES):
        n = f"bubble{i + 1}"
        tracks += [track(n, "position", key(0, a), key(s, a, "sineInOut"), key(e, b)),
                   track(n, "opacity", key(0, 0), key(s, 0), key(s + 30, 230), key(e - 40, 230), key(e, 0))]
    path = [(380, 500), (450, 540), (520, 500), (590, 530), (520, 470), (450, 510), (380, 500)]
    tracks += [track("butterfly", "position", *[key(i * 80, p, "sineInOut") for i, p in enumerate(path)]),
               track("butterfly", "scale", *[key(f, (1 if (f // 8) % 2 == 0 else 0.4, 1)) for f in range(0, 481, 8)])]
    return scene(
        node("bg", sprite("picture", "grooming/bg.png", position=(480, 320)),
             *[sprite(f"bubble{i + 1}", "grooming/bubble.png", position=a, opacity=0) for i, (a, _, _, _) in enumerate(BUBBLES)],
             sprite("butterfly", "grooming/butterfly.png", position=path[0]),
             size=DESIGN),
        animations=[animation("ani", 0, 480)], tracks=tracks)


# --- The stable child --------------------------------------------------------------------------
#
# The stable child (a cap, dungarees, a horse brush in the waving hand), in their own figure
# space (260 x 390, feet at the bottom):
# shadow, body, head turning about the neck with closed eyes for blinks, waving arm.

GIRL = "grooming/child"
GIRL_SIZE = (260, 390)
GIRL_NECK = (130, 206)
GIRL_SHOULDER = (162, 226)


def girl():
    w, h = GIRL_SIZE
    feet = (w / 2, h)
    head = f"{GIRL}/head.png"
    hx, hy, _, hh = picture_box(head)
    root = node("girl",
                part("shadow", f"{GIRL}/shadow.png", (0, h)),
                node("figure",
                     part("body", f"{GIRL}/body.png", feet),
                     part("head", head, feet, GIRL_NECK, part("eyes", f"{GIRL}/eyesShut.png", (hx, hy + hh), visible=False)),
                     part("arm", f"{GIRL}/arm.png", feet, GIRL_SHOULDER),
                     position=(w / 2, 0)),
                size=GIRL_SIZE, anchor=(0.5, 0))
    up = -1  # the waving arm is on the right of the picture: it rises turning anticlockwise
    # "breathing" (0-200, 3.3 s): two slow breaths and a blink.
    # "ani1" (210-410, 3.3 s): lifts the brush arm and waves to the horse three times, head tilted.
    # "ani2" (420-590, 2.8 s): crouches and hops twice for joy, then looks around.
    feet_at = (w / 2, 0)
    return scene(root,
                 animations=[animation("breathing", 0, 200), animation("ani1", 210, 410), animation("ani2", 420, 590)],
                 tracks=[
                     track("figure", "scale", *breath(0, 200, (1.006, 1.016)), *breath(210, 410, (1.006, 1.016)),
                           key(420, (1, 1)), key(440, (1.05, 0.94), "quadOut"), key(452, (0.97, 1.04), "quadIn"),
                           key(464, (1.04, 0.96), "quadOut"), key(472, (1, 1)), key(480, (1.03, 0.97), "quadOut"),
                           key(490, (1, 1))),
                     track("figure", "position", key(420, feet_at), key(440, feet_at, "quadOut"), key(452, (w / 2, 30), "quadIn"),
                           key(464, feet_at), key(472, feet_at, "quadOut"), key(480, (w / 2, 16), "quadIn"), key(490, feet_at)),
                     track("shadow", "scale", key(420, 1), key(440, 1, "quadOut"), key(452, 0.78, "quadIn"), key(464, 1),
                           key(472, 1, "quadOut"), key(480, 0.88, "quadIn"), key(490, 1)),
                     track("figure/head/eyes", "visible", *blinks(120, 300, 470, 560)),
                     track("figure/arm", "rotation", key(210, 0), key(240, 0, "sineInOut"), key(262, 118 * up, "sineInOut"),
                           key(278, 94 * up, "sineInOut"), key(294, 128 * up, "sineInOut"), key(310, 94 * up, "sineInOut"),
                           key(326, 128 * up, "sineInOut"), key(342, 94 * up, "sineInOut"), key(360, 116 * up, "sineInOut"),
                           key(395, 0)),
                     track("figure/head", "rotation", key(210, 0), key(240, 0, "sineInOut"), key(264, 6, "sineInOut"),
                           key(360, 6, "sineInOut"), key(395, 0), key(500, 0, "sineInOut"), key(520, -8, "sineInOut"),
                           key(545, 8, "sineInOut"), key(570, 0)),
                 ])


# --- The horse ------------------------------------------------------------------------------
#
# Drawn in its own figure space (440 x 420, y down, facing left, hooves on y 405). The file's
# root spans that space with its origin at the bottom left; "centreBone" stands on the feet,
# "bodyBone" breathes about them, "neckBone" turns about the chest, "faceBone" about the top of
# the neck, "lipsBone" about the mouth. "dirtBone" holds the layers the game fades: mud, foam,
# drops and the three germ marks.

HORSE = "grooming/horse"
HORSE_SIZE = (440, 420)
FEET = (240, 405)
CHEST = (140, 185)
POLL = (110, 70)
MOUTH = (34, 122)
HORSE_AT = (260, 20)          # where the activity places the horse (bottom left of its space)
# The germ marks, in the figure space: 40 units under the spots the hand points from.
GERMS = [(398, 210), (495, 260), (595, 230)]


def to_figure(p):
    return (p[0] - HORSE_AT[0], HORSE_AT[1] + HORSE_SIZE[1] - p[1])


def horse():
    h = f"{HORSE}"
    marks = [sprite(f"horseJerm{i + 1}", f"{h}/germMark.png",
                    position=(to_figure(g)[0] - FEET[0], FEET[1] - to_figure(g)[1])) for i, g in enumerate(GERMS)]
    root = node("horse",
                part("shadow", f"{h}/shadow.png", (0, HORSE_SIZE[1])),
                node("centreBone",
                     node("bodyBone",
                          part("tail", f"{h}/tail.png", FEET, (368, 162)),
                          part("body", f"{h}/body.png", FEET),
                          bone("neckBone", CHEST, FEET,
                               part("neck", f"{h}/neck.png", CHEST),
                               bone("faceBone", POLL, CHEST,
                                    part("head", f"{h}/head.png", POLL),
                                    part("eyes", f"{h}/eyesShut.png", POLL, visible=False),
                                    bone("lipsBone", MOUTH, POLL,
                                         part("lips", f"{h}/lips.png", MOUTH),
                                         part("lipDust", f"{h}/lipDust.png", MOUTH),
                                         sprite("gargle", f"{h}/gargle.png", position=(2, -4), visible=False),
                                         sprite("spray", f"{h}/spray.png", position=(-14, -2), anchor=(1, 0.5),
                                                visible=False)))),
                          node("dirtBone",
                               part("horseDust", f"{h}/dust.png", FEET),
                               part("horseSoap", f"{h}/soap.png", FEET, opacity=0),
                               part("horseDrops", f"{h}/drops.png", FEET, opacity=0),
                               *marks)),
                     position=(FEET[0], HORSE_SIZE[1] - FEET[1])),
                size=HORSE_SIZE)
    # "breathing" (0-200, 3.3 s): two slow breaths, the tail sways, one blink.
    # "ani1" (210-380, 2.8 s): lifts its head and nods twice, swishes its tail, blinks.
    # "jug" (390-510, 2.0 s): throws its head back and gargles (the mouth bubbles up and down),
    #   then snaps forward and splashes the water out.
    return scene(root,
                 animations=[animation("breathing", 0, 200), animation("ani1", 210, 380), animation("jug", 390, 510)],
                 tracks=[
                     track("centreBone/bodyBone", "scale", *breath(0, 200, (1.008, 1.02))),
                     track("centreBone/bodyBone/tail", "rotation", key(0, 0, "sineInOut"), key(100, 6, "sineInOut"), key(200, 0),
                           key(210, 0), key(290, 0, "sineInOut"), key(305, -18, "sineInOut"), key(320, 14, "sineInOut"),
                           key(335, -12, "sineInOut"), key(350, 8, "sineInOut"), key(380, 0)),
                     track("centreBone/bodyBone/neckBone/faceBone/eyes", "visible", *blinks(140, 360, 495)),
                     track("centreBone/bodyBone/neckBone", "rotation", key(210, 0), key(235, -6, "sineInOut"),
                           key(255, 4, "sineInOut"), key(275, -4, "sineInOut"), key(295, 4, "sineInOut"), key(320, 0),
                           key(390, 0), key(410, 10, "sineOut"), key(470, 10, "backIn"), key(485, -10, "sineOut"), key(510, 0)),
                     track("centreBone/bodyBone/neckBone/faceBone", "rotation", key(210, 0), key(235, -8, "sineInOut"),
                           key(255, 8, "sineInOut"), key(275, -8, "sineInOut"), key(295, 8, "sineInOut"), key(320, 0),
                           key(390, 0), key(410, 14, "sineOut"), key(470, 14, "backIn"), key(485, -12, "sineOut"), key(510, 0)),
                     track("centreBone/bodyBone/neckBone/faceBone/lipsBone", "scale",
                           key(390, (1, 1)), *[key(410 + 6 * i, (1, 1.35) if i % 2 else (1, 0.85), "sineInOut") for i in range(1, 11)],
                           key(476, (1.3, 1.3), "quadOut"), key(490, (1, 1))),
                     track("centreBone/bodyBone/neckBone/faceBone/lipsBone/gargle", "visible", key(0, False), key(412, True),
                           key(472, False)),
                     track("centreBone/bodyBone/neckBone/faceBone/lipsBone/gargle", "scale",
                           *[key(412 + 6 * i, 1.2 if i % 2 else 0.8, "sineInOut") for i in range(11)]),
                     track("centreBone/bodyBone/neckBone/faceBone/lipsBone/spray", "visible", key(0, False), key(476, True),
                           key(506, False)),
                     track("centreBone/bodyBone/neckBone/faceBone/lipsBone/spray", "scale", key(476, 0.3, "quadOut"),
                           key(490, 1.2), key(506, 1.5)),
                     track("centreBone/bodyBone/neckBone/faceBone/lipsBone/spray", "opacity", key(476, 255), key(494, 255),
                           key(506, 0)),
                 ])


# --- The activity ---------------------------------------------------------------------------

# Tool buttons: (button, picture of its item, item scale, item rotation, place). The first
# four come in with "gridIn", the next three with "btnOut" and the last four with "btnOut1".
BUTTONS = [
    ("btn1", "grooming/magnifier.png", 0.52, 0, (60, 455)),
    ("btn2", "grooming/soap.png", 0.58, 0, (67, 340)),
    ("btn3", "grooming/shower.png", 0.46, 0, (50, 224)),
    ("btn4", "grooming/dryer.png", 0.46, 0, (50, 80)),
    ("btn5", "grooming/toothIcon.png", 0.72, 0, (60, 420)),
    ("btn6", "grooming/towel.png", 0.5, 0, (61, 277)),
    ("btn7", "grooming/earBud.png", 0.46, -40, (60, 134)),
    ("btn8", "grooming/sponge.png", 0.55, 0, (67, 250)),
    ("btn9", "grooming/remover.png", 0.44, 0, (67, 470)),
    ("btn10", "grooming/nailsIcon.png", 0.72, 0, (67, 360)),
    ("btn11", "grooming/hammer.png", 0.46, 0, (67, 140)),
]
GROUPS = [BUTTONS[0:4], BUTTONS[4:7], BUTTONS[7:11]]
PLACE = {b[0]: b[4] for b in BUTTONS}

MAG_REST = (645, 135)
HORSE_CLOSE = ((265.5, -193.5), 1.35)  # the mouth then lies on (306, 225)
BRUSH_REST = (377, 52)
PASTE_REST = (245, 113)
EAR_AT = (442, 355)          # the close-up; its ear hole lies on (442, 305)
BUD_REST = (607, 190)

# Animations of the activity's timeline, in frame order.
SCENE_ANIMATIONS = [
    ("gridIn", 0, 60), ("btn1", 70, 130), ("magIn", 130, 180), ("magMove1", 190, 230), ("magMove2", 240, 280),
    ("magMove3", 290, 330), ("magOut", 340, 385), ("btn2", 390, 450), ("btn3", 460, 520), ("btn4", 530, 590),
    ("btnOut", 600, 660), ("btn5", 670, 730), ("horseIn", 740, 800), ("pasteMove", 810, 870), ("brush1", 875, 925),
    ("btn6", 930, 990), ("btn7", 995, 1035), ("zoomIn", 1040, 1070), ("budIn", 1070, 1094), ("budBlink", 1095, 1155),
    ("btnOut1", 1160, 1220), ("btn8", 1320, 1380), ("btn9", 1390, 1450), ("btn10", 1460, 1520), ("btn11", 1530, 1590),
]
SPAN = {n: (s, e) for n, s, e in SCENE_ANIMATIONS}


def button_tracks():
    tracks = []
    comes = {0: SPAN["gridIn"][0], 1: SPAN["btnOut"][0], 2: SPAN["btnOut1"][0]}
    for g, group in enumerate(GROUPS):
        for i, (name, *_rest, at) in enumerate(group):
            start = comes[g] + (14 if g else 0) + 5 * i
            keys = [key(0, (OFF_LEFT, at[1]))] if start else []
            keys += [key(start, (OFF_LEFT, at[1]), "backOut"), key(start + 30, at)]
            if g < 2:  # leaves when the next group comes
                leave = comes[g + 1] + 4 * i
                keys += [key(leave, at, "backIn"), key(leave + 24, (OFF_LEFT, at[1]))]
            tracks.append(track(name, "position", *keys))
        for name, *_ in group:
            s, e = SPAN[name]
            tracks.append(track(name, "scale", key(0, 1), *pulse(s, e, 1.14)))
            tracks.append(track(f"{name}/item", "rotation", key(0, BUTTON_TURN[name]),
                                *[key(k["frame"], k["value"] + BUTTON_TURN[name], k.get("ease")) for k in wiggle(s, e, 12)]))
    return tracks


BUTTON_TURN = {b[0]: b[3] for b in BUTTONS}


def activity_tracks():
    f = SPAN
    germ = GERMS
    return [
        # the magnifier flies in beside the horse, visits the three germs, and flies away
        track("magnifier", "position", key(0, (-120, 300)), key(f["magIn"][0], (-120, 300), "sineOut"),
              key(f["magIn"][1], MAG_REST), key(f["magMove1"][0], MAG_REST, "sineInOut"), key(f["magMove1"][1], germ[0]),
              key(f["magMove2"][0], germ[0], "sineInOut"), key(f["magMove2"][1], germ[1]),
              key(f["magMove3"][0], germ[1], "sineInOut"), key(f["magMove3"][1], germ[2]),
              key(f["magOut"][0], germ[2], "backIn"), key(f["magOut"][1], (640, -160))),
        track("magnifier", "rotation", key(f["magIn"][0], -40), key(f["magIn"][1], 0), key(f["magMove1"][0], 0),
              key(f["magMove1"][0] + 20, -10), key(f["magMove1"][1], 0), key(f["magMove2"][0] + 20, 10), key(f["magMove2"][1], 0),
              key(f["magMove3"][0] + 20, -10), key(f["magMove3"][1], 0)),
        track("magnifier", "scale", key(f["magMove1"][1] - 6, 1), key(f["magMove1"][1], 1.15, "sineOut"), key(f["magMove1"][1] + 8, 1),
              key(f["magMove2"][1] - 6, 1), key(f["magMove2"][1], 1.15, "sineOut"), key(f["magMove2"][1] + 8, 1),
              key(f["magMove3"][1] - 6, 1), key(f["magMove3"][1], 1.15, "sineOut"), key(f["magMove3"][1] + 8, 1)),
        # the horse steps up close (its mouth comes to the tooth brush) and goes back after the ear
        track("Char2", "position", key(f["horseIn"][0], HORSE_AT, "sineInOut"), key(f["horseIn"][1], HORSE_CLOSE[0]),
              key(f["btnOut1"][0], HORSE_CLOSE[0], "sineInOut"), key(f["btnOut1"][1], HORSE_AT)),
        track("Char2", "scale", key(f["horseIn"][0], 1, "sineInOut"), key(f["horseIn"][1], HORSE_CLOSE[1]),
              key(f["btnOut1"][0], HORSE_CLOSE[1], "sineInOut"), key(f["btnOut1"][1], 1)),
        track("toothBrush1", "position", key(f["horseIn"][0] + 20, (BRUSH_REST[0], -60), "backOut"), key(f["horseIn"][1], BRUSH_REST)),
        track("toothBrush1", "rotation", key(0, 0), *wiggle(*f["brush1"], 8)),
        track("toothBrush1", "scale", key(0, 1), *pulse(*f["brush1"], 1.1)),
        track("toothBrush1/blob", "visible", key(0, False), key(f["pasteMove"][0] + 34, True)),
        track("toothBrush1/blob", "scale", key(f["pasteMove"][0] + 34, 0.2, "backOut"), key(f["pasteMove"][0] + 46, 1)),
        track("paste", "position", key(f["horseIn"][0] + 10, (PASTE_REST[0], -80), "backOut"), key(f["horseIn"][1], PASTE_REST),
              key(f["pasteMove"][0], PASTE_REST, "sineInOut"), key(f["pasteMove"][0] + 20, (262, 102)),
              key(f["pasteMove"][1] - 10, (262, 102), "sineInOut"), key(f["pasteMove"][1], PASTE_REST),
              key(f["btnOut1"][0], PASTE_REST, "backIn"), key(f["btnOut1"][0] + 30, (PASTE_REST[0], -80))),
        track("paste", "rotation", key(f["pasteMove"][0], 0, "sineInOut"), key(f["pasteMove"][0] + 20, 28),
              key(f["pasteMove"][1] - 10, 28, "sineInOut"), key(f["pasteMove"][1], 0)),
        track("paste", "scale", key(f["pasteMove"][0] + 22, (1, 1), "sineInOut"), key(f["pasteMove"][0] + 32, (0.92, 0.8), "sineInOut"),
              key(f["pasteMove"][0] + 42, (1, 1))),
        # the ear close-up pops open over the horse's head, the ear bud comes, and both go away
        track("earZoom", "scale", key(f["zoomIn"][0], 0, "backOut"), key(f["zoomIn"][1], 1),
              key(f["btnOut1"][0], 1, "backIn"), key(f["btnOut1"][0] + 24, 0)),
        track("earBud", "position", key(f["budIn"][0], (BUD_REST[0], -60), "backOut"), key(f["budIn"][1], BUD_REST),
              key(f["budBlink"][1], BUD_REST), key(f["btnOut1"][0], (67, -340))),
        track("earBud", "scale", key(0, 1), *pulse(*f["budBlink"], 1.15)),
        track("earBud", "rotation", key(0, 0), *wiggle(*f["budBlink"], 8)),
    ]


def button(name, picture, scale, turn, at):
    return sprite(name, "grooming/btn.png",
                  sprite("item", picture, position=(46, 46), scale=scale, rotation=turn),
                  position=(OFF_LEFT, at[1]), z=3)


def activity():
    return scene(
        node("Level2",
             nested("bg", "Level2Bg.csb"),
             nested("Char2", "Level2Char2.csb", position=HORSE_AT, z=1),
             # The child, the horse and the hoof close-up share z-order 1 and draw in this order,
             # so that the close-up covers both, and the progress bar and the dust cloud, which
             # the game puts at z-order 1, draw over the close-up.
             nested("Char1", "Level2Char1.csb", position=(758, 22), scale=0.75, z=1),
             node("dummy", position=(350, 170), size=(300, 160)),
             node("teethDummy", position=(266, 190), size=(80, 70)),
             sprite("paste", "grooming/paste.png", position=(PASTE_REST[0], -80), z=2),
             sprite("toothBrush1", "grooming/toothBrush.png",
                    sprite("blob", "grooming/pasteBlob.png", position=(34, 50), visible=False),
                    position=(BRUSH_REST[0], -60), z=2),
             sprite("toothBrush2", "grooming/toothBrushPaste.png", position=BRUSH_REST, visible=False, z=5),
             nested("working1", "Level2Working1.csb", visible=False, opacity=0, z=1),
             sprite("earZoom", "grooming/earZoom.png",
                    sprite("earDust", "grooming/earDust.png", position=(150, 104)),
                    position=EAR_AT, scale=0, z=3),
             node("earDummy", position=(412, 270), size=(60, 70)),
             sprite("earBud", "grooming/earBud.png", position=(BUD_REST[0], -60), z=5),
             sprite("magnifier", "grooming/magnifier.png", position=(-120, 300), anchor=(0.4167, 0.5833), z=4),
             *[sprite(f"jerm{i + 1}", "grooming/germ.png", position=g, scale=0.8, visible=False, z=4)
               for i, g in enumerate(GERMS)],
             particle("soapPart", "particles/groomSoap.plist", position=(500, 250), z=4),
             particle("brushPart", "particles/groomBrush.plist", position=(306, 225), z=4),
             particle("dustPart", "particles/groomDust.plist", position=(442, 305), z=6),
             sprite("screenWater", "grooming/screenWater.png", position=(430, 290), visible=False, z=4),
             *[button(*b) for b in BUTTONS],
             sprite("soap", "grooming/soap.png", position=PLACE["btn2"], visible=False, z=5),
             sprite("shower", "grooming/shower.png",
                    particle("showerPart", "particles/groomShower.plist", position=(14, 77)),
                    position=PLACE["btn3"], visible=False, z=5),
             sprite("dryer", "grooming/dryer.png",
                    particle("dryerPart", "particles/groomDryer.plist", position=(6, 77)),
                    position=PLACE["btn4"], visible=False, z=5),
             sprite("towel", "grooming/towel.png", position=PLACE["btn6"], visible=False, z=5),
             sprite("sponge", "grooming/sponge.png", position=PLACE["btn8"], visible=False, z=5),
             sprite("bar", "grooming/barBack.png",
                    sprite("inner", "grooming/barFill.png", position=(10, 20), anchor=(0, 0.5), scale=(0, 1)),
                    position=(470, 505), visible=False, z=1),
             size=DESIGN),
        animations=[animation(n, s, e) for n, s, e in SCENE_ANIMATIONS],
        tracks=button_tracks() + activity_tracks(),
    )


# --- The hoof close-up ----------------------------------------------------------------------
#
# Drawn in the design area's own space (y down), so each picture's middle gives its place.
# The nail holes lie 40 units under the spots the hand points from.

HINT_SPOTS = [(599, 299), (589, 226), (569, 175), (526, 152), (469, 136), (415, 154), (374, 191), (350, 253), (354, 298)]
HOLES = [(x, y - 40) for x, y in HINT_SPOTS]
NAIL_FRAMES = [810, 910, 1020, 1110, 1210, 1310, 1410, 1510, 1610]
NAIL_REST = (648, 92)
REMOVER_REST = (690, 300)  # its handle clear of the next button's touch area
STEEL_WAIT = (735, 420)
HAMMER_REST = (740, 270)

HOOF_ANIMATIONS = [("removerIn", 0, 50), ("removerBlink", 50, 100), ("nailMove", 100, 550), ("steelOut", 555, 625),
                   ("steelIn", 630, 680), ("steelBlink", 680, 720), ("steelMove", 720, 760), ("plateIn", 765, 805)]
for _i, _f in enumerate(NAIL_FRAMES):
    HOOF_ANIMATIONS += [(f"nail{_i + 1}", _f, _f + 40), (f"nailMove{_i + 1}", _f + 45, _f + 85)]
HOOF_ANIMATIONS += [("hammerIn", 1700, 1760), ("hammerBlink", 1760, 1800), ("hammerMove", 1800, 2430)]
HOOF = {n: (s, e) for n, s, e in HOOF_ANIMATIONS}
PULL = 50     # frames the remover spends on each old nail
STRIKE = 70   # frames the hammer spends on each nail


def placed(name, picture, **props):
    """A sprite at the place where the close-up's drawing has it."""
    bx, by, bw, bh = picture_box(picture)
    props.setdefault("position", (bx + bw / 2, DESIGN[1] - (by + bh / 2)))
    return sprite(name, picture, **props)


def hoof_tracks():
    t = []
    # the nail remover: comes, pulses, then pulls the old nails one by one and leaves
    s, e = HOOF["nailMove"]
    pos = [key(0, (1100, REMOVER_REST[1]), "backOut"), key(HOOF["removerIn"][1], REMOVER_REST)]
    rot = [key(0, 0)]
    for i, h in enumerate(HOLES):
        a = s + PULL * i
        pos += [key(a, REMOVER_REST if i == 0 else (HOLES[i - 1][0] + 30, HOLES[i - 1][1] + 40), "sineInOut"),
                key(a + 20, h), key(a + 28, h, "quadIn"), key(a + 40, (h[0] + 30, h[1] + 40))]
        rot += [key(a + 20, 0), key(a + 28, -25, "quadIn"), key(a + 40, -10), key(a + 48, 0)]
        t += [track(f"oldNail{i + 1}", "position", key(a + 28, h, "quadIn"), key(a + 40, (h[0] + 30, h[1] + 40)),
                    key(a + 49, (h[0] + 40, h[1] + 70)), key(a + 50, h)),
              track(f"oldNail{i + 1}", "opacity", key(a + 40, 255), key(a + 49, 0),
                    key(NAIL_FRAMES[i] - 1, 0), key(NAIL_FRAMES[i], 255), key(HOOF[f"nailMove{i + 1}"][0], 255),
                    key(HOOF[f"nailMove{i + 1}"][0] + 1, 0)),
              track(f"oldNail{i + 1}", "picture", key(0, "grooming/oldNail.png"), key(a + 50, "grooming/target.png")),
              track(f"oldNail{i + 1}", "rotation", key(a + 28, 0), key(a + 49, 90))]
    pos += [key(e - 8, (HOLES[-1][0] + 30, HOLES[-1][1] + 40), "backIn"), key(e, (1100, REMOVER_REST[1]))]
    t += [track("nailRemover", "position", *pos), track("nailRemover", "rotation", *rot),
          track("nailRemover", "scale", key(0, 1), *pulse(*HOOF["removerBlink"], 1.15))]
    # the horseshoes: the old one is knocked off, the new one comes, waits and is put on
    so = HOOF["steelOut"]
    t += [track("oldSteel", "position", key(so[0], OLD_AT), key(so[0] + 10, (OLD_AT[0], OLD_AT[1] + 20), "quadIn"),
                key(so[1], (OLD_AT[0] + 260, -200))),
          track("oldSteel", "rotation", key(so[0] + 10, 0), key(so[1], 40)),
          track("oldSteel", "opacity", key(so[1] - 20, 255), key(so[1], 0))]
    si, sb, sm = HOOF["steelIn"], HOOF["steelBlink"], HOOF["steelMove"]
    t += [track("newSteel", "position", key(0, (1150, STEEL_WAIT[1])), key(si[0], (1150, STEEL_WAIT[1]), "backOut"),
                key(si[1], STEEL_WAIT), key(sm[0], STEEL_WAIT, "sineInOut"), key(sm[1] - 6, NEW_AT), key(sm[1], NEW_AT)),
          track("newSteel", "scale", key(0, 0.4),
                key(sb[0], 0.4, "sineInOut"), key(sb[0] + 10, 0.46, "sineInOut"), key(sb[0] + 20, 0.4, "sineInOut"),
                key(sb[0] + 30, 0.46, "sineInOut"), key(sb[1], 0.4),
                key(sm[0], 0.4, "sineInOut"), key(sm[1] - 6, 1.04, "quadOut"), key(sm[1], 1)),
          track("newSteel", "rotation", key(sb[0], 0, "sineInOut"), key(sb[0] + 10, -6, "sineInOut"),
                key(sb[0] + 30, 6, "sineInOut"), key(sb[1], 0))]
    # the dish of nails, then the nails one by one: each waits on the dish, bobs, and is
    # pushed into its hole
    pi = HOOF["plateIn"]
    t += [track("plate", "position", key(0, (NAIL_REST[0], -80)), key(pi[0], (NAIL_REST[0], -80), "backOut"),
                key(pi[1], (NAIL_REST[0], 70)))]
    hm = HOOF["hammerMove"]
    for i, h in enumerate(HOLES):
        f = NAIL_FRAMES[i]
        ms, me = HOOF[f"nailMove{i + 1}"]
        hit = hm[0] + STRIKE * i + 24
        in_hole = (h[0], h[1] + 20)
        t += [track(f"nail{i + 1}", "visible", key(0, False), key(pi[1] if i == 0 else f, True)),
              track(f"nail{i + 1}", "position", key(0, NAIL_REST), key(f, NAIL_REST, "sineInOut"),
                    key(f + 10, (NAIL_REST[0], NAIL_REST[1] + 12), "sineInOut"), key(f + 20, NAIL_REST, "sineInOut"),
                    key(f + 30, (NAIL_REST[0], NAIL_REST[1] + 12), "sineInOut"), key(f + 40, NAIL_REST),
                    key(ms, (h[0], h[1] + 40), "quadIn"), key(ms + 15, in_hole), key(ms + 25, in_hole, "quadIn"),
                    key(me, (h[0], h[1] + 14)), key(hit, (h[0], h[1] + 14)), key(hit + 1, h)),
              track(f"nail{i + 1}", "scale", key(f, 1), key(ms + 15, 1), key(ms + 22, (1.1, 0.9)), key(me, 1)),
              track(f"nail{i + 1}", "picture", key(0, "grooming/nail.png"), key(hit + 1, "grooming/nailHead.png"))]
    # the hammer: comes, pulses, then strikes every nail twice, left to right along the shoe
    hi, hb = HOOF["hammerIn"], HOOF["hammerBlink"]
    order = sorted(range(9), key=lambda i: i)
    pos = [key(0, (1100, HAMMER_REST[1])), key(hi[0], (1100, HAMMER_REST[1]), "backOut"), key(hi[1], HAMMER_REST)]
    rot = [key(0, 0), key(hm[0], 0)]
    for n, i in enumerate(order):
        h = HOLES[i]
        a = hm[0] + STRIKE * n
        up = (h[0] + 10, h[1] + 70)
        pos += [key(a, HAMMER_REST if n == 0 else (HOLES[order[n - 1]][0] + 10, HOLES[order[n - 1]][1] + 70), "sineInOut"),
                key(a + 16, up, "quadIn"), key(a + 24, (h[0] + 6, h[1] + 34), "quadOut"), key(a + 36, up, "quadIn"),
                key(a + 44, (h[0] + 6, h[1] + 34), "quadOut"), key(a + 56, up)]
        rot += [key(a + 16, 20, "quadIn"), key(a + 24, -10, "quadOut"), key(a + 36, 20, "quadIn"), key(a + 44, -10, "quadOut"),
                key(a + 56, 0)]
    pos += [key(hm[1] - 12, (HOLES[order[-1]][0] + 10, HOLES[order[-1]][1] + 70), "backIn"), key(hm[1], (1100, HAMMER_REST[1]))]
    t += [track("hammer", "position", *pos), track("hammer", "rotation", *rot),
          track("hammer", "scale", key(0, 1), *pulse(*hb, 1.15))]
    # the mud on the hoof is the game's (the sponge fades it); nothing here touches it
    return t


OLD_AT = None
NEW_AT = None


def hoof():
    global OLD_AT, NEW_AT
    old = placed("oldSteel", "grooming/hoof/oldSteel.png")
    new = placed("newSteel", "grooming/hoof/newSteel.png", position=(1150, STEEL_WAIT[1]), scale=0.4)
    OLD_AT = tuple(old["position"])
    bx, by, bw, bh = picture_box("grooming/hoof/newSteel.png")
    NEW_AT = (bx + bw / 2, DESIGN[1] - (by + bh / 2))
    root = node("working1",
                placed("backdrop", "grooming/hoof/backdrop.png"),
                placed("hoof", "grooming/hoof/hoof.png"),
                placed("footDust", "grooming/hoof/footDust.png"),
                old,
                *[sprite(f"oldNail{i + 1}", "grooming/oldNail.png", position=h) for i, h in enumerate(HOLES)],
                new,
                sprite("plate", "grooming/plate.png", position=(NAIL_REST[0], -80)),
                *[sprite(f"nail{i + 1}", "grooming/nail.png", position=NAIL_REST, visible=False) for i in range(9)],
                sprite("nailRemover", "grooming/remover.png", position=(1100, REMOVER_REST[1]), anchor=(0.0533, 0.5)),
                sprite("hammer", "grooming/hammer.png", position=(1100, HAMMER_REST[1]), anchor=(0.5077, 0.7857)),
                size=DESIGN)
    return scene(root, animations=[animation(n, s, e) for n, s, e in HOOF_ANIMATIONS], tracks=hoof_tracks())


FILES = {
    "scenes/Level2.csb": activity(),
    "scenes/Level2Bg.csb": background(),
    "scenes/Level2Char1.csb": girl(),
    "scenes/Level2Char2.csb": horse(),
    "scenes/Level2Working1.csb": hoof(),
}
