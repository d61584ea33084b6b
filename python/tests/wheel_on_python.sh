#!/usr/bin/env bash
# The x86-64 wheel on one CPython, as a user installs it: a fresh virtual environment, and pip
# given a PATH with no compiler and no CMake on it (nothing could be built), installing the wheel
# with the index's numpy, pandas and pytest; then the suite against it. The CPython is pyenv's
# ($PYENV_ROOT, else ~/.pyenv) or pythonX.Y in /usr/bin or /usr/local/bin; where the machine has
# none, the test skips (77) and says so.
# Usage: wheel_on_python.sh <the distributions' folder> <CPython version, e.g. 3.13>
#                           <python/tests> <work directory>
set -euo pipefail
dist=$1 version=$2 tests=$3 work=$4
python=""
for candidate in "${PYENV_ROOT:-$HOME/.pyenv}"/versions/"$version".*/bin/python"$version" \
                 /usr/bin/python"$version" /usr/local/bin/python"$version"; do
  if [ -x "$candidate" ]; then python=$candidate; fi
done
if [ -z "$python" ]; then
  echo "skipped: this machine has no CPython $version (pyenv's, or python$version in /usr/bin)"
  exit 77
fi
wheel=$(ls "$dist"/seriesfilters-*-cp310-abi3-*_x86_64.whl)
rm -rf "$work"
"$python" -m venv "$work/venv"
if env PATH="$work/venv/bin" /bin/sh -c 'command -v cc || command -v c++ || command -v cmake'; then
  echo "a compiler or CMake is on the venv's PATH" >&2
  exit 1
fi
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1
start=$(date +%s.%N)
env PATH="$work/venv/bin" "$work/venv/bin/python" -m pip install --quiet --only-binary=:all: \
  "$wheel" pandas pytest
echo "$("$work/venv/bin/python" --version): the wheel installed, with numpy, pandas and pytest, in" \
  "$(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $start }") s"
bash "$(dirname "$0")/suite_installed.sh" "$work/venv/bin/python" "$tests"
