#!/usr/bin/env bash
# The x86-64 wheel, compiled by Zig's clang, gives the g++ build's bits: its library writes the
# table of bits of fixed cases (tests/support/bit_table.h, through a host that loads it by path)
# that this build's library writes, byte for byte, and the package installed from it writes the
# table of wheel_bits.py (every filter through one call, many series on four workers, a grid, a
# bank, a stream) that the staged package of this build writes.
# Usage: wheel_bits.sh <the distributions' folder> <python3> <the build's staged package folder>
#                      <this build's bit table program> <the loading bit table program> <work>
set -euo pipefail
dist=$1 python=$2 staged=$3 reference=$4 loading=$5 work=$6
rm -rf "$work"
mkdir -p "$work/unpacked"
wheel=$(ls "$dist"/seriesfilters-*_x86_64.whl)
(cd "$work/unpacked" && "$python" -m zipfile -e "$wheel" .)
"$reference" >"$work/reference.txt"
SERIESFILTERS_BIT_TABLE_LIBRARY=$work/unpacked/seriesfilters/libseriesfilters.so.1 "$loading" \
  >"$work/wheel.txt"
status=0
compare() {
  if cmp -s "$work/$1" "$work/$2"; then
    echo "identical: $3, $(wc -l <"$work/$1") lines"
  else
    echo "differs: $3"
    diff "$work/$1" "$work/$2" | cut -c1-200 | head -4
    status=1
  fi
}
compare reference.txt wheel.txt "the table of the wheel's library and of this build's"
"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --quiet --no-index --no-deps "$wheel"
(cd "$work" && "$work/venv/bin/python" "$(dirname "$0")/wheel_bits.py" >"$work/package-wheel.txt")
(cd "$work" && PYTHONPATH=$staged "$python" "$(dirname "$0")/wheel_bits.py" >"$work/package-build.txt")
compare package-build.txt package-wheel.txt "wheel_bits.py on the installed wheel and on the build"
exit $status
