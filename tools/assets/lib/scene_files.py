"""Scene files ("*.csb"): JSON text in the format of docs/scene-format.md, written from
compact Python descriptions. Every module in tools/assets/scenes/ may define

    FILES = {"scenes/mainMenu.csb": scene(...), ...}

(output path relative to resources/ -> document). The helpers below build the documents, so a
shape that repeats (six buttons, twelve grid cells, one track per tool) is a loop in Python and
plain, diffable JSON in the pack."""

import glob
import importlib.util
import json
import os
import re

from pack import BuildError, Rule

RECIPE_VERSION = 1


def _props(props):
    """Keyword arguments to scene-file keys: tuples become arrays, globalZ/lastFrame keep
    their case, None values are left out."""
    out = {}
    for key, value in props.items():
        if value is None:
            continue
        out[key] = list(value) if isinstance(value, tuple) else value
    return out


def _typed(kind, name, children, props, **fixed):
    out = {"type": kind} if kind != "node" else {}
    out["name"] = name
    out.update(fixed)
    out.update(_props(props))
    if children:
        out["children"] = list(children)
    return out


def node(name, *children, **props):
    """A plain node; `children` are other node dictionaries."""
    return _typed("node", name, children, props)


def sprite(name, picture, *children, **props):
    return _typed("sprite", name, children, props, picture=picture)


def nested(name, file, **props):
    """Another scene file placed here under `name`."""
    return _typed("file", name, (), props, file=file)


def particle(name, file, **props):
    return _typed("particle", name, (), props, file=file)


def bar(name, picture, **props):
    return _typed("bar", name, (), props, picture=picture)


def key(frame, value, ease=None):
    out = {"frame": frame, "value": list(value) if isinstance(value, tuple) else value}
    if ease:
        out["ease"] = ease
    return out


def track(path, prop, *keys):
    """Keyframes of one property ("position", "scale", "rotation", "opacity", "visible",
    "picture") of the node at `path` below the timeline's node ("" for that node)."""
    frames = [k["frame"] for k in keys]
    if frames != sorted(frames):
        raise BuildError(f"track {path!r} {prop}: keyframes out of order {frames}")
    return {"node": path, "property": prop, "keys": list(keys)}


def animation(name, start, end):
    return {"name": name, "start": start, "end": end}


def scene(root, animations=(), tracks=(), fps=60, last_frame=None):
    doc = {"root": root}
    if animations or tracks or last_frame is not None:
        timeline = {"fps": fps}
        if last_frame is not None:
            timeline["lastFrame"] = last_frame
        timeline["animations"] = list(animations)
        timeline["tracks"] = list(tracks)
        doc["timeline"] = timeline
    return doc


def to_text(value, indent=0):
    """Readable JSON: a value that fits on one line (a keyframe, a short node) stays on one
    line; longer objects and arrays put one member per line."""
    flat = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or len(flat) + indent <= 100:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + to_text(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + to_text(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def _write_json(rule, out, work):
    with open(out, "w", encoding="utf-8") as f:
        f.write(to_text(rule.params) + "\n")


def _load(path):
    found = importlib.util.spec_from_file_location("scene_" + os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def rules(source_dir, shared_sources):
    found = []
    for path in sorted(glob.glob(os.path.join(source_dir, "*.py"))):
        module = _load(path)
        for output, document in sorted(getattr(module, "FILES", {}).items()):
            if not output.endswith(".csb"):
                raise BuildError(f"{path}: scene file {output!r} must end with .csb")
            found.append(Rule(output, "scene", RECIPE_VERSION, list(shared_sources), document, _write_json))
    return found


PICTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pictures")


def picture_box(picture):
    """(x, y, width, height) of the viewBox of the SVG that makes `picture`
    ("mainmenu/girl/head.png" -> pictures/mainmenu/girl/head.svg). The parts of one figure
    are drawn in the figure's own coordinates (y down) and each part's viewBox crops it, so a
    scene can place the parts where the drawing has them."""
    path = os.path.join(PICTURES, picture[:-len(".png")] + ".svg")
    with open(path, encoding="utf-8") as f:
        head = f.read(2000)
    found = re.search(r'<svg[^>]*\sviewBox="([-\d.\s]+)"', head, re.S)
    if not found:
        raise BuildError(f"{path}: no viewBox to place the part by")
    x, y, w, h = (float(v) for v in found.group(1).split())
    return x, y, w, h
