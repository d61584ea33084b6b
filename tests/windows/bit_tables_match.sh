#!/usr/bin/env bash
# The table of bits of fixed cases (tests/support/bit_table.h) is the same, byte for byte, from
# this build's library and from every other platform's build: each producer that the producers'
# file names ("produce <name> '<shell command>'", written by cmake/BitTables.cmake) writes it on
# standard output.
# Usage: bit_tables_match.sh <this build's table program> <producers file>
set -euo pipefail
reference=$1 producers=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$reference" >"$work/reference.txt"
if [ ! -s "$work/reference.txt" ]; then
  echo "this build's table is empty"
  exit 1
fi
status=0
produce() {
  local name=$1 command=$2
  if ! bash -c "$command" 2>"$work/errors" | tr -d '\r' >"$work/$name.txt"; then
    echo "$name: the table could not be written: $(head -c 500 "$work/errors")"
    status=1
    return
  fi
  if cmp -s "$work/reference.txt" "$work/$name.txt"; then
    echo "identical: $name, $(wc -l <"$work/$name.txt") lines"
    return
  fi
  echo "differs from this build's table: $name, $(wc -l <"$work/$name.txt") lines" \
    "($(wc -l <"$work/reference.txt") here)"
  # The first differing element of the first few differing lines.
  awk 'NR == FNR { here[FNR] = $0; next }
       $0 != here[FNR] {
         n = split(here[FNR], a, " "); split($0, b, " ")
         for (k = 1; k < n && a[k] !~ /:$/; k++) {}
         for (i = 1; i <= n && a[i] == b[i]; i++) {}
         call = $0; sub(/:.*/, "", call)
         print "  " call ": element " (i - k - 1) " is " b[i] ", here " a[i]
         if (++shown == 5) exit
       }' "$work/reference.txt" "$work/$name.txt"
  status=1
}
# shellcheck source=/dev/null
source "$producers"
exit $status
