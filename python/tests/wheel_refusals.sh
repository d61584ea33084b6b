#!/usr/bin/env bash
# What does not fit is refused, and says why. pip refuses a wheel for another platform or for an
# older CPython, and installs nothing of it; a package whose library or compiled module is built
# for another processor (the aarch64 wheel's files in the x86-64 one's place) names the file and
# says so at the first call, rather than failing with the loader's "No such file or directory" or
# taking the ctypes path without a word. A case whose CPython the machine lacks is skipped, saying
# so.
# Usage: wheel_refusals.sh <the distributions' folder> <python3> <work directory>
set -euo pipefail
dist=$1 python=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"  # where no seriesfilters is importable but the installed one
x86_64=$(ls "$dist"/seriesfilters-*_x86_64.whl)
aarch64=$(ls "$dist"/seriesfilters-*_aarch64.whl)
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1
unset SERIESFILTERS_LIBRARY SERIESFILTERS_EXT_LIBRARY SERIESFILTERS_NATIVE SERIESFILTERS_NO_NATIVE
old=$(ls -d "${PYENV_ROOT:-$HOME/.pyenv}"/versions/3.9.*/bin/python3.9 2>/dev/null | tail -1 || true)
status=0
# refused <case> <python> <wheel>: pip refuses the wheel, and seriesfilters is not importable.
refused() {
  local name=$1 interpreter=$2 wheel=$3 venv=$work/$1
  if [ -z "$interpreter" ]; then
    echo "skipped: $name (this machine has no such CPython)"
    return
  fi
  "$interpreter" -m venv "$venv"
  if "$venv/bin/python" -m pip install --no-index --no-deps "$wheel" >"$venv.log" 2>&1 ||
     ! grep -q "is not a supported wheel on this platform" "$venv.log" ||
     "$venv/bin/python" -c "import seriesfilters" 2>/dev/null; then
    echo "FAILED: $name: pip did not refuse $(basename "$wheel") as unsupported:"
    cat "$venv.log"
    status=1
  else
    echo "refused: $name"
  fi
}
refused aarch64-wheel-on-x86-64 "$python" "$aarch64"
refused abi3-wheel-on-cpython-3.9 "$old" "$x86_64"

# foreign <case> <file>: the x86-64 wheel installed, its <file> replaced by the aarch64 wheel's;
# the first call fails naming the file and its processor.
"$python" -m venv --system-site-packages "$work/installed"
"$work/installed/bin/python" -m pip install --quiet --no-index --no-deps "$x86_64"
mkdir -p "$work/aarch64"
(cd "$work/aarch64" && "$python" -m zipfile -e "$aarch64" .)
package=$("$work/installed/bin/python" -c "import seriesfilters, os; print(os.path.dirname(seriesfilters.__file__))")
foreign() {
  local name=$1 file=$2
  cp "$package/$file" "$work/$file.kept"
  cp "$work/aarch64/seriesfilters/$file" "$package/$file"
  if (cd "$work" && "$work/installed/bin/python" -c \
      "import seriesfilters as sf; sf.super_smoother([1.0, 2.0], 3)") >"$work/$name.log" 2>&1; then
    echo "FAILED: $name: the call succeeded"
    status=1
  elif ! tail -1 "$work/$name.log" | grep -F "$package/$file" | grep -q "built for aarch64"; then
    echo "FAILED: $name: the error does not name $file and its processor:"
    tail -1 "$work/$name.log"
    status=1
  else
    echo "refused: $name: $(tail -1 "$work/$name.log")"
  fi
  cp "$work/$file.kept" "$package/$file"
}
foreign library-for-another-processor libseriesfilters.so.1
foreign module-for-another-processor _native.abi3.so
exit $status
