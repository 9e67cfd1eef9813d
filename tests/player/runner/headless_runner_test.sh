#!/usr/bin/env bash
# The headless runner as a program: the same script gives the same report and the same
# screenshots twice over; every report line is JSON; a bad line stops the run with its number
# and exit code 2; the runner can be driven through a pipe.
# Usage: headless_runner_test.sh SALON_BINARY RESOURCES_DIR
set -euo pipefail
salon="$1" resources="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/script.txt" <<'SCRIPT'
dump
wait 2
screenshot shot1.png
wait 2.2
tap 480 320
down 100 100
move 200 150
rub 300 300 320 300 4
up 320 300
key back
dump
screenshot shot2.png
background
wait 3
foreground
key backspace
wait 1.6
dump
SCRIPT
for run in a b; do
    mkdir -p "$work/$run"
    (cd "$work/$run" && SALON_LOG_LEVEL=error "$salon" --headless --resources "$resources" --data data \
        --script ../script.txt --report report.jsonl) || fail "run $run exited with $?"
done
cmp "$work/a/report.jsonl" "$work/b/report.jsonl" || fail "two runs of one script gave different reports"
for shot in shot1.png shot2.png; do
    cmp "$work/a/$shot" "$work/b/$shot" || fail "two runs gave different $shot"
done
python3 - "$work/a/report.jsonl" <<'PY' || fail "the report does not hold what the script did"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert len(lines) == 3, len(lines)
for key in ("t", "scene", "settings", "audio", "host", "urls", "nodes"):
    assert all(key in l for l in lines), key
assert lines[1]["scene"] == "MainMenu", lines[1]["scene"]
assert lines[1]["settings"]["exitVisible"] is True and lines[1]["settings"]["touchState"] is False
assert lines[2]["settings"]["exitVisible"] is False and lines[2]["settings"]["touchState"] is True
assert abs(lines[2]["t"] - lines[1]["t"] - 4.633) < 0.04, (lines[1]["t"], lines[2]["t"])
PY

# Bad lines: the message names the line, the exit code is 2.
check_bad() {
    local text="$1" expected="$2" code=0
    printf 'wait 0.1\n%s\n' "$text" >"$work/bad.txt"
    (cd "$work/a" && SALON_LOG_LEVEL=error "$salon" --headless --resources "$resources" --data data \
        --script ../bad.txt --report /dev/null 2>"$work/err.txt") || code=$?
    [[ $code -eq 2 ]] || fail "'$text' gave exit code $code, not 2"
    grep -q "line 2: $expected" "$work/err.txt" || { cat "$work/err.txt"; fail "'$text' gave another message"; }
}
check_bad "tap 10" "tap needs X and Y"
check_bad "wait -1" "wait: -1 s is negative"
check_bad "frobnicate" "unknown command 'frobnicate'"

# Through a pipe: commands in, one flushed line out per dump.
out=$( (echo "wait 0.5"; echo dump) | (cd "$work/a" && SALON_LOG_LEVEL=error "$salon" --headless \
    --resources "$resources" --data data) )
python3 -c 'import json,sys; d=json.loads(sys.argv[1]); assert abs(d["t"]-0.5)<0.04' "$out" || fail "pipe run"

# The parental gate: the rate-us "yes" asks; the dump tells the question and where the keys of
# its pad are, a script types the sum's two digits and the link opens. With --no-parental-gate the
# link opens at once. A driver reading the dumps through a pipe answers as a grown-up would.
cat >"$work/gate.txt" <<'SCRIPT'
wait 7
tap 372 64
wait 1
tap 315 258
dump
SCRIPT
gate_run() {
    (cd "$work/a" && rm -rf gatedata && SALON_LOG_LEVEL=error "$salon" --headless --resources "$resources" \
        --data gatedata "$@")
}
gate_run --script ../gate.txt --report gate.jsonl || fail "gate run exited with $?"
gate_run --no-parental-gate --script ../gate.txt --report nogate.jsonl || fail "no-gate run exited with $?"
# The runner's seed: 1 unless told, the same report with --seed 1, another question with another.
gate_run --seed 1 --script ../gate.txt --report seed1.jsonl || fail "seed-1 run exited with $?"
gate_run --seed 2 --script ../gate.txt --report seed2.jsonl || fail "seed-2 run exited with $?"
cmp -s "$work/a/gate.jsonl" "$work/a/seed1.jsonl" || fail "--seed 1 is not the runner's own start"
python3 - "$work/a/gate.jsonl" "$work/a/seed2.jsonl" <<'PY' || fail "--seed 2 asked the question of seed 1"
import json, sys
one, two = (json.loads(open(f).readline())["gate"]["question"] for f in sys.argv[1:3])
assert (one, two) == ("5 + 7", "3 + 9"), (one, two)
PY
python3 - "$work/a/gate.jsonl" "$work/a/nogate.jsonl" <<'PY' || fail "the gate is not reported as it shows"
import json, sys
gate = json.loads(open(sys.argv[1]).readline())
nogate = json.loads(open(sys.argv[2]).readline())
g = gate["gate"]
assert g["shown"] and not g["locked"], g
assert g["link"] == "market://details?id=net.zorbeta.tavilomerix", g
a, b = (int(n) for n in g["question"].split(" + "))
assert g["answer"] == a + b and 10 <= a + b <= 19 and g["typed"] == "", g
assert sorted(c["value"] for c in g["choices"]) == list(range(10)), g
assert gate["urls"] == [], gate["urls"]
assert nogate["gate"] == {"shown": False}, nogate["gate"]
assert nogate["urls"] == ["market://details?id=net.zorbeta.tavilomerix"], nogate["urls"]
PY
python3 - "$salon" "$resources" "$work/a" <<'PY' || fail "a driver on a pipe could not answer the gate"
import json, subprocess, sys
salon, resources, where = sys.argv[1:4]
p = subprocess.Popen([salon, "--headless", "--resources", resources, "--data", "pipedata"], cwd=where,
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                     env={"SALON_LOG_LEVEL": "error", "PATH": "/usr/bin:/bin"})
def send(*lines):
    for l in lines: p.stdin.write(l + "\n")
    p.stdin.write("dump\n"); p.stdin.flush()
    return json.loads(p.stdout.readline())
send("wait 7", "tap 372 64", "wait 1", "tap 315 258")
g = send()["gate"]
keys = {c["value"]: c for c in g["choices"]}
first, second = (keys[int(d)] for d in str(g["answer"]))
assert send("tap %g %g" % (first["x"], first["y"]))["gate"]["typed"] == str(g["answer"])[0]
report = send("tap %g %g" % (second["x"], second["y"]))
assert report["urls"] == ["market://details?id=net.zorbeta.tavilomerix"], report["urls"]
assert report["gate"] == {"shown": False}, report["gate"]
p.stdin.close(); p.wait()
PY

# The host shell's banner is a way out too: with --host-shell its card asks the game's gate,
# and the link opens on the right answer only (right, wrong, cancel, back key, three wrong).
python3 - "$salon" "$resources" "$work/a" <<'PY' || fail "the host shell's banner does not pass the gate"
import json, os, subprocess, sys, time
salon, resources, where = sys.argv[1:4]
link = "market://details?id=net.zorbeta.ponyspa"
def run(answer):
    p = subprocess.Popen([salon, "--headless", "--host-shell", "--promo-sample", "--resources", resources,
                          "--data", "banner-" + answer], cwd=where, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True, env={"SALON_LOG_LEVEL": "error", "PATH": "/usr/bin:/bin"})
    def send(*lines):
        for l in lines: p.stdin.write(l + "\n")
        p.stdin.write("dump\n"); p.stdin.flush()
        return json.loads(p.stdout.readline())
    # The banner's picture comes over the loopback network in real time: wait for the file
    # (the downloader puts it in place whole), then for the shell's next look at the feed.
    picture = os.path.join(where, "banner-" + answer, "gameName0.jpg")
    send("wait 7")
    for _ in range(600):
        if os.path.exists(picture): break
        send("wait 0.1"); time.sleep(0.05)
    assert os.path.exists(picture), "the banner's picture never came"
    send("wait 1")
    rounds = 3 if answer == "three-wrong" else 1
    for _ in range(rounds):
        g = send("tap 240 596")["gate"]
        assert g["shown"] and not g["locked"] and g["link"] == link, (answer, g)
        keys = {c["value"]: c for c in g["choices"]}
        typed = lambda n: ["tap %g %g" % (keys[int(d)]["x"], keys[int(d)]["y"]) for d in str(n)]
        if answer == "right":
            steps = typed(g["answer"])
        elif answer in ("wrong", "three-wrong"):
            steps = typed(g["answer"] // 10 * 10 + (g["answer"] + 1) % 10)
        elif answer == "cancel":
            x, y, w, h = g["cancel"]; steps = ["tap %g %g" % (x + w / 2, y + h / 2)]
        else:
            steps = ["key back"]
        r = send(*steps, "wait 0.6")
        assert r["gate"] == {"shown": False}, (answer, r["gate"])
        assert r["urls"] == ([link] if answer == "right" else []), (answer, r["urls"])
        assert r["scene"] == "MainMenu" and r["settings"]["exitVisible"] is False, (answer, r["scene"])
    if answer == "three-wrong":
        g = send("tap 240 596")["gate"]
        assert g["shown"] and g["locked"] and "choices" not in g, g
        r = send(*["tap %d %d" % (x, y) for x in (276, 378, 480, 582, 684) for y in (312, 204)])
        assert r["urls"] == [] and r["gate"]["shown"], r
    p.stdin.close(); p.wait()
for answer in ("right", "wrong", "cancel", "back", "three-wrong"):
    run(answer)
PY

# The host shell playing the host: its calls are reported with its own answers, and with no
# promoted game downloaded it draws nothing over the game (the frame is the plain runner's).
printf 'wait 7.5\nscreenshot strip.png\ndump\n' >"$work/shell.txt"
for run in plain shell; do
    mkdir -p "$work/$run"
    flags=()
    [[ $run == shell ]] && flags=(--host-shell)
    (cd "$work/$run" && SALON_LOG_LEVEL=error "$salon" --headless "${flags[@]}" --resources "$resources" \
        --data data --script ../shell.txt --report report.jsonl) || fail "the $run run exited with $?"
done
cmp "$work/plain/strip.png" "$work/shell/strip.png" || fail "the host shell drew something with no banner to show"
python3 - "$work/shell/report.jsonl" <<'PY' || fail "the host shell's calls are not reported"
import json, re, sys
calls = json.loads(open(sys.argv[1]).readline())["host"]
ids = [c["result"] for c in calls if c["method"] == "getUniqueID"]
assert ids == ["1234567890"], ids  # the default id: the desktop keeps no install id
assert {"method": "showAd", "signature": "(I)V", "args": [1], "found": True} in calls, calls
PY

# The language: the locale chooses it, --language outranks the locale, C is English. The sound
# names stay; the music makes room for the line as long as that language's line speaks.
printf 'wait 8\ndump\n' >"$work/language.txt"
for run in en:C de:de_DE.UTF-8 fr:de_DE.UTF-8; do
    language=${run%%:*} locale=${run#*:}
    flags=()
    [[ $language == fr ]] && flags=(--language fr)
    mkdir -p "$work/lang-$language"
    (cd "$work/lang-$language" && env -u LC_ALL -u LC_MESSAGES LANG="$locale" SALON_LOG_LEVEL=info "$salon" \
        --headless "${flags[@]}" --resources "$resources" --data data --script ../language.txt \
        --report report.jsonl 2>log.txt) || fail "the $language run exited with $?"
    grep -q "salon: speaking $language (from " "$work/lang-$language/log.txt" ||
        { cat "$work/lang-$language/log.txt"; fail "the $language run does not say it speaks $language"; }
done
python3 - "$work" "$resources" <<'PY' || fail "the voice of each language is not the one heard"
import json, sys
work, resources = sys.argv[1], sys.argv[2]
seconds = {}
for language in ("en", "de", "fr"):
    audio = json.loads(open(f"{work}/lang-{language}/report.jsonl").readline())["audio"]
    ducks = [e for e in audio if e["event"] == "duckOn" and e["path"] == "sounds/welcome.mp3"]
    assert len(ducks) == 1, (language, audio)
    assert any(e["event"] == "effectPlay" and e["path"] == "sounds/welcome.mp3" and e["found"] for e in audio), audio
    seconds[language] = ducks[0]["seconds"]
# Each language's welcome speaks for its own length (the files differ).
assert len(set(seconds.values())) == 3, seconds
PY

echo "headless runner: deterministic, JSON report, errors with line numbers, pipe, parental gate, host shell, its banner behind the gate, languages: ok"
