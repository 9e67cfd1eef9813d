"""Pictures: every SVG under pictures/ becomes the PNG at the same place in resources/
(pictures/misc/home.svg -> resources/misc/home.png), rendered at the size the SVG states in
design units, then optimised losslessly."""

import os
import re

from pack import BuildError, Rule, run

RECIPE_VERSION = 1


def make_png(rule, out, work):
    src = rule.sources[0]
    with open(src, encoding="utf-8") as f:
        head = f.read(2000)
    if not re.search(r'<svg[^>]*\swidth="\d+(\.\d+)?"[^>]*\sheight="\d+(\.\d+)?"', head, re.S) and \
       not re.search(r'<svg[^>]*\sheight="\d+(\.\d+)?"[^>]*\swidth="\d+(\.\d+)?"', head, re.S):
        raise BuildError(f"{rule.output}: {src} must give its width and height in design units")
    rendered = os.path.join(work, "rendered.png")
    run(["rsvg-convert", "--format=png", "--output", rendered, src], rule.output)
    run(["optipng", "-quiet", "-o5", "-strip", "all", "-out", out, rendered], rule.output)


def rules(source_dir):
    found = []
    for folder, _, names in os.walk(source_dir):
        for name in sorted(names):
            if not name.endswith(".svg"):
                continue
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, source_dir)[:-len(".svg")] + ".png"
            found.append(Rule(rel.replace(os.sep, "/"), "picture", RECIPE_VERSION, [src], {}, make_png))
    return found
