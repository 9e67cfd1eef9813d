#!/usr/bin/env bash
# The desktop player under a virtual X display: it opens a window, takes mouse, finger and key
# events through SDL, shows the exit dialog with the back key and answers it with a finger,
# takes a photo with the kitchen's camera (kept in the pictures folder too), goes fullscreen
# with F11, and on the window's close ends with code 0, the settings file
# written and the window's size and state remembered in the config folder. Its title, class
# and icon, as xprop reads them, are the game's; in fullscreen its X window covers the screen
# (xwininfo), though no window manager runs on the virtual display. A second launch opens
# as the first one closed.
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
tap 480 218          # play
wait 4.0
tap 550 182          # the kitchen
wait 4.0
tap 910 328          # its camera button: a photo
wait 1.5
fullscreen
wait 2.0             # filling the screen, even with no window manager to ask
close
INPUT
status=0
# The X, D-Bus and GL driver libraries that a window loads keep allocations until exit, which
# the leak checker of sanitizer builds would report; the game's own lifetime is checked by the
# in-process tests, so this run leaves leak checking off.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Everything the player keeps outside --data goes to the scratch folder too.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
# While the game plays its feed, xprop reads what its window tells the window manager and
# xwininfo where the window is.
cat >"$work/run.sh" <<'RUN'
"$@" &
game=$!
for _ in $(seq 600); do
    # The icon is put on right after the window opens: wait for it too.
    xprop -name Salon WM_NAME WM_CLASS _NET_WM_ICON >"$work/props.txt" 2>/dev/null &&
        grep -q '_NET_WM_ICON(CARDINAL)' "$work/props.txt" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
# F11 came: the X window itself covers the 1280x800 screen.
for _ in $(seq 600); do
    xwininfo -name Salon >"$work/geometry.txt" 2>/dev/null &&
        grep -q 'Width: 1280' "$work/geometry.txt" && grep -q 'Height: 800' "$work/geometry.txt" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
wait "$game"
RUN
export work
SDL_AUDIODRIVER=dummy SALON_LOG_LEVEL=warning timeout 120 \
    xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh" \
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
[[ ! -e "$work/data/host-id.txt" ]] || { echo "FAIL: the host shell kept an install id" >&2; exit 1; }
window="$work/config/salon/window.txt"
[[ -f "$window" ]] || { echo "FAIL: the window's size was not remembered" >&2; exit 1; }
for line in "width 1200" "height 800" "fullscreen 1"; do
    grep -qx "$line" "$window" || { cat "$window"; echo "FAIL: window.txt lacks '$line'" >&2; exit 1; }
done
[[ -s "$work/data/GalleryImageName.png" ]] || { echo "FAIL: the camera wrote no GalleryImageName.png" >&2; exit 1; }
photos=("$work"/home/Pictures/Salon/salon-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png)
[[ ${#photos[@]} -eq 1 && -s "${photos[0]}" ]] ||
    { ls -la "$work/home/Pictures/Salon" 2>&1; echo "FAIL: the photo is not kept in the pictures folder" >&2; exit 1; }
cmp -s "${photos[0]}" "$work/data/GalleryImageName.png" ||
    { echo "FAIL: the kept photo is not the camera's picture" >&2; exit 1; }
props="$work/props.txt"
[[ -s "$props" ]] || { echo "FAIL: no window named Salon was seen" >&2; exit 1; }
grep -qx 'WM_NAME(.*) = "Salon"' "$props" || { cat "$props"; echo "FAIL: the window's title is not Salon" >&2; exit 1; }
grep -qx 'WM_CLASS(STRING) = "net.zorbeta.tavilomerix", "net.zorbeta.tavilomerix"' "$props" ||
    { cat "$props"; echo "FAIL: the window's class does not name the desktop entry" >&2; exit 1; }
grep -Eq '_NET_WM_ICON\(CARDINAL\) =[[:space:]]*Icon \(64 x 64\)' "$props" ||
    { head -3 "$props"; echo "FAIL: the window carries no 64x64 icon" >&2; exit 1; }
coversScreen() {
    grep -q 'Absolute upper-left X: *0$' "$work/geometry.txt" && grep -q 'Absolute upper-left Y: *0$' "$work/geometry.txt" &&
        grep -q 'Width: 1280' "$work/geometry.txt" && grep -q 'Height: 800' "$work/geometry.txt" ||
        { cat "$work/geometry.txt"; echo "FAIL: $1" >&2; exit 1; }
}
coversScreen "in fullscreen the window does not cover the screen"
[[ -f "$work/state/salon/salon.log" ]] || { echo "FAIL: no log in XDG_STATE_HOME/salon" >&2; exit 1; }

# The next launch, without --size: it opens as the last one closed, filling the screen, and
# keeps the windowed size of the last run for when it leaves fullscreen.
rm -f "$work/geometry.txt"
SDL_AUDIODRIVER=dummy SALON_LOG_LEVEL=info timeout 120 \
    xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh" \
    "$salon" --resources "$resources" --data "$work/data" --quit-after 3 >"$work/out2.txt" 2>&1 ||
    { cat "$work/out2.txt"; echo "FAIL: the second launch failed" >&2; exit 1; }
coversScreen "the second launch did not open in fullscreen"
# The log says which renderer draws (on Xvfb OpenGL, if any, is Mesa's CPU rasteriser, so SDL's
# software renderer), and on how many threads pictures decode.
grep -Eq "SdlWindow 'Salon': drawing with (SDL's software renderer|the GPU renderer)" "$work/state/salon/salon.log" ||
    { tail -20 "$work/state/salon/salon.log"; echo "FAIL: the log does not say which renderer draws" >&2; exit 1; }
grep -Eq "salon: pictures decoded on [0-9]+ worker thread" "$work/state/salon/salon.log" ||
    { echo "FAIL: the log does not say where pictures decode" >&2; exit 1; }
for line in "width 1200" "height 800" "fullscreen 1"; do
    grep -qx "$line" "$window" || { cat "$window"; echo "FAIL: after the second launch window.txt lacks '$line'" >&2; exit 1; }
done
echo "desktop player: window, mouse, finger, back key, fullscreen and close: ok"
