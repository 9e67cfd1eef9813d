#!/usr/bin/env bash
# The desktop player under a virtual X display: it opens a window, takes mouse, finger and key
# events through SDL, shows the exit dialog with the back key and answers it with a finger,
# goes fullscreen with F11, and on the window's close ends with code 0, the settings file
# written and the window's size and state remembered in the config folder.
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
finger down 0 572 168
finger up 0 572 168  # its "no", tapped with a finger, hides it
wait 2.0
fullscreen
wait 0.5
close
INPUT
status=0
# The X, D-Bus and GL driver libraries that a window loads keep allocations until exit, which
# the leak checker of sanitizer builds would report; the game's own lifetime is checked by the
# in-process tests, so this run leaves leak checking off.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Everything the player keeps outside --data goes to the scratch folder too.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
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
expect "b exitVisible 0"   # shown, then hidden again by the finger
expect "b touchState 1"    # the gate reopened 1.5 s after the dialog went
expect "s rulesMetaResponce NULL"
[[ -s "$work/data/host-id.txt" ]] || { echo "FAIL: the host shell kept no install id" >&2; exit 1; }
window="$work/config/salon/window.txt"
[[ -f "$window" ]] || { echo "FAIL: the window's size was not remembered" >&2; exit 1; }
for line in "width 1200" "height 800" "fullscreen 1"; do
    grep -qx "$line" "$window" || { cat "$window"; echo "FAIL: window.txt lacks '$line'" >&2; exit 1; }
done
[[ -f "$work/state/salon/salon.log" ]] || { echo "FAIL: no log in XDG_STATE_HOME/salon" >&2; exit 1; }
echo "desktop player: window, mouse, finger, back key, fullscreen and close: ok"
