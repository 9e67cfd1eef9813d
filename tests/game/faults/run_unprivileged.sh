#!/usr/bin/env bash
# Runs one test of a game test binary as the unprivileged user nobody, for faults root cannot
# make: root (CAP_DAC_OVERRIDE) writes into a read-only directory anyway, and CI runs as root.
# Where nobody cannot reach the binary, a library it loads or the asset pack in place, they are
# copied to a temporary folder nobody can read (the copy of the pack named by
# SALON_TEST_RESOURCES). Skips (status 77) with a line saying why when not running as root (the
# ordinary run is unprivileged already) or when this machine has no way to become nobody.
# Usage: run_unprivileged.sh BINARY TEST RESOURCES
set -euo pipefail
if (($# != 3)); then
    echo "usage: run_unprivileged.sh BINARY TEST RESOURCES" >&2
    exit 2
fi
binary="$1" test="$2" resources="$3"
skip() {
    echo "skipped: $test as nobody: $1"
    exit 77
}
for path in "$binary" "$resources"; do
    [[ -e "$path" ]] || { echo "run_unprivileged.sh: $path does not exist" >&2; exit 2; }
done

((EUID == 0)) || skip "not running as root; the ordinary run of $test is unprivileged already"
id -u nobody >/dev/null 2>&1 || skip "there is no user nobody"
group=$(id -g nobody)
if command -v setpriv >/dev/null; then
    as_nobody() { setpriv --reuid=nobody --regid="$group" --clear-groups -- "$@"; }
elif command -v runuser >/dev/null; then
    as_nobody() { runuser -u nobody -- "$@"; }
else
    skip "neither setpriv nor runuser is installed"
fi
as_nobody true 2>/dev/null || skip "cannot switch to nobody here (no CAP_SETUID?)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/salon-unprivileged.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/tmp"
chown nobody:"$group" "$scratch/tmp"

# What nobody cannot reach in place is copied.
env=(TMPDIR="$scratch/tmp")
run="$binary"
if ! as_nobody test -r "$binary" -a -x "$binary"; then
    install -m 755 "$binary" "$scratch/$(basename "$binary")"
    run="$scratch/$(basename "$binary")"
    echo "nobody cannot run $binary in place; running a copy"
fi
libs=()
while read -r lib; do
    as_nobody test -r "$lib" || libs+=("$lib")
done < <(ldd "$binary" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
if ((${#libs[@]})); then
    mkdir "$scratch/lib"
    install -m 644 "${libs[@]}" "$scratch/lib/"
    env+=(LD_LIBRARY_PATH="$scratch/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}")
    echo "nobody cannot read ${libs[*]} in place; running with copies"
fi
if [[ -n "$(as_nobody find "$resources" \( ! -readable -o -type d ! -executable \) -print -quit 2>&1)" ]]; then
    cp -r "$resources" "$scratch/resources"
    chmod -R a+rX "$scratch/resources"
    env+=(SALON_TEST_RESOURCES="$scratch/resources")
    echo "nobody cannot read all of $resources in place; running with a copy"
fi

log="$scratch/test.log"
status=0
(cd "$scratch/tmp" && as_nobody env "${env[@]}" "$run" --gtest_filter="$test") >"$log" 2>&1 || status=$?
cat "$log"
if ((status != 0)); then
    echo "$test failed as nobody (status $status)" >&2
    exit 1
fi
if ! grep -qF "[       OK ] $test" "$log"; then
    echo "$test did not run to its end as nobody (skipped, or no such test)" >&2
    exit 1
fi
echo "$test passed as nobody"
