#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time on a copy of its seed corpus and prints the
# number of executions. Usage: run_fuzzer.sh TARGET CORPUS_DIR WORK_DIR SECONDS
set -euo pipefail
target="$1" corpus="$2" work="$3" seconds="$4"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$corpus"/. "$work/corpus/" 2>/dev/null || true
log="$work/fuzz.log"
if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $(basename "$target") found a fault; see $work/artifacts" >&2
    exit 1
fi
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
echo "$(basename "$target"): ${runs} executions in ${seconds} s, clean"
