#!/usr/bin/env bash
# One game at a time with a data folder, and no home folder made up. With a game open (a
# headless run waiting for its script, so its folder holds still), a second launch of the
# window says in one line that the game is already open, leaves the data folder and the log
# untouched, and the first plays on; when the first ends, or dies, the next launch plays. A
# second window launch brings the first window to the front. With HOME unset the account's
# home is used; with no home at all the program says so and writes nothing.
# Usage: second_launch_test.sh SALON_BINARY RESOURCES_DIR
set -euo pipefail
salon="$1" resources="$2"
work=$(mktemp -d)
chmod 755 "$work"
trap 'exec 7>&- 2>/dev/null || true; kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset SALON_LOG_LEVEL
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/state" \
    XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy
data="$work/data"
snapshot() { (cd "$1" && find . -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }

# A first game, headless, waiting for its script on a pipe.
mkfifo "$work/script"
"$salon" --headless --resources "$resources" --data "$data" --script "$work/script" \
    --report "$work/first.jsonl" 2>"$work/first.txt" &
first=$!
exec 7>"$work/script"   # the writer end stays open: the first waits for its next line
for _ in $(seq 300); do [[ -e "$data/salon.lock" ]] && break; sleep 0.05; done
[[ -e "$data/salon.lock" ]] || { cat "$work/first.txt"; fail "the first game holds no lock"; }
sleep 0.5
before=$(snapshot "$data")

# The second, in a window: one line, exit 0, nothing written.
xvfb-run -a -s "-screen 0 1024x768x24" "$salon" --resources "$resources" --data "$data" --quit-after 5 \
    >"$work/second.out" 2>"$work/second.err" || fail "the second launch exited with $?"
[[ "$(wc -l <"$work/second.out")" -eq 1 ]] || { cat "$work/second.out"; fail "the second launch said more than one line"; }
grep -q "^salon: the game is already open with the data folder '$data'" "$work/second.out" ||
    { cat "$work/second.out"; fail "the second launch did not say the game is open"; }
[[ ! -s "$work/second.err" ]] || { cat "$work/second.err"; fail "the second launch wrote to standard error"; }
[[ "$(snapshot "$data")" == "$before" ]] || { diff <(echo "$before") <(snapshot "$data"); fail "the second launch touched the data folder"; }
[[ ! -e "$work/state/salon/salon.log" ]] || { cat "$work/state/salon/salon.log"; fail "the second launch wrote a log"; }
# A second headless run is refused the same way, with an error code.
status=0
"$salon" --headless --resources "$resources" --data "$data" --script /dev/null 2>"$work/third.err" || status=$?
[[ $status -eq 1 ]] || fail "a second headless run exited with $status, not 1"
grep -q "already open" "$work/third.err" || { cat "$work/third.err"; fail "the second headless run did not say why"; }
[[ "$(snapshot "$data")" == "$before" ]] || fail "the second headless run touched the data folder"

# The first plays on, and once it ends the next launch plays.
kill -0 "$first" 2>/dev/null || { cat "$work/first.txt"; fail "the first game ended when the second came"; }
printf 'wait 1\ndump\n' >&7
exec 7>&-
wait "$first" || { cat "$work/first.txt"; fail "the first game exited with $?"; }
grep -q '"scene"' "$work/first.jsonl" || fail "the first game did not play its script"
"$salon" --headless --resources "$resources" --data "$data" --script /dev/null 2>"$work/after.err" ||
    { cat "$work/after.err"; fail "the lock stayed after the first game ended"; }
# Headless runs log to standard error, at information unless --verbose.
printf 'wait 2\n' >"$work/short.txt"
"$salon" --headless --resources "$resources" --data "$data" --script "$work/short.txt" 2>"$work/quiet.err"
"$salon" --headless --verbose --resources "$resources" --data "$data" --script "$work/short.txt" 2>"$work/verbose.err"
! grep -q '^\[debug\]' "$work/quiet.err" || fail "a headless run logs debug lines without --verbose"
grep -q '^\[debug\]' "$work/verbose.err" || fail "--verbose adds no debug lines"

# A game that dies takes its lock with it.
"$salon" --headless --resources "$resources" --data "$data" --script "$work/script" 2>/dev/null &
dying=$!
exec 7>"$work/script"
for _ in $(seq 300); do
    "$salon" --headless --resources "$resources" --data "$data" --script /dev/null 2>/dev/null || break
    sleep 0.05
done
kill -KILL "$dying"
wait "$dying" 2>/dev/null || true
exec 7>&-
"$salon" --headless --resources "$resources" --data "$data" --script /dev/null 2>"$work/after.err" ||
    { cat "$work/after.err"; fail "the lock stayed after the game holding it was killed"; }

# Two windows: the second brings the first to the front, and the first says so in its log.
cat >"$work/windows.sh" <<'RUN'
"$salon" --resources "$resources" --data "$data" --quit-after 8 &
game=$!
for _ in $(seq 300); do grep -q "salon: data in" "$XDG_STATE_HOME/salon/salon.log" 2>/dev/null && break; sleep 0.05; done
"$salon" --resources "$resources" --data "$data" >"$work/raise.out"
for _ in $(seq 100); do grep -q "its window comes to the front" "$XDG_STATE_HOME/salon/salon.log" && break; sleep 0.05; done
wait "$game"
RUN
export salon resources data work
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/windows.sh" 2>"$work/windows.err" ||
    { cat "$work/windows.err"; fail "the two windows' run exited with $?"; }
grep -q "already open with the data folder '$data'; its window is brought to the front" "$work/raise.out" ||
    { cat "$work/raise.out"; fail "the second window launch did not ask the first to come to the front"; }
grep -q "another launch asked for the game; its window comes to the front" "$XDG_STATE_HOME/salon/salon.log" ||
    { cat "$XDG_STATE_HOME/salon/salon.log"; fail "the first window was not brought to the front"; }
[[ ! -s "$work/windows.err" ]] || { cat "$work/windows.err"; fail "the window runs wrote to standard error"; }
# The log keeps to information by default: no debug lines (the game's own are many).
! grep -q '^\[debug\]' "$XDG_STATE_HOME/salon/salon.log" || fail "the log has debug lines without --verbose"
grep -q '^\[info\] salon: data in' "$XDG_STATE_HOME/salon/salon.log" || fail "the log lacks its information lines"

# No HOME: the account's home folder (nobody's is /nonexistent, which cannot be made), and
# with no account either, a clear error; the working folder stays empty either way.
mkdir "$work/cwd"
chmod 777 "$work/cwd"
for who in 65534:/nonexistent 54321:'HOME is not set'; do
    uid=${who%%:*} expected=${who#*:}
    status=0
    (cd "$work/cwd" && env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR \
        setpriv --reuid "$uid" --regid "$uid" --clear-groups "$salon" --resources "$resources") \
        >"$work/nohome.out" 2>"$work/nohome.err" || status=$?
    [[ $status -eq 2 ]] || { cat "$work/nohome.err"; fail "uid $uid without HOME exited with $status, not 2"; }
    grep -q "$expected" "$work/nohome.err" || { cat "$work/nohome.err"; fail "uid $uid without HOME: no '$expected'"; }
    [[ "$(wc -l <"$work/nohome.err")" -eq 1 ]] || { cat "$work/nohome.err"; fail "uid $uid: more than one line"; }
    [[ -z "$(ls -A "$work/cwd")" ]] || { ls -la "$work/cwd"; fail "uid $uid without HOME wrote beside the working folder"; }
done
echo "second launch and no home: ok"
