#!/usr/bin/env bash
# The plugin's tests, as ctest runs them (polars/CMakeLists.txt).
# Usage: ctest.sh test <venv> <libseriesfilters> <libseriesfilters_ext>
#        ctest.sh readme <python> <wheels dir> <README.md> <work dir>
#        ctest.sh fmt <cargo>
set -euo pipefail
what=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
case $what in
  fmt)
    cargo=$1
    if ! "$cargo" fmt --version >/dev/null 2>&1; then
      echo "skipped: cargo fmt is not installed (rustup component add rustfmt)"; exit 77
    fi
    cd "$here" && exec "$cargo" fmt --check ;;
  test)
    venv=$1
    export SERIESFILTERS_LIBRARY=$2 SERIESFILTERS_EXT_LIBRARY=$3
    cd "$(dirname "$venv")"  # not the source folder, whose package has no library in it
    exec "$venv/bin/python" -m pytest -q -p no:cacheprovider "$here/tests" ;;
  readme)
    # The README's polars snippet, as printed, in a new venv that has only the wheel and what
    # pip resolves for it from the index.
    python=$1 wheels=$2 readme=$3 work=$4
    rm -rf "$work"
    "$python" -m venv "$work/venv"
    "$work/venv/bin/pip" install -q --disable-pip-version-check "$wheels"/*.whl
    "$python" - "$readme" "$work/snippet.py" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
section = text.split("### polars expressions", 1)[1]
snippet = re.search(r"```python\n(.*?)```", section, re.S).group(1)
open(sys.argv[2], "w").write(snippet)
PY
    cd "$work"
    exec "$work/venv/bin/python" snippet.py ;;
esac
