#!/usr/bin/env bash
# The program on a rough system and in a parent's hands: a file-size limit (ulimit -f) turns
# saves into failures the game survives, keeping the old settings; `--set`, `--get` and `--list`
# change and read settings through the store; a settings file edited by hand (no end line,
# CRLF) is kept and played with; a folder given as the script is refused; bytes of the
# environment reach the log escaped.
# Usage: rough_system_test.sh SALON_BINARY RESOURCES_DIR
set -euo pipefail
salon="$1" resources="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
printf 'wait 2\ndump\n' >script.txt
headless() { "$salon" --headless --resources "$resources" "$@"; }

# --- A file-size limit of 2 KiB: the 3 KiB settings cannot be rewritten ---------------------
"$salon" --data limited --set soundState=false --set parentNote="$(printf 'n%.0s' $(seq 3000))" >/dev/null
cp limited/settings.txt before.txt
code=0
# The limit is the program's only: the log goes through a pipe to a process without it.
(ulimit -f 2; exec "$salon" --headless --resources "$resources" --data limited --script script.txt \
    --report /dev/null) 2>&1 | cat >limited.log || true
code=${PIPESTATUS[0]}
[[ $code -eq 0 ]] || { tail -5 limited.log; fail "under ulimit -f 2 the game exited with $code"; }
grep -q "settings: changes could not be saved (.*File too large); retrying at every flush" limited.log ||
    fail "the refused save was not logged as one to retry"
cmp -s before.txt limited/settings.txt || fail "the old settings file was not kept"
! ls limited | grep -q tmp || fail "a temporary file was left: $(ls limited)"

# --- --set, --get, --list round trips --------------------------------------------------------
"$salon" --data cmd --set soundState=false --set levelCount=3 --set gameName0="Pony Salon" >/dev/null ||
    fail "--set failed"
[[ $("$salon" --data cmd --get soundState) == false ]] || fail "--get soundState"
[[ $("$salon" --data cmd --get levelCount) == 3 ]] || fail "--get levelCount"
[[ $("$salon" --data cmd --get gameName0) == "Pony Salon" ]] || fail "--get gameName0"
"$salon" --data cmd --set soundState=true --set levelCount=4 >/dev/null
[[ $("$salon" --data cmd --list) == $'gameName0=Pony Salon\nlevelCount=4\nsoundState=true' ]] ||
    fail "--list gave $("$salon" --data cmd --list)"
code=0; "$salon" --data cmd --set levelCount=many 2>err.txt || code=$?
[[ $code -eq 2 ]] && grep -q "'levelCount' is a whole number, not 'many'" err.txt || fail "a bad number: $code $(cat err.txt)"
[[ $("$salon" --data cmd --get levelCount) == 4 ]] || fail "a refused --set changed the file"
code=0; "$salon" --data cmd --get nothingHere 2>err.txt || code=$?
[[ $code -eq 1 ]] && grep -q "'nothingHere' is not set" err.txt || fail "a key not set: $code"
code=0; "$salon" --data cmd --set soundState=true --fullscreen 2>err.txt || code=$?
[[ $code -eq 2 ]] || fail "--set with a player option gave $code"
grep -q "^end 3 " cmd/settings.txt || fail "the store did not write its own form"

# --- A parent's edit: no end line, CRLF line ends ------------------------------------------
mkdir -p edited
printf 'salon-settings 1\r\nb soundState 0\r\n# the child likes level 2\r\ni levelCount 2\r\ns gameName0 Pony Salon\r\n' \
    >edited/settings.txt
[[ $("$salon" --data edited --get soundState) == false ]] || fail "the hand edit was not read"
[[ $("$salon" --data edited --get gameName0) == "Pony Salon" ]] || fail "a text with spaces by hand"
headless --data edited --script script.txt --report edited.jsonl 2>edited.log || fail "the edited file stopped the game"
python3 - edited.jsonl <<'PY' || fail "the game did not play with the edited settings"
import json, sys
s = json.loads(open(sys.argv[1]).read().splitlines()[-1])["settings"]
assert s["soundState"] is False and s["levelCount"] == 2, s
PY
[[ ! -e edited/settings.txt.damaged ]] || fail "the hand edit was set aside as damage"
grep -q "read as edited by hand" edited.log || fail "the hand edit was not logged"

# --- A folder as the script ------------------------------------------------------------------
mkdir -p folder
code=0; headless --data data --script folder --report /dev/null 2>err.txt || code=$?
[[ $code -eq 2 ]] && grep -q "the script 'folder' is a folder, not a file of commands" err.txt ||
    fail "a folder as the script gave $code: $(cat err.txt)"

# --- The environment's bytes in the log --------------------------------------------------------
LANG=$'de_DE\e[31m\xff' headless --data data --script script.txt --report /dev/null 2>lang.log ||
    fail "an odd LANG stopped the game"
grep -qF "from the locale 'de_DE\\x1b[31m\\xff'" lang.log || fail "the locale was not escaped: $(grep -a locale lang.log)"
! grep -q $'\e' lang.log || fail "an escape sequence reached the log"
echo "rough system: all passed"
