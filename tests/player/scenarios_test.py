#!/usr/bin/env python3
"""The player's scenario table (tests/player/scenarios.json) on the headless runner or in the
window under Xvfb.

    scenarios_test.py runner SALON RESOURCES     the runner, --host-shell --promo-sample, talked
                                                 to through a pipe
    scenarios_test.py desktop SALON RESOURCES    the window (xvfb-run), fed by --input with its
                                                 dumps in --report

Every scenario meant for the front end is played from a fresh data folder; each dump's
expectations are checked, and every miss is listed. Exit 0 when all hold."""

import json
import os
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = json.load(open(os.path.join(HERE, "scenarios.json")))
PLACES = TABLE["places"]
BANNER_SECONDS = 20  # the sample feed's picture comes over loopback: well within this


def resolve(step):
    """A step with its named places turned into design coordinates."""
    words = step.split()
    if words[0] == "tap" and len(words) == 2:
        x, y = PLACES[words[1]]
        return "tap %g %g" % (x, y)
    return step


def dialog_shown(report):
    """The exit dialog's panel is on the screen (hidden, it waits above it)."""
    def on_screen(n):
        x, y, w, h = n["box"]
        return n["visible"] and y < 640 and y + h > 0
    return any(n["path"].endswith("exitMenu/text") and on_screen(n) for n in report["nodes"])


def observed(report, held):
    """What a dump says, in the table's words."""
    player = report.get("player", {})
    return {
        "scene": report["scene"],
        "exitVisible": report["settings"].get("exitVisible"),
        "dialog": dialog_shown(report),
        "banner": player.get("bannerVisible"),
        "gate": report["gate"]["shown"],
        "background": player.get("background"),
        "held": held,
        "window": player.get("window"),
        "turnPicture": player.get("turnPicture"),
        "ended": False,
    }


def compare(name, index, want, got, misses):
    for key, value in want.items():
        if got.get(key) != value:
            misses.append("%s, dump %d: %s is %r, want %r" % (name, index, key, got.get(key), value))


def play_runner(salon, resources, scenario, work):
    """Plays one scenario through the runner's pipe; returns the misses."""
    misses = []
    data = os.path.join(work, "data")
    p = subprocess.Popen([salon, "--headless", "--host-shell", "--promo-sample", "--resources", resources,
                          "--data", data], cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                         env={"SALON_LOG_LEVEL": "error", "PATH": "/usr/bin:/bin", "LC_ALL": "C"})
    held = False

    def dump():
        nonlocal held
        p.stdin.write("dump\n")
        p.stdin.flush()
        line = p.stdout.readline()
        if not line:
            return None
        report = json.loads(line)
        for event in report["audio"]:
            if event["event"] == "holdAll":
                held = True
            elif event["event"] == "releaseAll":
                held = False
        return report

    def send(step):
        p.stdin.write(step + "\n")
        p.stdin.flush()

    dumps = 0
    try:
        for step in scenario["steps"]:
            if isinstance(step, dict):
                want = step["dump"]
                report = dump()
                got = {"ended": True} if report is None else observed(report, held)
                compare(scenario["name"], dumps, want, got, misses)
                dumps += 1
                if report is None:
                    break
            elif step == "await banner":
                send("wait 5")
                for _ in range(BANNER_SECONDS * 10):
                    report = dump()
                    if report and report["player"].get("bannerVisible"):
                        break
                    send("wait 0.1")
                    time.sleep(0.1)
                else:
                    misses.append("%s: the banner never came" % scenario["name"])
                    break
            else:
                send(resolve(step))
    except BrokenPipeError:
        misses.append("%s: the runner ended early" % scenario["name"])
    try:
        p.stdin.close()
    except BrokenPipeError:
        pass
    if p.wait(timeout=60) != 0:
        misses.append("%s: the runner exited with %d" % (scenario["name"], p.returncode))
    return misses


def play_desktop(salon, resources, scenario, work):
    """Plays one scenario in the window under Xvfb; returns the misses."""
    misses = []
    feed, wants = [], []
    for step in scenario["steps"]:
        if isinstance(step, dict):
            feed.append("dump")
            wants.append(step["dump"])
        elif step == "await banner":
            feed.append("wait 9")  # real time: the picture's download and the shell's next look
        else:
            feed.append(resolve(step))
    feed += ["wait 1", "close"]
    with open(os.path.join(work, "feed.txt"), "w") as f:
        f.write("\n".join(feed) + "\n")
    width, height = scenario.get("size", [960, 640])
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"), XDG_DATA_HOME=os.path.join(work, "share"),
               SALON_LOG_LEVEL="info", LC_ALL="C", SDL_AUDIODRIVER="dummy")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", salon, "--promo-sample",
                          "--resources", resources, "--data", os.path.join(work, "data"),
                          "--size", "%dx%d" % (width, height), "--input", "feed.txt", "--report", "report.jsonl"],
                         cwd=work, env=env, capture_output=True, text=True, timeout=180)
    if run.returncode != 0:
        misses.append("%s: the window exited with %d: %s" % (scenario["name"], run.returncode, run.stderr[-2000:]))
    lines = [json.loads(l) for l in open(os.path.join(work, "report.jsonl")) if l.strip()] \
        if os.path.exists(os.path.join(work, "report.jsonl")) else []
    log = ""
    for root, _, files in os.walk(os.path.join(work, "state")):
        for name in files:
            if name == "salon.log":
                log = open(os.path.join(root, name)).read()
    for index, want in enumerate(wants):
        if index < len(lines):
            report = lines[index]
            got = observed(report, report["player"].get("soundHeld"))
        else:
            got = {"ended": True}  # the window closed before this dump: the game ended
        compare(scenario["name"], index, want, got, misses)
        if "window" in want and want["window"] not in log:
            misses.append("%s: the log does not say '%s'" % (scenario["name"], want["window"]))
    ended = any(w.get("ended") for w in wants)
    if ended and "salon: the window closes: the game ended" not in log:
        misses.append("%s: the log does not say the window closed because the game ended" % scenario["name"])
    return misses


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("runner", "desktop"):
        print(__doc__, file=sys.stderr)
        return 2
    front, salon, resources = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    play = play_runner if front == "runner" else play_desktop
    chosen = [s for s in TABLE["scenarios"] if front in s.get("on", ["runner", "desktop", "browser"])]
    with tempfile.TemporaryDirectory() as scratch:
        def one(pair):
            index, scenario = pair
            work = os.path.join(scratch, str(index))
            os.makedirs(work)
            return play(salon, resources, scenario, work)
        with ThreadPoolExecutor(max_workers=3) as pool:
            results = list(pool.map(one, enumerate(chosen)))
    misses = [m for r in results for m in r]
    for m in misses:
        print("scenarios (%s): %s" % (front, m))
    print("scenarios (%s): %d played, %d misses" % (front, len(chosen), len(misses)))
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main())
