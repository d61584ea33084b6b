#!/usr/bin/env bash
# Runs the fuzzing harness for a bounded time on the committed seeds, keeping what it finds in a
# corpus directory of the build's own. Exits non-zero when the harness reports a fault.
# Usage: run_fuzzer.sh <harness> <seconds> <seed corpus dir>
set -euo pipefail
harness=$1 seconds=$2 seeds=$3
corpus=corpus-$(basename "$harness")
mkdir -p "$corpus"
exec "$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=20000 \
  -print_final_stats=1 "$corpus" "$seeds"
