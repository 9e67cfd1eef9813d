#!/usr/bin/env bash
# The desktop player under a virtual X display draws its random numbers from the system at
# every launch: three launches, each taking the rate-us "yes" to the parental gate, log three
# different seeds and not all the same first question ("gate: asking 7 + 5"). Two launches
# alike would come 1 time in about 30 by chance; three alike about 1 in 1,000.
# Usage: desktop_gate_test.sh SALON_BINARY RESOURCES_DIR
set -euo pipefail
salon="$1" resources="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/input.txt" <<'INPUT'
wait 8
tap 372 64           # rate us, once the menu's buttons are in
wait 1
tap 315 258          # its "yes": the gate asks
wait 1
close
INPUT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
questions=() seeds=()
for launch in 1 2 3; do
    export HOME="$work/home$launch" XDG_CONFIG_HOME="$work/config$launch" XDG_STATE_HOME="$work/state$launch"
    SDL_AUDIODRIVER=dummy SALON_LOG_LEVEL=info timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
        "$salon" --resources "$resources" --data "$work/data$launch" --input "$work/input.txt" --size 960x640 \
        >"$work/out$launch.txt" 2>&1 || { cat "$work/out$launch.txt"; echo "FAIL: launch $launch failed" >&2; exit 1; }
    log="$work/state$launch/salon/salon.log"
    question=$(grep -o 'gate: asking [0-9]* + [0-9]*' "$log" | head -1 || true)
    seed=$(grep -o 'random: seeded with [0-9]* from the system' "$log" | head -1 || true)
    [[ -n $question ]] || { tail -20 "$log"; echo "FAIL: launch $launch logged no question" >&2; exit 1; }
    [[ -n $seed ]] || { tail -20 "$log"; echo "FAIL: launch $launch did not seed from the system" >&2; exit 1; }
    echo "launch $launch: $seed; $question"
    questions+=("$question") seeds+=("$seed")
done
[[ $(printf '%s\n' "${seeds[@]}" | sort -u | wc -l) -eq 3 ]] || { echo "FAIL: launches shared a seed" >&2; exit 1; }
[[ $(printf '%s\n' "${questions[@]}" | sort -u | wc -l) -ge 2 ]] ||
    { echo "FAIL: every launch asked ${questions[0]}" >&2; exit 1; }
echo "desktop player: every launch seeds from the system and asks its own first question: ok"
