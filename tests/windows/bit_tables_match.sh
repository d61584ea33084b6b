#!/usr/bin/env bash
# The bit table of fixed cases (tests/bit_table.h) is the same, byte for byte, from the Linux
# library and from each Windows DLL, whose test host writes it under Wine with --table.
# Usage: bit_tables_match.sh <Linux table program> {<wine> <windows host .exe> <wine prefix>}...
set -euo pipefail
linux=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$linux" >"$work/linux.txt"
if [ ! -s "$work/linux.txt" ]; then
  echo "the Linux table is empty"
  exit 1
fi
status=0
while [ $# -ge 3 ]; do
  wine=$1 host=$2 prefix=$3
  shift 3
  (cd "$(dirname "$host")" && WINEPREFIX=$prefix "$wine" "$(basename "$host")" --table) \
    >"$work/windows.txt"
  if cmp -s "$work/linux.txt" "$work/windows.txt"; then
    echo "identical: $host, $(wc -l <"$work/windows.txt") lines"
  else
    echo "differs from the Linux table: $host, $(wc -l <"$work/windows.txt") lines" \
      "($(wc -l <"$work/linux.txt") on Linux)"
    # The first differing element of the first few differing lines.
    awk 'NR == FNR { linux[FNR] = $0; next }
         $0 != linux[FNR] {
           n = split(linux[FNR], a, " "); split($0, b, " ")
           for (k = 1; k < n && a[k] !~ /:$/; k++) {}
           for (i = 1; i <= n && a[i] == b[i]; i++) {}
           call = $0; sub(/:.*/, "", call)
           print "  " call ": element " (i - k - 1) " is " b[i] ", on Linux " a[i]
           if (++shown == 5) exit
         }' "$work/linux.txt" "$work/windows.txt"
    status=1
  fi
done
exit $status
