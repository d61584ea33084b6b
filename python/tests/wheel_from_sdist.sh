#!/usr/bin/env bash
# The Python distributions that the target packages made (python/tools/build_distributions.sh:
# python -m build, the sdist and then the wheel from it, auditwheel repair): the sdist carries the
# project's sources, the wheel is tagged manylinux, and the wheel, installed into a fresh virtual
# environment made by Debian's python3 with its own numpy, pandas and Dask, passes the suite.
# Usage: wheel_from_sdist.sh <the distributions' folder> <Debian's python3> <work directory>
set -euo pipefail
dist=$1 debian=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1
sdist=$(ls "$dist"/seriesfilters-*.tar.gz)
tar -tzf "$sdist" >"$work/sdist.txt"
for member in cpp/CMakeLists.txt cpp/src/catalogue.json cpp/include/seriesfilters.h cpp/LICENSE \
              native/seriesfilters_native.cpp seriesfilters/__init__.py pyproject.toml; do
  grep -q "^seriesfilters-[^/]*/$member$" "$work/sdist.txt" || {
    echo "the sdist $sdist lacks $member" >&2
    exit 1
  }
done
repaired=$(ls "$dist"/seriesfilters-*.whl)
case "$(basename "$repaired")" in
  *-manylinux_*_x86_64.whl | *-manylinux_*_aarch64.whl) echo "repaired: $(basename "$repaired")" ;;
  *) echo "auditwheel gave no manylinux tag: $repaired" >&2; exit 1 ;;
esac
"$debian" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --quiet --no-index "$repaired"
bash "$(dirname "$0")/suite_installed.sh" "$work/venv/bin/python" "$(dirname "$0")"
