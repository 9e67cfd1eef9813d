"""Plain files: everything under files/ is copied byte for byte to the same place in
resources/ (files/particles/moveParticle.plist -> resources/particles/moveParticle.plist).
Particle property lists, the sample promotion feeds and the privacy page are written by hand
and need no recipe beyond the copy."""

import os
import shutil

from pack import Rule

RECIPE_VERSION = 1


def _copy(rule, out, work):
    shutil.copyfile(rule.sources[0], out)


def rules(source_dir):
    found = []
    for folder, dirs, names in os.walk(source_dir):
        dirs.sort()
        for name in sorted(names):
            if name.startswith("."):
                continue
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, source_dir).replace(os.sep, "/")
            found.append(Rule(rel, "copy", RECIPE_VERSION, [src], {}, _copy))
    return found
