#!/usr/bin/env bash
# The Debian package of a build: cpack makes it, lintian finds nothing in it at --pedantic
# (errors, warnings and pedantic tags fail the test), it unpacks into a scratch root (no
# container, nothing installed on the machine), its menu entry and AppStream metainfo pass
# Debian's checkers, its icons have their sizes, its manual page says what --help says, and
# the program in it plays a demo script headless with the library and the pack it finds
# beside itself.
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

# Debian's package checker, with every tag it has; the info tags are shown, not failed on.
lintian --pedantic --display-info --display-experimental --fail-on error,warning,pedantic \
    "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt"; fail "lintian finds fault with the package"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
app=net.zorbeta.tavilomerix
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
salon="$root/usr/games/salon"
for f in usr/games/salon usr/lib/$arch/salon/libsalon.so usr/share/salon/scenes/mainMenu.csb \
         usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$app.svg usr/share/man/man6/salon.6.gz \
         usr/share/doc/salon/copyright usr/share/doc/salon/changelog.gz; do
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
# Nothing to remark either, but for the developer's id: AppStream 1.0 reads <developer id=...>,
# which the 0.16 validator of Debian 12 does not know yet.
if grep -E '^[EWIP]: ' "$work/appstream.txt" | grep -v ':[0-9]*: unknown-tag developer$' | grep -q .; then
    cat "$work/appstream.txt"
    fail "appstreamcli has remarks on the metainfo"
fi
# Three screenshots or more, each with a caption, each one of install/screenshots/.
shots=$(grep -c '<image type="source"' "$root/usr/share/metainfo/$app.metainfo.xml")
(( shots >= 3 )) || fail "the metainfo shows $shots screenshots, not 3 or more"
(( $(grep -c '<screenshot' "$root/usr/share/metainfo/$app.metainfo.xml") - 1 ==
   $(grep -c '<caption>' "$root/usr/share/metainfo/$app.metainfo.xml") )) || fail "a screenshot lacks its caption"
for url in $(grep -o 'https://[^<]*screenshots/[^<]*\.png' "$root/usr/share/metainfo/$app.metainfo.xml"); do
    [[ -s "$source/install/screenshots/${url##*/}" ]] || fail "no install/screenshots/${url##*/} for $url"
done
for lang in es fr de pt; do
    for tag in name summary; do
        grep -q "<$tag xml:lang=\"$lang\">" "$root/usr/share/metainfo/$app.metainfo.xml" || fail "the metainfo's $tag has no $lang"
    done
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=" "$root/usr/share/applications/$app.desktop" || fail "the menu entry's $key has no $lang"
    done
done
appstreamcli validate-tree --no-net "$root" >"$work/appstream-tree.txt" 2>&1 ||
    { cat "$work/appstream-tree.txt"; fail "appstreamcli rejects the installed tree"; }
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$root/usr/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo's newest release is not the package's version $(dpkg-deb -f "$deb" Version)"
# The privacy page the desktop game shows tells a parent what it keeps, where, that removing
# the package leaves it, and how to remove it; nothing of a phone's.
page="$root/usr/share/salon/promo-sample/privacy-mobile.html"
for says in "~/.local/share/salon" "~/.local/state/salon" "~/.config/salon" "~/Pictures/Salon" \
            "salon.log.1" "apt remove salon" "takes away the" "rm -r ~/.local/share/salon ~/.local/state/salon ~/.config/salon" \
            "no install number"; do
    grep -qF -- "$says" "$page" || fail "the privacy page does not say '$says'"
done
for never in "flight mode" "app store" "Deleting the game removes everything"; do
    ! grep -qiF -- "$never" "$page" || fail "the privacy page still says '$never'"
done

# The program loads the game library of the package, not the build tree's.
ldd "$salon" >"$work/ldd.txt"
grep -q "libsalon.so => $root/usr/games/../lib/$arch/salon/libsalon.so" "$work/ldd.txt" ||
    { cat "$work/ldd.txt"; fail "the installed program does not find the installed game library"; }
[[ "$("$salon" --version)" == "salon $(dpkg-deb -f "$deb" Version)" ]] ||
    fail "salon --version says '$("$salon" --version)', the package $(dpkg-deb -f "$deb" Version)"

# The manual page is --help: man finds nothing wrong in it, and it names every option and
# place that --help names, with their explanations.
man --warnings -l "$root/usr/share/man/man6/salon.6.gz" 2>"$work/man-warnings.txt" >/dev/null
[[ ! -s "$work/man-warnings.txt" ]] || { cat "$work/man-warnings.txt"; fail "man warns about salon.6"; }
MANWIDTH=1000 man -l "$root/usr/share/man/man6/salon.6.gz" 2>/dev/null | tr -s ' ' >"$work/man.txt"
"$salon" --help >"$work/help.txt"
grep -E '^  [-$X]' "$work/help.txt" | while read -r term; do
    term=${term%%  *}
    grep -qF -- "$term" "$work/man.txt" || fail "the manual page lacks '$term'"
done
sed -n 's/^  [-$X]\([^ ]\| [^ ]\)*  \+//p' "$work/help.txt" | while read -r words; do
    grep -qF -- "$words" "$work/man.txt" || fail "the manual page lacks '$words'"
done

# The installed program, headless: the shortest demo, with the pack beside it.
mkdir -p "$work/run"
# Nothing of the run lands in the real home's folders.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
    XDG_CONFIG_HOME="$work/home/config"
(cd "$work/run" && SALON_LOG_LEVEL=info "$salon" --headless --data "$work/run/data" \
    --script "$source/tools/demo/demo.script" --report report.jsonl) >"$work/out.txt" 2>&1 ||
    { tail -20 "$work/out.txt"; fail "the installed program did not play the demo"; }
grep -q "resources in '$root/usr/games/../share/salon'" "$work/out.txt" ||
    { grep "resources in" "$work/out.txt"; fail "the installed program did not use the installed pack"; }
grep -q '"scene":"MainMenu"' "$work/run/report.jsonl" || fail "the demo never reached the main menu"
grep -q '"scene":"GamePlaySceneMakeUp"' "$work/run/report.jsonl" || fail "the demo never reached the first activity"
[[ -s "$work/run/5-first-activity.png" ]] || fail "the demo's last screenshot is missing"
grep -q 'XDG_DATA_HOME/salon ' "$work/help.txt" || fail "--help does not say where the data goes"
grep -q 'XDG_STATE_HOME/salon .*the log' "$work/help.txt" || fail "--help does not say where the log goes"
cat "$work/lintian.txt" "$work/appstream.txt"
echo "package: built, checked, unpacked, validated and played: ok"
