#!/usr/bin/env bash
# Installs the package the way the README shows, offline, into a fresh virtual environment made by
# Debian's Python with its system packages (numpy, setuptools, wheel from python3-*), then checks
# that the installed copy, with the libraries beside it, is the one imported and gives the right
# bits, whole series and streams. Works on copies in a temporary directory; the source tree is
# never written.
# Usage: install_in_venv.sh <built libseriesfilters.so> <built libseriesfilters_ext.so>
#                           [python, default /usr/bin/python3]
set -euo pipefail
library=$1 companion=$2 python=${3:-/usr/bin/python3}
package=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package's sources, without whatever an earlier install left in the tree.
mkdir "$work/python"
cp "$package/pyproject.toml" "$package/README.md" "$work/python/"
mkdir "$work/python/seriesfilters"
cp "$package"/seriesfilters/*.py "$work/python/seriesfilters/"
cp -L "$library" "$work/python/seriesfilters/libseriesfilters.so.1"
cp -L "$companion" "$work/python/seriesfilters/libseriesfilters_ext.so.1"

"$python" -m venv --system-site-packages "$work/venv"
cd "$work"
# --no-index and --isolated (no pip configuration or PIP_* variables): the install needs no
# package index, since numpy comes from the system and the build uses the installed setuptools.
"$work/venv/bin/pip" install --isolated --no-index --no-cache-dir --quiet --no-build-isolation \
  ./python

env -u SERIESFILTERS_LIBRARY -u SERIESFILTERS_EXT_LIBRARY -u PYTHONPATH -u LD_LIBRARY_PATH \
  "$work/venv/bin/python" - <<'EOF'
import sys
from pathlib import Path

import numpy as np

import seriesfilters as sf

venv = Path(sys.prefix).resolve()
assert sys.prefix != sys.base_prefix, "not running in the virtual environment"
for what, path in [("package", sf.__file__), ("library", sf.library_path()),
                   ("companion library", sf.stream.library_path())]:
    assert Path(path).resolve().is_relative_to(venv), f"{what} {path} is not inside {venv}"

# A worked example (the zigzag series), to the bit.
result = sf.super_smoother([100, 101, 103, 102, 105, 104, 108, 107], 10)
expected = np.array([100, 101, 101.664429, 102.149216, 102.690536, 103.371216], dtype=np.float32)
assert result.dtype == np.float32
assert (result[:6].view(np.uint32) == expected.view(np.uint32)).all(), result
# The same bars one at a time through a stream.
smoother = sf.stream.SuperSmoother(10)
streamed = np.float32([smoother.update(x) for x in [100, 101, 103, 102, 105, 104]])
assert (streamed.view(np.uint32) == expected.view(np.uint32)).all(), streamed
print(f"installed in {venv}: {sf.__file__} with {sf.library_path()} and "
      f"{sf.stream.library_path()}")
EOF
