#!/usr/bin/env bash
# A fresh virtual environment with the package installed as a user installs it, from source with
# build isolation (pip fetches scikit-build-core and builds the libraries and the compiled module
# in python/build/<wheel tag>), then again with the extras and today's packages from the index for
# the suite: numpy, pandas, polars, pyarrow, Dask, mypy, and the benchmark's peers numba and
# scipy. The second install compiles nothing: the build directory is kept.
# Usage: pip_install.sh <python> <the package's directory (python/)> <venv to make>
set -euo pipefail
python=$1 source=$2 venv=$3
rm -rf "$venv"
"$python" -m venv "$venv"
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1 CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
"$venv/bin/python" -m pip install -v "$source" >"$venv/first.log" 2>&1 || {
  cat "$venv/first.log"
  exit 1
}
"$venv/bin/python" -m pip install -v "$source[pandas,polars,arrow,dask,plots]" \
  pytest hypothesis mypy numba scipy >"$venv/second.log" 2>&1 || {
  cat "$venv/second.log"
  exit 1
}
if grep -E "Building (CXX|C) object" "$venv/second.log"; then
  echo "the second install compiled again" >&2
  exit 1
fi
echo "first install: $(grep -cE "Building (CXX|C) object" "$venv/first.log") files compiled (0 where" \
  "python/build/ was there already); second install, with the extras: none"
"$venv/bin/python" -m pip list --format=freeze | grep -iE '^(seriesfilters|numpy|pandas|polars|pyarrow|dask|distributed|numba|scipy)=='
