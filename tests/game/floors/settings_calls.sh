#!/usr/bin/env bash
# Checks that the game names its settings through shared/setting.h alone: no source of the game
# folders under ROOT (nor of the host shell, which reads the game's keys) calls the engine's
# settings store itself, so no key is written there as a string, with a type or a default of its
# own.
#
#   tests/game/floors/settings_calls.sh ROOT
#
# A call to Services::settings() or to one of the store's typed getters and setters (getBool,
# setInt, ...) outside shared/setting.h and shared/setting.cpp fails the check, with the file
# and line of each, and so does the touch gate's key outside its helpers. Comments may name them.
set -euo pipefail
[[ $# -eq 1 && -d "$1" ]] || { sed -n '7p' "$0" >&2; exit 2; }
cd "$1"
folders=(app menus promotion shared activities player/host_shell)
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) \
    ! -path shared/setting.h ! -path shared/setting.cpp 2>/dev/null | sort)
((${#files[@]} > 0)) || { echo "settings calls: no game source under $1" >&2; exit 2; }
found=$(awk '{ code = $0; sub(/\/\/.*/, "", code)
               if (code ~ /Services::settings[ \t]*\(|(get|set)(Bool|Int|String)[ \t]*\(/)
                   printf "  %s:%d: %s\n", FILENAME, FNR, $0 }' "${files[@]}")
if [[ -n "$found" ]]; then
    echo "settings calls: these game sources call the settings store directly; name the key in" \
        "shared/settings_keys.h and use settings::read/write (shared/setting.h):" >&2
    echo "$found" >&2
    exit 1
fi
# The touch gate's key is its helpers' alone (shared/touch_gate.h).
gate=$(awk 'FILENAME != "shared/touch_gate.cpp" && FILENAME != "shared/settings_keys.h" {
               code = $0; sub(/\/\/.*/, "", code)
               if (code ~ /keys::touchState/) printf "  %s:%d: %s\n", FILENAME, FNR, $0 }' \
    "${files[@]}")
if [[ -n "$gate" ]]; then
    echo "settings calls: these game sources use the touch gate's key; call openTouchGate," \
        "closeTouchGate or isTouchGateOpen (shared/touch_gate.h):" >&2
    echo "$gate" >&2
    exit 1
fi
echo "settings calls: ${#files[@]} game sources go through shared/setting.h"
