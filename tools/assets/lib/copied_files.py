"""Files that go into the pack as they are written: every file under copied/ becomes the file
at the same place in resources/ (copied/particles/explosion.plist ->
resources/particles/explosion.plist), byte for byte. For hand-written text files that no
recipe makes, such as particle property lists.

A property list (.plist) is read before it is copied, so a file that is not a well-formed
property list fails the build naming the file instead of giving an empty particle system in
the game."""

import os
import plistlib
import shutil

from pack import BuildError, Rule

RECIPE_VERSION = 1


def copy_file(rule, out, work):
    src = rule.sources[0]
    if src.endswith(".plist"):
        try:
            with open(src, "rb") as f:
                plistlib.load(f)
        except Exception as e:  # plistlib raises several kinds for a broken file
            raise BuildError(f"{rule.output}: {src} is not a well-formed property list: {e}")
    shutil.copyfile(src, out)


def rules(source_dir):
    found = []
    for folder, _, names in os.walk(source_dir):
        for name in sorted(names):
            if name.startswith("."):
                continue
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, source_dir).replace(os.sep, "/")
            found.append(Rule(rel, "copied", RECIPE_VERSION, [src], {}, copy_file))
    return found
