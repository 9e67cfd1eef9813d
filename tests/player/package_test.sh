#!/usr/bin/env bash
# The Debian package of a build: cpack makes it, it unpacks into a scratch root (no container,
# nothing installed on the machine), its menu entry and AppStream metainfo pass Debian's
# checkers, its icons have their sizes, and the program in it plays a demo script headless
# with the library and the pack it finds beside itself.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1" source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.txt" 2>&1 ||
    { cat "$work/cpack.txt"; fail "cpack did not make the package"; }
deb=$(ls "$work"/pkg/salon_*.deb 2>/dev/null | head -1)
[[ -f "$deb" ]] || { cat "$work/cpack.txt"; fail "no salon_*.deb made"; }
[[ "$(dpkg-deb -f "$deb" Package)" == salon ]] || fail "the package is not named salon"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libcurl4 libgumbo1 fonts-dejavu-core; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
app=net.zorbeta.tavilomerix
for f in usr/bin/salon usr/lib/libsalon.so usr/share/salon/scenes/mainMenu.csb \
         usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$app.svg; do
    [[ -f "$root/$f" ]] || fail "the package lacks /$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
    [[ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png" ]] || fail "no ${size}x${size} icon"
done
# Each icon has the size its folder says.
for size in 16 22 24 32 48 64 128 256 512; do
    read -r -a wh <<<"$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png")"
    (( wh[2] * 256 + wh[3] == size && wh[6] * 256 + wh[7] == size )) ||
        fail "the ${size}x${size} icon is $(( wh[2] * 256 + wh[3] ))x$(( wh[6] * 256 + wh[7] ))"
done
# The menu entry and the AppStream file as Debian's checkers read them (the homepage's
# reachability is left out: the test runs without network).
desktop-file-validate "$root/usr/share/applications/$app.desktop" >"$work/desktop.txt" 2>&1 ||
    { cat "$work/desktop.txt"; fail "desktop-file-validate rejects the menu entry"; }
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; fail "appstreamcli rejects the metainfo"; }
appstreamcli validate-tree --no-net "$root" >"$work/appstream-tree.txt" 2>&1 ||
    { cat "$work/appstream-tree.txt"; fail "appstreamcli rejects the installed tree"; }
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$root/usr/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo's newest release is not the package's version $(dpkg-deb -f "$deb" Version)"
# The program loads the game library of the package, not the build tree's.
ldd "$root/usr/bin/salon" | grep -q "libsalon.so => $root/usr/bin/../lib/libsalon.so" ||
    { ldd "$root/usr/bin/salon"; fail "the installed program does not find the installed game library"; }

# The installed program, headless: the shortest demo, with the pack beside it.
mkdir -p "$work/run"
# Nothing of the run lands in the real home's folders.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
    XDG_CONFIG_HOME="$work/home/config"
(cd "$work/run" && SALON_LOG_LEVEL=info "$root/usr/bin/salon" --headless --data "$work/run/data" \
    --script "$source/tools/demo/demo.script" --report report.jsonl) >"$work/out.txt" 2>&1 ||
    { tail -20 "$work/out.txt"; fail "the installed program did not play the demo"; }
grep -q "resources in '$root/usr/bin/../share/salon'" "$work/out.txt" ||
    { grep "resources in" "$work/out.txt"; fail "the installed program did not use the installed pack"; }
grep -q '"scene":"MainMenu"' "$work/run/report.jsonl" || fail "the demo never reached the main menu"
grep -q '"scene":"GamePlaySceneMakeUp"' "$work/run/report.jsonl" || fail "the demo never reached the first activity"
[[ -s "$work/run/5-first-activity.png" ]] || fail "the demo's last screenshot is missing"
"$root/usr/bin/salon" --help >"$work/help.txt"
grep -q 'XDG_DATA_HOME/salon ' "$work/help.txt" || fail "--help does not say where the data goes"
grep -q 'XDG_STATE_HOME/salon .*the log' "$work/help.txt" || fail "--help does not say where the log goes"
echo "package: built, unpacked, validated and played: ok"
