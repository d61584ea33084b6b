#!/usr/bin/env bash
# Installs the built library into a temporary prefix and builds and runs a consumer against it,
# once with find_package and once with pkg-config.
# Usage: install_test.sh <build dir> <source dir> <cmake> <C compiler> <version>
set -euo pipefail
build=$1 source=$2 cmake=$3 cc=$4 version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libseriesfilters.so' | head -n 1)")
test -f "$prefix/include/seriesfilters.h"
test -f "$prefix/include/seriesfilters_stream.h"
test -f "$prefix/include/seriesfilters_ext.h"
test -f "$libdir/libseriesfilters_ext.so.$version"
test -L "$libdir/libseriesfilters.so"
test -L "$libdir/libseriesfilters.so.1"
test -f "$libdir/libseriesfilters.so.$version"
readelf -d "$libdir/libseriesfilters.so.$version" | grep -q 'SONAME.*\[libseriesfilters.so.1\]'

# find_package(seriesfilters) and the target seriesfilters::seriesfilters.
"$cmake" -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" >/dev/null
"$cmake" --build "$work/consumer" >/dev/null
"$work/consumer/consumer"

# pkg-config, from a moved copy of the installed tree: the .pc file finds its own prefix.
mv "$prefix" "$work/moved"
libdir=${libdir/#$prefix/$work/moved}
export PKG_CONFIG_PATH=$libdir/pkgconfig
# The README's command, which records the library's directory in the program, so that it runs
# without LD_LIBRARY_PATH.
# shellcheck disable=SC2046
"$cc" -o "$work/consumer-pc" "$source/tests/install/consumer/consumer.c" \
  $(pkg-config --cflags --libs seriesfilters seriesfilters_ext) \
  -Wl,-rpath,"$(pkg-config --variable=libdir seriesfilters)"
env -u LD_LIBRARY_PATH "$work/consumer-pc"
echo "install: find_package and pkg-config consumers ran"
