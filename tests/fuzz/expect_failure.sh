#!/usr/bin/env bash
# Runs a command that must fail, and passes when it fails with TEXT in its output.
# Usage: expect_failure.sh TEXT COMMAND [ARGS...]
set -uo pipefail
if (($# < 2)); then
    echo "usage: expect_failure.sh TEXT COMMAND [ARGS...]" >&2
    exit 2
fi
text="$1"
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if ((status == 0)); then
    echo "expected '$*' to fail (with '$text'), but it succeeded" >&2
    exit 1
fi
if [[ "$output" != *"$text"* ]]; then
    echo "'$*' failed with status $status, but without '$text' in its output" >&2
    exit 1
fi
echo "failed as it must: status $status, '$text' in its output"
