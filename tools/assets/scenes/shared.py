"""Scene files every part of the game shares."""

from scene_files import node, scene, sprite

# A full-screen dimming backdrop (the exit dialog shows it behind its panel): one small
# plum picture stretched over the 960 x 640 design area, centred on its node.
FILES = {
    "Armatures/black.csb": scene(
        node("black", sprite("dim", "Armatures/dim.png", position=(480, 320), scale=(120, 80), opacity=170),
             size=(960, 640), anchor=(0.5, 0.5)),
    ),
}
