#!/usr/bin/env bash
# The aarch64 wheel on an ARM64 CPython: Debian's python3.11 for arm64 from the ARM64 root
# (python/tools/arm64_root.sh) under qemu-aarch64, a fresh virtual environment whose python runs
# that interpreter under qemu (so that the suite's subprocesses do too), the wheel installed there
# by pip with the index's aarch64 numpy, pandas and pytest, then the table of bits written there
# (wheel_bits.py) compared with the x86-64 build's, and the suite against it (7 minutes here).
# Usage: wheel_on_arm64.sh <the distributions' folder> <ARM64 root> <qemu-aarch64> <python/tests>
#                          <python3> <the x86-64 build's staged package folder> <work directory>
set -euo pipefail
dist=$1 root=$2 qemu=$3 tests=$4 x86_python=$5 staged=$6 work=$7
rm -rf "$work"
mkdir -p "$work"
wheel=$(ls "$dist"/seriesfilters-*_aarch64.whl)
interpreter=$(ls "$root"/usr/bin/python3.[0-9]*[0-9] | head -1)
"$qemu" -L "$root" "$interpreter" -m venv --without-pip "$work/venv"
for name in python python3 "$(basename "$interpreter")"; do
  rm -f "$work/venv/bin/$name"
  printf '#!/bin/sh\nexec "%s" -L "%s" -0 "$0" "%s" "$@"\n' "$qemu" "$root" "$interpreter" \
    >"$work/venv/bin/$name"
  chmod +x "$work/venv/bin/$name"
done
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1
pip_wheel=$(ls "$root"/wheels/pip-*.whl)
"$work/venv/bin/python" "$pip_wheel/pip" install --quiet --no-index --find-links "$root/wheels" \
  "$wheel" pandas pytest
"$work/venv/bin/python" -c "import platform; assert platform.machine() == 'aarch64', platform.machine()"
"$work/venv/bin/python" "$(dirname "$0")/wheel_bits.py" >"$work/arm64.txt"
PYTHONPATH=$staged "$x86_python" "$(dirname "$0")/wheel_bits.py" >"$work/x86_64.txt"
if ! cmp -s "$work/x86_64.txt" "$work/arm64.txt"; then
  echo "the aarch64 wheel's bits differ from the x86-64 build's:"
  diff "$work/x86_64.txt" "$work/arm64.txt" | head -5
  exit 1
fi
echo "the same bits as the x86-64 build: $(wc -l <"$work/arm64.txt") lines"
bash "$(dirname "$0")/suite_installed.sh" "$work/venv/bin/python" "$tests"
