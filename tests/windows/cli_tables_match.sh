#!/usr/bin/env bash
# The Windows command-line tool, run under Wine with the DLL, writes the same table for the bundled
# data as the native tool with the Linux library: every digit of every filter's output on real
# data, as CSV and as the aligned table.
# Usage: cli_tables_match.sh <native tool> <windows tool .exe> <wine> <data file>
set -euo pipefail
native=$1 windows=$2 wine=$3 data=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# compare WHAT ARGS...: the two tools' standard output for the data and ARGS, line endings aside.
compare() {
  local what=$1
  shift
  "$native" - "$@" <"$data" >"$work/linux.txt"
  (cd "$(dirname "$windows")" && "$wine" "$(basename "$windows")" - "$@") <"$data" |
    tr -d '\r' >"$work/windows.txt"
  if ! cmp -s "$work/linux.txt" "$work/windows.txt"; then
    echo "the ${what} differ:"
    diff "$work/linux.txt" "$work/windows.txt" | head -n 20
    exit 1
  fi
  echo "identical ${what}: $(wc -l <"$work/linux.txt") lines"
}

compare tables --format csv
compare "tables of FTSE" --format csv --column FTSE super-smoother:7 laguerre-filter:0.3,5
compare "aligned tables" --rows 100
