#!/usr/bin/env bash
# A root of Debian's ARM64 (arm64) packages for the aarch64 wheel: the CPython headers it is
# compiled against, and a CPython 3.11 that runs under qemu-aarch64 (`qemu-aarch64 -L <root>
# <root>/usr/bin/python3.11`) with the index's aarch64 wheels of pip, numpy, pandas and pytest in
# <root>/wheels, to install and test the wheel there. Unpacked with dpkg-deb, installed nowhere;
# a root that is complete is kept (the file <root>/complete).
# Needs Debian's arm64 package lists (as root, once: dpkg --add-architecture arm64 && apt-get
# update), apt-get download, dpkg-deb, and a python3 with pip for the index.
# Usage: arm64_root.sh <python3> <root to make>
set -euo pipefail
python=$1 root=$2
[ -e "$root/complete" ] && exit 0
# The interpreter, its standard library and headers, and the libraries they and numpy's and
# pandas' wheels load (the C and C++ runtimes, OpenSSL, ...).
packages="python3.11-minimal libpython3.11-minimal libpython3.11-stdlib libpython3.11-dev
  libc6 libgcc-s1 libstdc++6 libexpat1 zlib1g libffi8 libssl3 libbz2-1.0 liblzma5
  libuuid1 libsqlite3-0 libncursesw6 libtinfo6 libreadline8 libcrypt1 libdb5.3 libnsl2
  libtirpc3 libgssapi-krb5-2 libkrb5-3 libk5crypto3 libkrb5support0 libcom-err2 libkeyutils1"
rm -rf "$root"
mkdir -p "$root/debs" "$root/wheels"
arm64=()
for package in $packages; do arm64+=("$package:arm64"); done
if ! (cd "$root/debs" && apt-get download -q "${arm64[@]}" >"$root/download.log" 2>&1); then
  cat "$root/download.log" >&2
  echo "arm64_root.sh: apt-get download of Debian's arm64 packages failed; as root, run" \
    "dpkg --add-architecture arm64 && apt-get update first" >&2
  exit 1
fi
for deb in "$root"/debs/*.deb; do dpkg-deb -x "$deb" "$root"; done
PIP_DISABLE_PIP_VERSION_CHECK=1 "$python" -m pip download --quiet --dest "$root/wheels" \
  --only-binary=:all: --platform manylinux2014_aarch64 --platform manylinux_2_28_aarch64 \
  --implementation cp --python-version 3.11 --abi cp311 pip numpy pandas pytest
rm -rf "$root/debs"
touch "$root/complete"
