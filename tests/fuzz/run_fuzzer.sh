#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time on a copy of its seed corpus and prints the
# number of executions. Usage: run_fuzzer.sh TARGET CORPUS_DIR WORK_DIR SECONDS
# A missing or empty seed folder is an error: fuzzing from nothing would pass without reaching
# the formats the seeds open up.
set -euo pipefail
if (($# != 4)); then
    echo "usage: run_fuzzer.sh TARGET CORPUS_DIR WORK_DIR SECONDS" >&2
    exit 2
fi
target="$1" corpus="$2" work="$3" seconds="$4"
if [[ ! -d "$corpus" ]]; then
    echo "fuzzing $(basename "$target"): no seed folder at $corpus" >&2
    exit 1
fi
if [[ -z "$(ls -A "$corpus")" ]]; then
    echo "fuzzing $(basename "$target"): the seed folder $corpus is empty" >&2
    exit 1
fi
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$corpus"/. "$work/corpus/"
log="$work/fuzz.log"
if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $(basename "$target") found a fault; see $work/artifacts" >&2
    exit 1
fi
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
echo "$(basename "$target"): ${runs} executions in ${seconds} s, clean"
