#!/usr/bin/env bash
# The Windows demo, run under Wine with the DLL, writes the same table for the bundled data as the
# native demo with the Linux library: every digit of every filter's output on real data. Its
# printed summary, with the parameters and the last rows, is the same too.
# Usage: demo_tables_match.sh <native demo> <windows demo .exe> <wine>
set -euo pipefail
native=$1 windows=$2 wine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# compare WHAT ARGS...: the two demos' standard output for ARGS, line endings aside.
compare() {
  local what=$1
  shift
  "$native" "$@" >"$work/linux.txt"
  (cd "$(dirname "$windows")" && "$wine" "$(basename "$windows")" "$@") | tr -d '\r' >"$work/windows.txt"
  if ! cmp -s "$work/linux.txt" "$work/windows.txt"; then
    echo "the ${what} differ:"
    diff "$work/linux.txt" "$work/windows.txt" | head -n 20
    exit 1
  fi
  echo "identical ${what}: $(wc -l <"$work/linux.txt") lines"
}

compare tables --output -
compare summaries --rows 100
