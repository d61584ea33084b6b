#!/usr/bin/env bash
# cmake --install of the Python component into a fresh prefix: the package lands in
# SERIESFILTERS_PYTHON_INSTALL_DIR under it, complete (sources, catalogue, stubs, libraries,
# compiled module), and imports and filters from there with nothing pointing at the build.
# Usage: cmake_install.sh <cmake> <build directory> <python>
set -euo pipefail
cmake=$1 build=$2 python=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --component python --prefix "$prefix" >/dev/null
destination=$("$cmake" -L -N "$build" | sed -n 's/^SERIESFILTERS_PYTHON_INSTALL_DIR:STRING=//p')
# By default, where this Python's own packages go under a prefix.
expected=$("$python" -c 'import sys; print("lib/python%d.%d/site-packages" % sys.version_info[:2])')
[ "$destination" = "$expected" ] || {
  echo "SERIESFILTERS_PYTHON_INSTALL_DIR is $destination, not $expected" >&2
  exit 1
}
destination=$prefix/$destination
cd "$prefix"
for file in __init__.py __init__.pyi stream.pyi dask.pyi py.typed _catalogue_data.py _constants.py \
            _version.py libseriesfilters.so.1 libseriesfilters_ext.so.1; do
  [ -e "$destination/seriesfilters/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
env -u SERIESFILTERS_LIBRARY -u SERIESFILTERS_EXT_LIBRARY -u SERIESFILTERS_NATIVE \
  -u SERIESFILTERS_NO_NATIVE PYTHONPATH="$destination" "$python" - "$destination" <<'PY'
import sys
from pathlib import Path

import seriesfilters as sf

assert Path(sf.__file__).resolve().is_relative_to(Path(sys.argv[1]).resolve()), sf.__file__
assert Path(sf.library_path()).resolve().is_relative_to(Path(sys.argv[1]).resolve())
assert sf.compiled()
values = sf.super_smoother([100.0, 101.0, 103.0, 102.0], 10)
stream = sf.stream.SuperSmoother(10)
assert [stream.update(x) for x in (100.0, 101.0, 103.0, 102.0)][-1] == values[-1]
print(f"installed and imported from {sys.argv[1]}")
PY
