"""The kitchen: "level4.csb" (the kitchen, its utensils and ingredients, the cake and the soup to
decorate, the decoration panel and its six category buttons) and the two little chefs
"level4Char1.csb" and "level4Char2.csb".

The game pauses the kitchen's timeline on fixed frames while an item is held (70 flour, 240
sugar, 460 egg, 630 jug, 1200 cake tin, 3020 water jug, 3240, 3410 and 3580 the salt shakers), and
a paused frame applies every track, so the timeline runs in the order the child plays: each of
those frames lies in the stretch where that item waits at its home and everything else stands
as it does at that moment. Each hint animation starts on its item's pick frame at its home and
loops back to it. Things that are not in play wait outside the screen (the category buttons are
hit-tested even when hidden, so they only enter the play area while their dish is decorated).

Lengths (60 frames a second) fit the waits of the game: a pour ("flourMove", "sugarMove",
"jugMove", "jugMove2", "saltMove1..3") plays 1.7 to 2.1 s of the 3.3 s the pouring sound runs,
"mix" 3.7 s of 5 s, "ovenOn" 5.67 s like the timer, "stoveOn" 6.67 s like the stove sound, a cut
1.7 s of the 3 s the knife sounds; a "Come"/"Done" 0.6 to 1.5 s inside the 1 to 2 s after it.
The chefs' "ani1" and "breathing" last at most 2.2 s, inside the 2.33 s the idle loop gives."""

from scene_files import animation, key, nested, node, picture_box, scene, sprite, track

K = "kitchen/"

# Homes where the game returns a released item (it also tests these items' boxes).
FLOUR, SUGAR, EGG, JUG = (749.26, 171), (168.79, 211), (190.27, 173), (199.3, 183)
TIN, JUG2 = (221.5, 147), (145.59, 187)
SALTS = [(770.78, 152), (200.85, 134), (75.29, 131)]

PICKS = [("flour", "flourAni1", FLOUR), ("sugar", "sugarAni", SUGAR), ("egg", "eggAni", EGG), ("jug", "jugAni", JUG),
         ("bowlShape", "bowlAni", TIN), ("jug2", "jugAni2", JUG2), ("salt1", "saltAni1", SALTS[0]),
         ("salt2", "saltAni2", SALTS[1]), ("salt3", "saltAni3", SALTS[2])]

BOWL = (490, 170)          # under the hint hand at (504, 251)
OVEN = (450, 215)
BTN_OVEN = (362, 112)      # under the hint hand at (360, 160)
BOARD = (470, 150)
KNIFE = (680, 200)
FRUIT = (480, 182)
STOVE = (455, 170)
PAN = (400, 282)
BTN_STOVE = (540, 268)     # under the hint hand at (531, 325)
DISH = (450, 250)          # the cake and the soup while decorated
# The category buttons stand right of the right chef's face and left of the frame's button
# column, each clear of the other's touch area; the ticks stand on the counter right of the dish,
# far from home, so that a tap that misses "done" never throws the dish away.
CAT_X, CAT_OFF_X, CAT_Y = 806, 1070, (432, 328, 224)
TICK = (640, 70)
OFF_R, OFF_L = 1080, -140

ANIMS = [
    ("toolCome", 0, 60), ("flourAni1", 70, 110), ("flourMove", 110, 235),
    ("sugarAni", 240, 280), ("sugarMove", 280, 400), ("eggCome", 400, 450),
    ("eggAni", 460, 500), ("eggMove", 500, 600), ("jugAni", 630, 670), ("jugMove", 670, 790),
    ("spoonCome", 790, 840), ("spoonAni", 840, 880), ("mix", 880, 1100), ("ovenCome", 1100, 1190),
    ("bowlAni", 1200, 1240), ("bowlMove", 1240, 1300), ("ovenOn", 1300, 1640), ("ovenDone", 1640, 1700),
    ("fruitCome1", 1700, 1750), ("knifeAni1", 1750, 1790), ("knifeMove1", 1790, 1890),
    ("fruitCome2", 1890, 1930), ("knifeAni2", 1930, 1970), ("knifeMove2", 1970, 2070),
    ("cuttingDone", 2070, 2120), ("decCakeCome", 2120, 2180), ("cakedecDone", 2180, 2240),
    ("fruitCome3", 2240, 2290), ("knifeAni3", 2290, 2330), ("knifeMove3", 2330, 2430),
    ("fruitCome4", 2430, 2470), ("knifeAni4", 2470, 2510), ("knifeMove4", 2510, 2610),
    ("fruitCome5", 2610, 2650), ("knifeAni5", 2650, 2690), ("knifeMove5", 2690, 2790),
    ("cutingDone", 2790, 2840), ("stoveCome", 2840, 2900),
    ("jugAni2", 3020, 3080), ("jugMove2", 3080, 3200), ("saltCome", 3200, 3236),
    ("saltAni1", 3240, 3300), ("saltMove1", 3300, 3400), ("saltAni2", 3410, 3470), ("saltMove2", 3470, 3570),
    ("saltAni3", 3580, 3640), ("saltMove3", 3640, 3740), ("stoveOn", 3740, 4140), ("soupDone", 4140, 4200),
    ("soupDecCome", 4200, 4260), ("soupDOne", 4260, 4320),
]
# A hint loop ends two frames before the step that follows it starts, so its last frame still
# shows the item at rest and the loop closes on itself.
ANIMS = [(n, s, e - 2 if "Ani" in n else e) for n, s, e in ANIMS]
A = {name: (s, e) for name, s, e in ANIMS}


def off(p, x):
    return (x, p[1])


def bob(start, end, rest, lift=8):
    """Position keys of a gentle hop at the rest place, closing on itself."""
    mid = (start + end) // 2
    return [key(start, rest, "sineInOut"), key(mid, (rest[0], rest[1] + lift), "sineInOut"), key(end, rest)]


def wiggle(start, end, angle=8):
    q = (end - start) // 4
    return [key(start, 0, "sineInOut"), key(start + q, -angle, "sineInOut"), key(start + 3 * q, angle, "sineInOut"),
            key(end, 0)]


def pulse(start, end, big=1.08):
    mid = (start + end) // 2
    return [key(start, 1, "sineInOut"), key(mid, big, "sineInOut"), key(end, 1)]


def pour(name, over, tilt, exit_to, start, end):
    """Position and rotation keys of a pour: the item lifts over its target, tips, shakes a
    little while it pours, rights itself and leaves by `exit_to`."""
    s, e = start, end
    pos = [key(s, over, "sineOut"), key(s + 15, over), key(e - 40, over, "sineIn"), key(e - 25, over, "sineIn"),
           key(e, exit_to)]
    rot = [key(s, 0, "sineOut"), key(s + 20, tilt)]
    f = s + 20
    while f + 16 < e - 40:
        rot += [key(f + 8, tilt + (8 if tilt > 0 else -8), "sineInOut"), key(f + 16, tilt, "sineInOut")]
        f += 16
    rot += [key(e - 40, tilt, "sineInOut"), key(e - 25, 0)]
    return pos, rot


# --- the sequence, as tracks per node ------------------------------------------------------------

def kitchen_tracks():
    t = {}

    def add(path, prop, *keys):
        t.setdefault((path, prop), []).extend(keys)

    def stream(picture, start, end, mouth, bottom):
        """The stream falling from a pouring item's mouth onto what it pours into, shown while it
        pours."""
        add("stream", "visible", key(start, True), key(end, False))
        add("stream", "picture", key(start, K + picture))
        add("stream", "position", key(start, mouth))
        add("stream", "scale", key(start, (1, 0.1), "sineOut"), key(start + 10, (1, (mouth[1] - bottom) / 120)),
            key(end - 8, (1, (mouth[1] - bottom) / 120), "sineIn"), key(end, (1, 0.1)))

    add("stream", "visible", key(0, False))
    add("stream", "scale", key(0, (1, 0.1)))

    # the intro: the bowl rises onto the counter, the flour and the sugar slide in
    s, e = A["toolCome"]
    add("bowl", "position", key(0, (BOWL[0], -120), "backOut"), key(30, BOWL))
    add("flour", "position", key(0, off(FLOUR, OFF_R)), key(14, off(FLOUR, OFF_R), "backOut"), key(48, FLOUR))
    add("sugar", "position", key(0, off(SUGAR, OFF_L)), key(24, off(SUGAR, OFF_L), "backOut"), key(60, SUGAR))
    add("bowl/fill", "visible", key(0, False))

    # flour
    s, e = A["flourAni1"]
    add("flour", "position", *bob(s, e, FLOUR))
    s, e = A["flourMove"]
    pos, rot = pour("flour", (585, 285), -105, off(FLOUR, OFF_R), s, e)
    add("flour", "position", *pos)
    add("flour", "rotation", key(0, 0), *rot)
    add("bowl/fill", "visible", key(s + 40, True))
    add("bowl/fill", "picture", key(0, K + "fillFlour.png"))
    stream("streamFlour.png", s + 24, e - 40, (527, 268), BOWL[1] + 40)
    add("bowl/fill", "scale", key(0, 0.3), key(s + 40, 0.3, "sineOut"), key(s + 80, 1))

    # sugar
    s, e = A["sugarAni"]
    add("sugar", "position", *bob(s, e, SUGAR))
    s, e = A["sugarMove"]
    pos, rot = pour("sugar", (400, 285), 105, off(SUGAR, OFF_L), s, e)
    add("sugar", "position", *pos)
    add("sugar", "rotation", key(0, 0), *rot)
    add("bowl/fill", "picture", key(s + 50, K + "fillSugar.png"))
    stream("streamSugar.png", s + 24, e - 40, (458, 268), BOWL[1] + 40)

    # egg
    s, e = A["eggCome"]
    add("egg", "position", key(0, off(EGG, OFF_L)), key(s, off(EGG, OFF_L), "backOut"), key(e - 10, EGG))
    s, e = A["eggAni"]
    add("egg", "position", *bob(s, e, EGG))
    add("egg", "rotation", key(0, 0), *wiggle(s, e, 6))
    s, e = A["eggMove"]
    add("egg", "position", key(s, (BOWL[0], 250), "sineIn"), key(s + 12, (BOWL[0], 236), "sineOut"),
        key(s + 22, (BOWL[0], 246), "sineIn"), key(s + 32, (BOWL[0], 232)))
    add("egg", "rotation", key(s, 0), key(s + 32, 0, "sineInOut"), key(s + 38, -10, "sineInOut"), key(s + 44, 10))
    add("egg", "opacity", key(0, 255), key(s + 40, 255), key(s + 52, 0))
    add("egg", "picture", key(0, K + "egg.png"), key(s + 34, K + "eggCracked.png"))
    add("egg", "scale", key(0, 1), key(s + 40, 1), key(s + 52, (1.3, 0.6)))
    add("bowl/fill", "picture", key(s + 46, K + "fillEgg.png"))
    add("jug", "position", key(0, off(JUG, OFF_L)), key(s + 60, off(JUG, OFF_L), "backOut"), key(e, JUG))

    # milk
    s, e = A["jugAni"]
    add("jug", "position", *bob(s, e, JUG))
    s, e = A["jugMove"]
    pos, rot = pour("jug", (400, 290), 100, off(JUG, OFF_L), s, e)
    add("jug", "position", *pos)
    add("jug", "rotation", key(0, 0), *rot)
    add("bowl/fill", "picture", key(s + 45, K + "fillMilk.png"))
    stream("streamMilk.png", s + 24, e - 40, (467, 337), BOWL[1] + 40)

    # stirring
    spoon_rest = (612, 190)
    s, e = A["spoonCome"]
    add("spoon", "position", key(0, (spoon_rest[0], -120)), key(s, (spoon_rest[0], -120), "backOut"), key(e - 10, spoon_rest))
    s, e = A["spoonAni"]
    add("spoon", "rotation", key(0, 0), *wiggle(s, e, 10))
    s, e = A["mix"]
    stir = [key(s, spoon_rest, "sineInOut"), key(s + 20, (BOWL[0] + 20, 225), "sineInOut")]
    rot = [key(s, 0, "sineInOut"), key(s + 20, -15, "sineInOut")]
    f, i = s + 20, 0
    while f + 20 <= e - 40:
        f += 20
        i += 1
        stir.append(key(f, (BOWL[0] + (-24 if i % 2 else 24), 225 + (6 if i % 4 in (1, 2) else -6)), "sineInOut"))
        rot.append(key(f, 15 if i % 2 else -15, "sineInOut"))
    stir += [key(e - 40, (BOWL[0], 225), "sineIn"), key(e, (spoon_rest[0], -140))]
    rot += [key(e - 40, 0)]
    add("spoon", "position", *stir)
    add("spoon", "rotation", *rot)
    add("bowl/fill", "picture", key(s + 110, K + "fillBatter.png"))

    # to the oven: the bowl goes, the filled tin and the oven come
    s, e = A["ovenCome"]
    # the empty tin slides in, the bowl tips the batter into it and goes
    add("bowlShape", "position", key(0, off(TIN, OFF_L)), key(s, off(TIN, OFF_L), "backOut"), key(s + 24, TIN))
    add("bowlShape", "picture", key(0, K + "tinEmpty.png"), key(s + 50, K + "bowlShape.png"))
    over = (TIN[0] + 110, 290)
    add("bowl", "position", key(s, BOWL, "sineInOut"), key(s + 22, over), key(s + 62, over, "sineIn"),
        key(e - 6, off(BOWL, OFF_L)))
    add("bowl", "rotation", key(0, 0), key(s, 0, "sineOut"), key(s + 26, -95), key(s + 58, -95, "sineInOut"),
        key(s + 70, 0))
    stream("streamBatter.png", s + 26, s + 58, (TIN[0] + 40, 282), TIN[1] + 20)
    add("oevn", "position", key(0, off(OVEN, OFF_R + 80)), key(s + 10, off(OVEN, OFF_R + 80), "backOut"), key(e - 10, OVEN))
    add("btnOven", "position", key(0, off(BTN_OVEN, OFF_R)), key(s + 10, off(BTN_OVEN, OFF_R), "backOut"),
        key(e - 10, BTN_OVEN))
    s, e = A["bowlAni"]
    add("bowlShape", "scale", *pulse(s, e))
    s, e = A["bowlMove"]
    add("bowlShape", "position", key(s, (OVEN[0] - 30, 250), "sineInOut"), key(s + 25, (OVEN[0], 232)))
    add("bowlShape", "scale", key(s, 1), key(s + 25, 1, "sineIn"), key(s + 40, 0.6))
    add("bowlShape", "opacity", key(0, 255), key(s + 25, 255), key(s + 40, 0))
    add("oevn/cakeIn", "visible", key(0, False), key(s + 36, True))
    add("oevn/cakeIn", "picture", key(0, K + "bowlShape.png"))
    # baking: the button is pressed, the window glows on and off, the cake rises
    s, e = A["ovenOn"]
    add("btnOven", "scale", key(0, 1), key(s, 1, "quadOut"), key(s + 8, 0.82, "backOut"), key(s + 24, 1))
    glow = [key(0, 0), key(s + 10, 0, "sineInOut")]
    f = s + 10
    while f + 80 <= e - 20:
        glow += [key(f + 40, 255, "sineInOut"), key(f + 80, 170, "sineInOut")]
        f += 80
    glow += [key(e - 20, 180, "sineIn"), key(e, 0)]
    add("oevn/glow", "opacity", *glow)
    add("oevn/cakeIn", "picture", key(s + 200, K + "cakeTin.png"))
    add("oevn", "scale", key(0, 1), *pulse(e - 30, e, 1.04))
    s, e = A["ovenDone"]
    add("oevn", "position", key(s, OVEN, "backIn"), key(e, off(OVEN, OFF_R + 80)))
    add("btnOven", "position", key(s, BTN_OVEN, "backIn"), key(e, off(BTN_OVEN, OFF_R)))
    add("oevn/cakeIn", "visible", key(e, False))

    # cutting: board, knife, fruit one after the other; cut pieces gather at the board's ends
    piles = [(372, 168), (568, 168)]
    board_off = off(BOARD, OFF_L - 120)
    knife_off = off(KNIFE, OFF_R)
    add("cuttingBoard", "position", key(0, board_off))
    add("knife", "position", key(0, knife_off))
    add("knife", "rotation", key(0, 0))
    for n in range(1, 6):
        add(f"fruit{n}", "position", key(0, (FRUIT[0], 720)))
        add(f"fruit{n}", "picture", key(0, K + f"fruit{n}.png"))
        add(f"fruit{n}", "scale", key(0, 1))
    for first, done in ((1, "cuttingDone"), (3, "cutingDone")):
        s, e = A[f"fruitCome{first}"]
        add("cuttingBoard", "position", key(s, board_off, "backOut"), key(s + 30, BOARD))
        add("knife", "position", key(s + 10, knife_off, "backOut"), key(e, KNIFE))
    for n in range(1, 6):
        s, e = A[f"fruitCome{n}"]
        add(f"fruit{n}", "position", key(s + 10, (FRUIT[0], 720), "bounceOut"), key(e, FRUIT))
        if n not in (1, 3):  # the cut fruit before moves aside
            add(f"fruit{n - 1}", "position", key(s, FRUIT, "sineInOut"), key(s + 20, piles[(n - 1) % 2]))
            add(f"fruit{n - 1}", "scale", key(s, 1, "sineInOut"), key(s + 20, 0.7))
        s, e = A[f"knifeAni{n}"]
        add("knife", "rotation", *wiggle(s, e, 8))
        s, e = A[f"knifeMove{n}"]
        top, low = (FRUIT[0] + 10, 236), (FRUIT[0] + 10, 196)
        chops = [key(s, KNIFE, "sineOut"), key(s + 14, top, "quadIn")]
        f = s + 14
        for _ in range(5):
            chops += [key(f + 7, low, "quadOut"), key(f + 14, top, "quadIn")]
            f += 14
        chops += [key(e - 12, top, "sineInOut"), key(e, KNIFE)]
        add("knife", "position", *chops)
        add("knife", "rotation", key(s, 0, "sineOut"), key(s + 14, -18), key(e - 12, -18, "sineInOut"), key(e, 0))
        add(f"fruit{n}", "picture", key(s + 42, K + f"fruit{n}Cut.png"))
        add(f"fruit{n}", "scale", key(s + 21, 1, "quadOut"), key(s + 28, (1.08, 0.9), "quadOut"), key(s + 42, 1))
    for done, fruits in (("cuttingDone", (1, 2)), ("cutingDone", (3, 4, 5))):
        s, e = A[done]
        add("cuttingBoard", "position", key(s, BOARD, "backIn"), key(e, board_off))
        add("knife", "position", key(s, KNIFE, "backIn"), key(e, knife_off))
        for n in fruits:
            add(f"fruit{n}", "position", key(s, FRUIT if n == fruits[-1] else piles[(n) % 2], "backIn"),
                key(e, (FRUIT[0] + 40 * (n - 3), 720)))

    # the cake to decorate
    cake_off = (DISH[0], -240)
    s, e = A["decCakeCome"]
    add("palateCake", "position", key(0, cake_off), key(s, cake_off, "backOut"), key(s + 40, DISH))
    for i in range(3):
        add(f"btn{i + 1}", "position", key(0, (CAT_OFF_X, CAT_Y[i])), key(s + 10 * i, (CAT_OFF_X, CAT_Y[i]), "backOut"),
            key(s + 10 * i + 30, (CAT_X, CAT_Y[i])))
    s, e = A["cakedecDone"]
    add("palateCake", "scale", key(0, 1), key(s, 1, "sineOut"), key(s + 10, 1.1, "sineIn"), key(s + 20, 1))
    add("palateCake", "position", key(s + 20, DISH, "backIn"), key(e, off(DISH, OFF_L - 60)))
    for i in range(3):
        add(f"btn{i + 1}", "position", key(s, (CAT_X, CAT_Y[i]), "backIn"), key(s + 30 + 10 * i, (CAT_OFF_X, CAT_Y[i])))

    # the soup: stove and pan, water, vegetables, salt, cooking
    stove_off, pan_off, knob_off = (STOVE[0], -200), (PAN[0], -100), (BTN_STOVE[0], -80)
    s, e = A["stoveCome"]
    add("stove", "position", key(0, stove_off), key(s, stove_off, "backOut"), key(s + 36, STOVE))
    add("fryPan", "position", key(0, pan_off), key(s + 10, pan_off, "backOut"), key(s + 44, PAN))
    add("btnStove", "position", key(0, knob_off), key(s + 16, knob_off, "backOut"), key(s + 50, BTN_STOVE))
    add("jug2", "position", key(0, off(JUG2, OFF_L)), key(s + 20, off(JUG2, OFF_L), "backOut"), key(e, JUG2))
    add("fryPan/fill", "visible", key(0, False))
    add("fryPan/fill", "picture", key(0, K + "panWater.png"))
    s, e = A["jugAni2"]
    add("jug2", "position", *bob(s, e, JUG2))
    s, e = A["jugMove2"]
    pos, rot = pour("jug2", (300, 380), 100, off(JUG2, OFF_L), s, e)
    add("jug2", "position", *pos)
    add("jug2", "rotation", key(0, 0), *rot)
    add("fryPan/fill", "visible", key(s + 40, True))
    stream("streamWater.png", s + 24, e - 40, (367, 427), PAN[1] + 20)
    add("fryPan/fill", "picture", key(s + 80, K + "panVeg.png"))
    s, e = A["saltCome"]
    for i, (home, side) in enumerate(zip(SALTS, (OFF_R, OFF_L, OFF_L))):
        add(f"salt{i + 1}", "position", key(0, off(home, side)), key(s + 6 * i, off(home, side), "backOut"),
            key(s + 6 * i + 24, home))
    for i, home in enumerate(SALTS):
        n = i + 1
        s, e = A[f"saltAni{n}"]
        add(f"salt{n}", "rotation", key(0, 0), *wiggle(s, e, 10))
        s, e = A[f"saltMove{n}"]
        over = (PAN[0] + 10, 380)
        shake = [key(s, over, "sineOut"), key(s + 14, over)]
        f = s + 14
        while f + 12 <= e - 30:
            shake += [key(f + 6, (over[0], over[1] + 14), "sineInOut"), key(f + 12, over, "sineInOut")]
            f += 12
        shake += [key(e - 30, over, "sineIn"), key(e, off(home, OFF_R if home[0] > 480 else OFF_L))]
        add(f"salt{n}", "position", *shake)
        stream("streamSalt.png", s + 20, e - 30, (over[0] + 14, 330), PAN[1] + 20)
        add(f"salt{n}", "rotation", key(s, 0, "sineOut"), key(s + 14, 160), key(e - 30, 160, "sineInOut"), key(e - 10, 0))
    s, e = A["stoveOn"]
    add("btnStove", "scale", key(0, 1), key(s, 1, "quadOut"), key(s + 8, 0.82, "backOut"), key(s + 24, 1))
    add("btnStove", "rotation", key(0, 0), key(s + 8, 0, "sineInOut"), key(s + 24, 90))
    add("fire", "visible", key(0, False), key(s + 12, True), key(e, False))
    fire = [key(0, (1, 1)), key(s + 12, (1, 0.2), "backOut"), key(s + 30, (1, 1))]
    f = s + 30
    while f + 40 <= e:
        fire += [key(f + 20, (1.05, 1.25), "sineInOut"), key(f + 40, (1, 1), "sineInOut")]
        f += 40
    add("fire", "scale", *fire)
    add("fryPan", "rotation", key(0, 0), key(s + 60, 0), *sum(([key(s + 60 + 20 * j, 0, "sineInOut"),
        key(s + 70 + 20 * j, 2 if j % 2 else -2, "sineInOut")] for j in range(14)), []), key(s + 340, 0))
    add("fryPan/fill", "picture", key(s + 200, K + "panSoup.png"))
    add("steam", "visible", key(0, False), key(s + 140, True))
    add("steam", "opacity", key(0, 0), key(s + 140, 0, "sineOut"), key(s + 200, 230), key(e - 20, 230, "sineIn"), key(e + 20, 0))
    add("steam", "position", key(0, (PAN[0] - 10, 340)), key(s + 140, (PAN[0] - 10, 330), "sineInOut"),
        key(s + 240, (PAN[0] - 10, 350), "sineInOut"), key(s + 340, (PAN[0] - 10, 335)), key(e + 20, (PAN[0] - 10, 345)))
    s, e = A["soupDone"]
    add("stove", "position", key(s, STOVE, "backIn"), key(e, stove_off))
    add("fryPan", "position", key(s, PAN, "backIn"), key(e, pan_off))
    add("btnStove", "position", key(s, BTN_STOVE, "backIn"), key(e, knob_off))
    add("steam", "visible", key(s + 20, False))
    soup_off = (DISH[0], 760)
    s, e = A["soupDecCome"]
    add("soup", "position", key(0, soup_off), key(s, soup_off, "bounceOut"), key(s + 45, DISH))
    for i in range(3):
        add(f"btn{i + 4}", "position", key(0, (CAT_OFF_X, CAT_Y[i])), key(s + 10 * i, (CAT_OFF_X, CAT_Y[i]), "backOut"),
            key(s + 10 * i + 30, (CAT_X, CAT_Y[i])))
    s, e = A["soupDOne"]
    add("soup", "scale", key(0, 1), key(s, 1, "sineOut"), key(s + 12, 1.12, "sineInOut"), key(s + 24, 0.97, "sineInOut"),
        key(s + 36, 1.05, "sineInOut"), key(s + 48, 1))
    for i in range(3):
        add(f"btn{i + 4}", "position", key(s, (CAT_X, CAT_Y[i]), "backIn"), key(s + 30 + 10 * i, (CAT_OFF_X, CAT_Y[i])))
    add("steam", "visible", key(s + 10, True))
    add("steam", "position", key(s + 10, (DISH[0], 330), "sineOut"), key(e, (DISH[0], 350)))
    add("steam", "opacity", key(s + 10, 0, "sineOut"), key(s + 30, 230))

    # every picked item holds still at its home through its hint animation
    for item, hint, home in PICKS:
        s, e = A[hint]
        keys = t.setdefault((item, "position"), [])
        for f in (s, e):
            if not any(k["frame"] == f for k in keys):
                keys.append(key(f, home))

    out = []
    for (path, prop), keys in t.items():
        keys.sort(key=lambda k: k["frame"])
        merged = []
        for k in keys:  # a later key on the same frame replaces an earlier one
            if merged and merged[-1]["frame"] == k["frame"]:
                merged[-1] = k
            else:
                merged.append(k)
        out.append(track(path, prop, *merged))
    return out


def kitchen():
    btns = [sprite(f"btn{i + 1}", K + "catBtn.png",
                   sprite("icon", f"deco/item_{i}/small/1.png", position=(40, 40), scale=0.66),
                   position=(CAT_OFF_X, CAT_Y[i % 3])) for i in range(6)]
    return node(
        "kitchen",
        sprite("bg", K + "bg.png", position=(480, 320)),
        nested("char1", "level4Char1.csb", position=(250, 96)),
        nested("char2", "level4Char2.csb", position=(680, 96)),
        sprite("counter", K + "counter.png", position=(480, 64)),
        sprite("oevn", K + "oven.png",
               sprite("glow", K + "ovenGlow.png", position=(120, 119), opacity=0),
               sprite("cakeIn", K + "bowlShape.png", position=(120, 112), scale=0.8, visible=False),
               position=off(OVEN, OFF_R + 80)),
        sprite("btnOven", K + "btnOven.png", position=off(BTN_OVEN, OFF_R)),
        sprite("cuttingBoard", K + "cuttingBoard.png", position=off(BOARD, OFF_L - 120)),
        *[sprite(f"fruit{n}", K + f"fruit{n}.png", position=(FRUIT[0], 720)) for n in range(1, 6)],
        sprite("knife", K + "knife.png", position=off(KNIFE, OFF_R)),
        sprite("stove", K + "stove.png", position=(STOVE[0], -200)),
        sprite("fire", K + "stoveFire.png", position=(PAN[0] - 28, 250), anchor=(0.5, 0), visible=False),
        sprite("fryPan", K + "fryPan.png", sprite("fill", K + "panWater.png", position=(73, 52), visible=False),
               position=(PAN[0], -100)),
        sprite("btnStove", K + "btnStove.png", position=(BTN_STOVE[0], -80)),
        sprite("steam", K + "steam.png", position=(PAN[0] - 10, 340), visible=False, opacity=0),
        sprite("bowl", K + "bowl.png", sprite("fill", K + "fillFlour.png", position=(80, 70), visible=False),
               position=(BOWL[0], -120)),
        sprite("stream", K + "streamFlour.png", position=(BOWL[0], 260), anchor=(0.5, 1), visible=False),
        sprite("bowlShape", K + "bowlShape.png", position=off(TIN, OFF_L)),
        sprite("spoon", K + "spoon.png", position=(612, -120)),
        sprite("flour", K + "flour.png", position=off(FLOUR, OFF_R)),
        sprite("sugar", K + "sugar.png", position=off(SUGAR, OFF_L)),
        sprite("egg", K + "egg.png", position=off(EGG, OFF_L)),
        sprite("jug", K + "jug.png", position=off(JUG, OFF_L)),
        sprite("jug2", K + "jugWater.png", position=off(JUG2, OFF_L)),
        *[sprite(f"salt{i + 1}", K + "salt.png", position=off(h, OFF_R if h[0] > 480 else OFF_L))
          for i, h in enumerate(SALTS)],
        # the dishes; their children take the chosen decorations
        sprite("palateCake", K + "cakePlate.png",
               sprite("item1", K + "cakeIcing.png", position=(135, 120)),
               sprite("item2", "deco/item_1/1.png", position=(135, 140), visible=False),
               sprite("item3", "deco/item_2/1.png", position=(135, 196), visible=False),
               position=(DISH[0], -240)),
        sprite("soup", K + "soup.png",
               sprite("item2", "deco/item_4/1.png", position=(125, 110), visible=False),
               sprite("item3", "deco/item_5/1.png", position=(252, 46), visible=False),
               position=(DISH[0], 760)),
        # the decoration panel and its drop zone
        node("rect", position=DISH, size=(300, 280), anchor=(0.5, 0.5)),
        sprite("handP", K + "dropMark.png", position=(DISH[0], 270), visible=False),
        node("gridBtns"),
        *btns,
        # The arrows' touch areas (72 by 72) keep 24 units from the thumbnails, the screen's foot
        # and the banner strip.
        sprite("grid", K + "grid.png",
               sprite("up", K + "up.png", position=(76, 405)),
               sprite("down", K + "down.png", position=(76, -7)),
               position=(14, 43), anchor=(0, 0), visible=False, z=2),
        sprite("tickBtn1", K + "tick.png", position=TICK, visible=False),
        sprite("tickBtn2", K + "tick.png", position=TICK, visible=False),
        sprite("selecItem", "deco/item_0/small/1.png", position=(150, 300), visible=False, z=3),
        size=(960, 640),
    )


# --- the two little chefs -----------------------------------------------------------------------

FIG = (220, 340)


def part(name, picture, pivot=None, *children, **props):
    """A sprite cut from the chef's 220 x 340 figure space (y down, feet at the bottom centre,
    where the figure node stands); `pivot` is the point it turns about."""
    bx, by, bw, bh = picture_box(picture)
    px, py = pivot or (bx + bw / 2, by + bh / 2)
    anchor = (round((px - bx) / bw, 4), round((by + bh - py) / bh, 4))
    position = (round(px - FIG[0] / 2, 2), round(FIG[1] - py, 2))
    return sprite(name, picture, *children, position=position, anchor=anchor, **props)


def chef(folder):
    f = K + folder
    bx, by, _, bh = picture_box(f"{f}/head.png")
    eyes_box = picture_box(f"{f}/eyesShut.png")
    ex, ey = eyes_box[0] + eyes_box[2] / 2 - bx, (by + bh) - (eyes_box[1] + eyes_box[3] / 2)
    return node(
        folder,
        node("figure",
             part("body", f"{f}/body.png"),
             part("arm", f"{f}/arm.png", (160, 210)),
             part("head", f"{f}/head.png", (110, 178),
                  sprite("eyes", f"{f}/eyesShut.png", position=(round(ex, 2), round(ey, 2)), visible=False)),
             position=(FIG[0] / 2, 0)),
        size=FIG, anchor=(0.5, 0),
    )


def blinks(*frames):
    keys = [key(0, False)]
    for f in frames:
        keys += [key(f, True), key(f + 7, False)]
    return keys


def chef_scene(folder, style, blink_at):
    """"ani1" (0-130, 2.2 s): the girl waves hello with a little head tilt and a hop; the boy
    lifts his hand out cheerfully and nods twice with two little hops. "breathing" (140-260, 2 s): one slow
    breath in and out, and a blink."""
    feet = (FIG[0] / 2, 0)
    if style == "wave":
        moves = [
            track("figure/arm", "rotation", key(0, 0, "sineInOut"), key(25, -110, "sineInOut"), key(40, -85, "sineInOut"),
                  key(55, -115, "sineInOut"), key(70, -85, "sineInOut"), key(85, -115, "sineInOut"), key(110, 0)),
            track("figure/head", "rotation", key(0, 0, "sineInOut"), key(30, -6, "sineInOut"), key(90, -6, "sineInOut"),
                  key(115, 0)),
            track("figure", "position", key(0, feet), key(96, feet, "quadOut"), key(108, (feet[0], 12), "quadIn"),
                  key(120, feet)),
        ]
    else:
        moves = [
            track("figure/arm", "rotation", key(0, 0, "backOut"), key(20, -70), key(100, -70, "sineInOut"), key(125, 0)),
            track("figure/head", "rotation", key(0, 0), key(24, 0, "sineInOut"), key(36, 7, "sineInOut"), key(48, -2, "sineInOut"),
                  key(60, 7, "sineInOut"), key(74, 0)),
            track("figure", "position", key(0, feet), key(30, feet, "quadOut"), key(40, (feet[0], 10), "quadIn"), key(50, feet),
                  key(60, feet, "quadOut"), key(70, (feet[0], 10), "quadIn"), key(80, feet)),
        ]
    return scene(
        chef(folder),
        animations=[animation("ani1", 0, 130), animation("breathing", 140, 260)],
        tracks=moves + [
            track("figure", "scale", key(0, 1), key(140, 1, "sineInOut"), key(200, (1.012, 1.02), "sineInOut"),
                  key(260, 1)),
            track("figure/head/eyes", "visible", *blinks(*blink_at)),
        ],
    )


FILES = {
    "scenes/level4.csb": scene(kitchen(), animations=[animation(n, s, e) for n, s, e in ANIMS], tracks=kitchen_tracks(),
                        last_frame=4320),
    "scenes/level4Char1.csb": chef_scene("char1", "wave", (50, 180, 230)),
    "scenes/level4Char2.csb": chef_scene("char2", "nod", (15, 160, 245)),
}
