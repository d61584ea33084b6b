#!/usr/bin/env bash
# The Python distributions that the target packages made (python/tools/build_distributions.sh:
# python -m build, the sdist and then the wheels from it, auditwheel repair): the sdist carries the
# project's sources, the wheels are one per architecture, tagged for the stable ABI of CPython
# 3.10 on and manylinux, carrying the modules and stubs made from the catalogue (not the
# catalogue itself), and the x86-64 wheel, installed into a fresh virtual environment made by
# Debian's python3 with its own numpy (1.x), pandas and Dask, passes the suite.
# Usage: wheel_from_sdist.sh <the distributions' folder> <Debian's python3> <work directory>
set -euo pipefail
dist=$1 debian=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1
sdist=$(ls "$dist"/seriesfilters-*.tar.gz)
tar -tzf "$sdist" >"$work/sdist.txt"
for member in cpp/CMakeLists.txt cpp/src/generated/export_list.h cpp/include/seriesfilters.h \
              cpp/LICENSE native/seriesfilters_native.cpp seriesfilters/__init__.py \
              seriesfilters/_catalogue_data.py seriesfilters/_constants.py seriesfilters/__init__.pyi \
              pyproject.toml; do
  grep -q "^seriesfilters-[^/]*/$member$" "$work/sdist.txt" || {
    echo "the sdist $sdist lacks $member" >&2
    exit 1
  }
done
for wheel in "$dist"/seriesfilters-*.whl; do
  case "$(basename "$wheel")" in
    *-cp310-abi3-*manylinux_*_x86_64.whl | *-cp310-abi3-*manylinux_*_aarch64.whl)
      echo "repaired: $(basename "$wheel")" ;;
    *) echo "not a cp310-abi3 manylinux wheel: $wheel" >&2; exit 1 ;;
  esac
done
# The package made from the catalogue, committed: its modules and stubs, no copy of the catalogue.
for wheel in "$dist"/seriesfilters-*.whl; do
  "$debian" - "$wheel" <<'PY'
import sys
import zipfile

names = set(zipfile.ZipFile(sys.argv[1]).namelist())
wanted = {f"seriesfilters/{name}" for name in ("_catalogue_data.py", "_constants.py",
                                                "__init__.pyi", "stream.pyi", "dask.pyi")}
assert wanted <= names, f"{sys.argv[1]} lacks {sorted(wanted - names)}"
assert not any(name.endswith("catalogue.json") for name in names), f"{sys.argv[1]}: catalogue.json"
PY
done
"$debian" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --quiet --no-index "$(ls "$dist"/seriesfilters-*_x86_64.whl)"
bash "$(dirname "$0")/suite_installed.sh" "$work/venv/bin/python" "$(dirname "$0")"
