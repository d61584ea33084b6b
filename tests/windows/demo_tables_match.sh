#!/usr/bin/env bash
# The Windows demo, run under Wine with the DLL, writes the same table for the bundled data as the
# native demo with the Linux library: every digit of every filter's output on real data.
# Usage: demo_tables_match.sh <native demo> <windows demo .exe> <wine>
set -euo pipefail
native=$1 windows=$2 wine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native" >"$work/linux.csv"
(cd "$(dirname "$windows")" && "$wine" "$(basename "$windows")") | tr -d '\r' >"$work/windows.csv"
if ! cmp -s "$work/linux.csv" "$work/windows.csv"; then
  echo "the tables differ:"
  diff "$work/linux.csv" "$work/windows.csv" | head -n 20
  exit 1
fi
echo "identical tables: $(wc -l <"$work/linux.csv") lines"
