#!/usr/bin/env bash
# Builds the package's wheel offline, with the built libraries and compiled module inside it
# (Debian's python3-build, without isolation: setuptools and wheel come from the system). Works on
# a copy in a temporary directory; the source tree is never written.
# Usage: build_wheel.sh <libseriesfilters.so> <libseriesfilters_ext.so> <_native module>
#                       <output directory> [python, default /usr/bin/python3]
set -euo pipefail
library=$1 companion=$2 native=$3 output=$4 python=${5:-/usr/bin/python3}
package=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/python/seriesfilters" "$output"
output=$(cd "$output" && pwd)  # the build runs elsewhere
cp "$package/pyproject.toml" "$package/setup.py" "$package/README.md" "$work/python/"
cp "$package"/seriesfilters/*.py "$work/python/seriesfilters/"
cp -L "$library" "$work/python/seriesfilters/libseriesfilters.so.1"
cp -L "$companion" "$work/python/seriesfilters/libseriesfilters_ext.so.1"
cp -L "$native" "$work/python/seriesfilters/$(basename "$native")"
cd "$work/python"
"$python" -m build --wheel --no-isolation --outdir "$output" . >"$work/build.log" 2>&1 || {
  cat "$work/build.log" >&2
  exit 1
}
ls "$output"/seriesfilters-*.whl
