#!/usr/bin/env bash
# Builds the wheel, installs it offline into a fresh virtual environment (Debian's Python, with
# its system packages for numpy, pandas, pytest), and runs the Python suite against the installed
# copy: no variable names a library, and the source tree is not on the path.
# Usage: wheel_in_venv.sh <libseriesfilters.so> <libseriesfilters_ext.so> <_native module>
#                         <library version> [python, default /usr/bin/python3]
set -euo pipefail
library=$1 companion=$2 native=$3 version=$4 python=${5:-/usr/bin/python3}
package=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wheel=$(bash "$package/tools/build_wheel.sh" "$library" "$companion" "$native" "$work/dist" \
  "$python")
case "$(basename "$wheel")" in
  "seriesfilters-$version-"*) ;;
  *) echo "the wheel $wheel does not carry the library's version $version" >&2; exit 1 ;;
esac
"$python" -m zipfile -l "$wheel" >"$work/contents"
for member in libseriesfilters.so.1 libseriesfilters_ext.so.1 "$(basename "$native")"; do
  grep -q "seriesfilters/$member" "$work/contents" || {
    echo "the wheel lacks $member" >&2
    exit 1
  }
done

"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --isolated --no-index --no-cache-dir --quiet "$wheel"

cd "$work"
env -u SERIESFILTERS_LIBRARY -u SERIESFILTERS_EXT_LIBRARY -u SERIESFILTERS_NATIVE \
  -u SERIESFILTERS_NO_NATIVE -u PYTHONPATH -u LD_LIBRARY_PATH \
  SERIESFILTERS_TEST_INSTALLED=1 MPLBACKEND=Agg "$work/venv/bin/python" - "$version" <<'PY'
import sys
from pathlib import Path

import seriesfilters as sf

venv = Path(sys.prefix).resolve()
assert sys.prefix != sys.base_prefix, "not running in the virtual environment"
for what, path in [("package", sf.__file__), ("library", sf.library_path()),
                   ("companion library", sf.stream.library_path())]:
    assert Path(path).resolve().is_relative_to(venv), f"{what} {path} is not inside {venv}"
assert sf.compiled(), "the installed compiled module is not in use"
assert sf.__version__ == sys.argv[1], (sf.__version__, sys.argv[1])
PY
env -u SERIESFILTERS_LIBRARY -u SERIESFILTERS_EXT_LIBRARY -u SERIESFILTERS_NATIVE \
  -u SERIESFILTERS_NO_NATIVE -u PYTHONPATH -u LD_LIBRARY_PATH \
  SERIESFILTERS_TEST_INSTALLED=1 MPLBACKEND=Agg \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$package/tests"
