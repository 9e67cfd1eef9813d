#!/usr/bin/env bash
# The desktop player under a virtual X display: it opens a window, takes mouse and key events
# through SDL, shows and hides the exit dialog with the back key, and on the window's close
# ends with code 0 and the settings file written.
# Usage: desktop_window_test.sh SALON_BINARY RESOURCES_DIR
set -euo pipefail
salon="$1" resources="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/input.txt" <<'INPUT'
wait 4.6
tap 480 320          # the main menu is shown after the loading scene
key back             # the exit dialog shows
wait 0.5
key back             # and hides
wait 2.0
close
INPUT
status=0
# The X, D-Bus and GL driver libraries that a window loads keep allocations until exit, which
# the leak checker of sanitizer builds would report; the game's own lifetime is checked by the
# in-process tests, so this run leaves leak checking off.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_AUDIODRIVER=dummy SALON_LOG_LEVEL=warning timeout 120 \
    xvfb-run -a -s "-screen 0 1280x800x24" \
    "$salon" --resources "$resources" --data "$work/data" --input "$work/input.txt" --size 1200x800 \
    >"$work/out.txt" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    cat "$work/out.txt"
    echo "FAIL: the player exited with $status" >&2
    exit 1
fi
settings="$work/data/settings.txt"
[[ -f "$settings" ]] || { echo "FAIL: no settings file written" >&2; exit 1; }
expect() {
    grep -qx "$1" "$settings" || { cat "$settings"; echo "FAIL: settings lack '$1'" >&2; exit 1; }
}
expect "b exitVisible 0"   # shown, then hidden again
expect "b touchState 1"    # the gate reopened 1.5 s after the dialog went
expect "s rulesMetaResponce NULL"
[[ -s "$work/data/host-id.txt" ]] || { echo "FAIL: the host shell kept no install id" >&2; exit 1; }
echo "desktop player: window, input, back key and close: ok"
