#!/usr/bin/env bash
# The plugin's wheel, built once (polars/CMakeLists.txt): a venv with maturin and the index's
# polars, the wheel built into <wheels> with one cargo target dir, then installed in the venv
# for the tests.
# Usage: build.sh <python> <cargo> <venv> <cargo target dir> <wheels dir>
set -euo pipefail
python=$1 cargo=$2 venv=$3 target=$4 wheels=$5
here=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -x "$venv/bin/python" ]; then
  "$python" -m venv "$venv"
fi
"$venv/bin/pip" install -q --disable-pip-version-check "maturin>=1.5,<2" numpy pytest
export PATH="$(dirname "$cargo"):$PATH" CARGO="$cargo" CARGO_TARGET_DIR="$target"
rm -rf "$wheels"
cd "$here"
"$venv/bin/maturin" build --quiet --release --locked --out "$wheels"
# The wheel with its polars requirement resolved from the index, then this build's wheel again.
"$venv/bin/pip" install -q --disable-pip-version-check "$wheels"/*.whl
"$venv/bin/pip" install -q --disable-pip-version-check --force-reinstall --no-deps "$wheels"/*.whl
