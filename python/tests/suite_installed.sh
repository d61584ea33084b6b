#!/usr/bin/env bash
# The Python suite against an installed copy of the package, from a directory where no source
# tree is importable and with no variable naming a library: the copy in the environment must find
# its own libraries and compiled module. With "mypy", also checks the type stubs with mypy.
# $SUITE_FILES, where set, names the suite's files to run (all of them by default).
# Usage: suite_installed.sh <the environment's python> <python/tests> [mypy]
set -euo pipefail
python=$1 tests=$2 mypy=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset SERIESFILTERS_LIBRARY SERIESFILTERS_EXT_LIBRARY SERIESFILTERS_NATIVE SERIESFILTERS_NO_NATIVE \
  PYTHONPATH LD_LIBRARY_PATH
export MPLBACKEND=Agg PYTHONDONTWRITEBYTECODE=1
"$python" - <<'PY'
import sys
from pathlib import Path

import seriesfilters as sf

environment = Path(sys.prefix).resolve()
assert sys.prefix != sys.base_prefix, "not running in a virtual environment"
for what, path in [("package", sf.__file__), ("library", sf.library_path()),
                   ("companion library", sf.stream.library_path())]:
    assert Path(path).resolve().is_relative_to(environment), f"{what} {path} not in {environment}"
assert sf.compiled(), "the installed compiled module is not in use"
print(f"seriesfilters {sf.__version__} from {Path(sf.__file__).parent}")
PY
if [ -n "$mypy" ]; then
  # The frame tests need polars and pyarrow here, and the response tests SciPy, where the index
  # provides them.
  export SERIESFILTERS_TEST_NEEDS="polars pyarrow scipy"
  "$python" -m mypy --strict --ignore-missing-imports --warn-unused-ignores --no-incremental \
    --cache-dir=/dev/null "$tests/typing_usage.py"
fi
if [ -n "${SUITE_FILES:-}" ]; then
  read -r -a files <<<"$SUITE_FILES"
  "$python" -m pytest -q -p no:cacheprovider "${files[@]/#/$tests/}"
else
  "$python" -m pytest -q -p no:cacheprovider "$tests" "$tests/cluster_dask.py"
fi
