"""The screens around the activities: the loading scene "promotion/loadingSc.csb", the exit
dialog "exitMenu.csb" and the more-games screen "promotion/moreappPromotionland.csb".

Lengths the game waits for (60 frames a second): the loading scene loops "loadingAni" for
3.0 s and then shows "Empty" for 0.5 s; the exit dialog reopens touches 1.5 s after "exitOut";
the more-games screen reopens touches 0.5 s after "Empty"."""

from scene_files import animation, key, nested, node, scene, sprite, track

DESIGN = (960, 640)


def pop(at, grow=14, ease="backOut", start=0.0, end=1.0):
    """Scale keys that grow a node from `start` to `end` between frame `at` and `at + grow`."""
    return [key(at, start, ease), key(at + grow, end)]


# --- Loading scene -----------------------------------------------------------------------------
#
# The girl of the title screen stands on the clouds under the title emblem and waves hello
# while three salon tools
# bounce one after another over a row of five beads that light up in turn, one every 0.6 s:
# the row is full just before the game moves on.

LOADING_TOOLS = [("comb", (478, 318)), ("dryer", (620, 330)), ("brush", (762, 318))]
LOADING_DOTS = [(500 + 60 * i, 222) for i in range(5)]
MASCOT_AT = (226, 84)
EMBLEM_AT = (620, 502)
LOAD_END = 180       # "loadingAni" is 0-180: 3.0 s, the time the game loops it
EMPTY = (190, 220)   # "Empty" is 190-220: 0.5 s, the time the game shows it


def loading():
    tracks = []
    for i, (name, at) in enumerate(LOADING_TOOLS):
        # one hop every second, each tool a quarter of a second after the one before it
        pos, rot = [key(0, at)], [key(0, 0)]
        for start in range(6 + 15 * i, LOAD_END - 27, 60):
            up = (at[0], at[1] + 56)
            pos += [key(start, at, "quadOut"), key(start + 14, up, "quadIn"), key(start + 28, at)]
            rot += [key(start, 0, "sineInOut"), key(start + 14, 14 if i % 2 else -14, "sineInOut"), key(start + 28, 0)]
        tracks += [
            track(name, "position", *pos),
            track(name, "rotation", *rot),
            track(name, "scale", key(0, 1), key(EMPTY[0] + 4 * i, 1, "backIn"), key(EMPTY[0] + 4 * i + 18, 0)),
        ]
    for i, _ in enumerate(LOADING_DOTS):
        lit = 18 + 36 * i
        tracks += [
            track(f"dot{i + 1}", "picture", key(0, "loading/dotOff.png"), key(lit, "loading/dotOn.png")),
            track(f"dot{i + 1}", "scale", key(0, 1), key(lit, 1, "sineOut"), key(lit + 6, 1.4, "sineIn"),
                  key(lit + 14, 1), key(EMPTY[0] + 2 * i, 1, "backIn"), key(EMPTY[0] + 2 * i + 16, 0)),
        ]
    # The title emblem floats up and down once a second and a half.
    tracks.append(track("emblem", "position", key(0, EMBLEM_AT, "sineInOut"),
                        key(45, (EMBLEM_AT[0], EMBLEM_AT[1] + 8), "sineInOut"), key(90, EMBLEM_AT, "sineInOut"),
                        key(135, (EMBLEM_AT[0], EMBLEM_AT[1] + 8), "sineInOut"), key(LOAD_END, EMBLEM_AT)))
    # The girl waves hello, blinks, breathes; in "Empty" she stays, still and smiling.
    tracks += [
        track("mascot/figure/arm", "rotation", key(0, 0), key(8, 0, "sineInOut"), key(28, -112, "sineInOut"),
              key(42, -92, "sineInOut"), key(56, -126, "sineInOut"), key(70, -92, "sineInOut"),
              key(84, -118, "sineInOut"), key(110, 0)),
        track("mascot/figure/head", "rotation", key(0, 0), key(10, 0, "sineInOut"), key(30, 6, "sineInOut"),
              key(84, 6, "sineInOut"), key(110, 0)),
        track("mascot/figure/head/eyes", "visible", key(0, False), key(126, True), key(133, False)),
        track("mascot/figure", "scale", key(0, 1, "sineInOut"), key(45, (1.006, 1.016), "sineInOut"),
              key(90, 1, "sineInOut"), key(135, (1.006, 1.016), "sineInOut"), key(LOAD_END, 1)),
    ]
    return scene(
        node("loading",
             sprite("bg", "loading/bg.png", position=(480, 320)),
             sprite("emblem", "mainmenu/title.png", position=EMBLEM_AT, scale=0.8),
             nested("mascot", "mainChar1.csb", position=MASCOT_AT),
             *[sprite(f"dot{i + 1}", "loading/dotOff.png", position=p) for i, p in enumerate(LOADING_DOTS)],
             *[sprite(name, f"loading/{name}.png", position=at) for name, at in LOADING_TOOLS],
             size=DESIGN),
        animations=[animation("loadingAni", 0, LOAD_END), animation("Empty", *EMPTY)],
        tracks=tracks,
    )


# --- Exit dialog ----------------------------------------------------------------------------
#
# "text" is the card: the asking face of the girl on it, the green tick ("yes") and the red
# cross ("no") on its lower edge. The dialog hit-tests the buttons whether or not it is shown,
# so while hidden (frame 0 and after "exitOut") the whole card waits far above the screen.

CARD = (520, 380)
CARD_AT = (480, 320)
CARD_AWAY = (480, 320 + 720)


def exit_dialog():
    w, h = CARD
    # "exitIn" (0-40, 0.67 s): the card drops in and bounces, the face pops and shakes its
    # head a little. "exitOut" (50-74, 0.4 s): the card flies back up and hides.
    return scene(
        node("exitMenu",
             node("text",
                  sprite("panel", "dialogs/exitPanel.png", position=(w / 2, h / 2 + 10)),
                  sprite("face", "dialogs/exitFace.png", position=(w / 2, h / 2 + 50)),
                  sprite("yes", "dialogs/yes.png", position=(w / 2 - 92, 38)),
                  sprite("no", "dialogs/no.png", position=(w / 2 + 92, 38)),
                  size=CARD, anchor=(0.5, 0.5), position=CARD_AWAY, visible=False),
             size=DESIGN, anchor=(0.5, 0.5), position=(480, 320)),
        animations=[animation("exitIn", 0, 40), animation("exitOut", 50, 74)],
        tracks=[
            track("text", "position", key(0, CARD_AWAY, "backOut"), key(24, CARD_AT), key(50, CARD_AT, "backIn"),
                  key(72, CARD_AWAY)),
            track("text", "visible", key(0, True), key(74, False)),
            track("text/face", "scale", key(0, 0.6), key(12, 0.6, "backOut"), key(28, 1)),
            track("text/face", "rotation", key(0, 0), key(24, 0, "sineInOut"), key(30, -6, "sineInOut"),
                  key(35, 6, "sineInOut"), key(40, 0)),
            track("text/yes", "scale", key(0, 0.5), key(14, 0.5, "backOut"), key(30, 1)),
            track("text/no", "scale", key(0, 0.5), key(18, 0.5, "backOut"), key(34, 1)),
        ],
    )


# --- More-games screen ---------------------------------------------------------------------
#
# A board with a game-pad header, a close button, arrows and eleven tiles: six on the first
# page (three by two), five on the second (three over two). Every tile is a square 150 x 150
# picture - the promoted game's downloaded picture replaces the gift box - with a rounded
# frame over it as a child, centred on a 150 x 150 picture. The screen reacts only to visible
# nodes, so each page shows exactly its own tiles and arrow.

PAGE1 = [(290, 388), (480, 388), (670, 388), (290, 192), (480, 192), (670, 192)]
PAGE2 = [(290, 388), (480, 388), (670, 388), (385, 192), (575, 192)]
TILES = PAGE1 + PAGE2
SHOW = (0, 40)      # "showScreen": 0.67 s
NEXT = (50, 90)     # "nextScreen": 0.67 s
CLOSE = (100, 124)  # "Empty": 0.4 s, under the 0.5 s after which touches come back
HEADER_AT, HEADER_AWAY = (480, 548), (480, 740)


def tile_tracks(i):
    name = f"exitAd_{i}"
    if i < len(PAGE1):
        # first page: pops in staggered on "showScreen", shrinks away on "nextScreen"
        return [
            track(name, "visible", key(0, True), key(NEXT[0] + 16, False)),
            track(name, "scale", key(0, 0), *pop(6 + 3 * i, grow=14), key(NEXT[0] + i, 1, "backIn"),
                  key(NEXT[0] + i + 10, 0)),
        ]
    k = i - len(PAGE1)
    return [
        track(name, "visible", key(0, False), key(NEXT[0], True), key(CLOSE[0], False)),
        track(name, "scale", key(0, 0), *pop(NEXT[0] + 12 + 3 * k, grow=14)),
    ]


def more_apps():
    tracks = [
        track("dim", "visible", key(0, True), key(CLOSE[1], False)),
        track("dim", "opacity", key(0, 190), key(CLOSE[0], 190), key(CLOSE[1] - 4, 0)),
        track("board", "visible", key(0, True), key(CLOSE[1], False)),
        track("board", "scale", key(0, 0.86, "backOut"), key(16, 1), key(CLOSE[0], 1, "sineIn"), key(CLOSE[1] - 6, 0.86)),
        track("board", "opacity", key(0, 0), key(8, 255), key(CLOSE[0] + 6, 255), key(CLOSE[1] - 6, 0)),
        track("header", "visible", key(0, True), key(CLOSE[1], False)),
        track("header", "position", key(0, HEADER_AWAY), key(6, HEADER_AWAY, "bounceOut"), key(32, HEADER_AT),
              key(CLOSE[0], HEADER_AT, "backIn"), key(CLOSE[0] + 16, HEADER_AWAY)),
        track("crossbtn", "visible", key(0, True), key(CLOSE[1], False)),
        track("crossbtn", "scale", key(0, 0), *pop(12, grow=14), key(CLOSE[0], 1, "backIn"),
              key(CLOSE[0] + 12, 0)),
        track("nextbtn", "visible", key(0, True), key(NEXT[0] + 8, False)),
        track("nextbtn", "scale", key(0, 0), *pop(18, grow=14), key(NEXT[0], 1, "backIn"),
              key(NEXT[0] + 8, 0)),
        track("nextbtn", "position", key(0, (878, 290)), key(34, (878, 290), "sineInOut"), key(37, (888, 290), "sineInOut"),
              key(40, (878, 290))),
        track("backbtn", "visible", key(0, False), key(NEXT[0], True), key(CLOSE[0], False)),
        track("backbtn", "scale", key(0, 0), *pop(NEXT[0] + 8, grow=14)),
    ]
    for i in range(len(TILES)):
        tracks += tile_tracks(i)
    return scene(
        node("moreApps",
             sprite("dim", "Armatures/dim.png", position=(480, 320), scale=(120, 80), opacity=0),
             sprite("board", "promotion/moreapps/board.png", position=(480, 300), opacity=0),
             sprite("header", "promotion/moreapps/header.png", position=HEADER_AWAY),
             *[sprite(f"exitAd_{i}", "promotion/moreapps/tile.png",
                      sprite("frame", "promotion/moreapps/tileFrame.png", position=(75, 75)),
                      position=p, scale=0, visible=i < len(PAGE1))
               for i, p in enumerate(TILES)],
             sprite("nextbtn", "next.png", position=(878, 290), scale=0),
             sprite("backbtn", "next.png", position=(82, 290), flipX=True, scale=0, visible=False),
             sprite("crossbtn", "promotion/moreapps/close.png", position=(878, 520), scale=0),
             size=DESIGN, anchor=(0.5, 0.5), position=(480, 320)),
        animations=[animation("showScreen", *SHOW), animation("nextScreen", *NEXT), animation("Empty", *CLOSE)],
        tracks=tracks,
    )


FILES = {
    "promotion/loadingSc.csb": loading(),
    "scenes/exitMenu.csb": exit_dialog(),
    "promotion/moreappPromotionland.csb": more_apps(),
}
