#!/usr/bin/env bash
# A Windows SDK zip as a developer meets it, unpacked in a fresh folder: its files; its import
# libraries, each an archive that imports exactly its DLL's functions (the MSVC .lib and the
# mingw-w64 .dll.a); the C snippets of the README's Windows section built with its mingw-w64 line
# for this architecture, once against the .dll.a files as printed and once against the .lib
# files, and run under Wine beside the zip's DLLs with its run line; and a CMake project that
# finds the zip's package, built with mingw-w64 and run under Wine.
# Usage: windows_sdk_test.sh <zip> <triplet> <wine> <source dir> <cmake>
# (WINEPREFIX and Wine's settings come from the environment.)
set -euo pipefail
zip=$1 triplet=$2 wine=$3 source=$4 cmake=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$1"
  exit 1
}
name=$(basename "$zip" .zip)
if [ "$triplet" = i686-w64-mingw32 ]; then prefix=_; else prefix=; fi

cd "$work"
"$cmake" -E tar xf "$zip"
sdk=$work/$name
[ -d "$sdk" ] || fail "$zip has no folder $name at its top"
for file in bin/seriesfilters.dll bin/seriesfilters_ext.dll lib/seriesfilters.lib \
  lib/seriesfilters_ext.lib lib/libseriesfilters.dll.a lib/libseriesfilters_ext.dll.a \
  lib/cmake/seriesfilters/seriesfiltersConfig.cmake lib/pkgconfig/seriesfilters_ext.pc \
  LICENSE.txt README.txt; do
  [ -f "$sdk/$file" ] || fail "$zip has no $name/$file"
done
for header in "$source"/include/*.h; do
  cmp -s "$header" "$sdk/include/${header##*/}" || fail "$zip's include/${header##*/} differs"
done
tr -d '\r' <"$sdk/LICENSE.txt" | cmp -s - "$source/LICENSE" ||
  fail "$zip's LICENSE.txt is not LICENSE"

for library in seriesfilters seriesfilters_ext; do
  kind=exports
  [ $library = seriesfilters ] || kind=companion
  for file in lib/$library.lib lib/lib$library.dll.a; do
    "$cmake" -DNM="$triplet-nm" -DDLLTOOL="$triplet-dlltool" -DLIBRARY="$sdk/$file" \
      -DDLL=$library.dll -DKIND=$kind -DPREFIX="$prefix" -P "$here/check_import_library.cmake"
  done
done

# The README's lines for this architecture, from its Windows section.
section=$(awk '/^## On Windows$/ { inside = 1; next } /^## / { inside = 0 } inside' \
  "$source/README.md")
compile_line=$(printf '%s\n' "$section" | grep -m 1 -E "^    $triplet-gcc .*$name/" |
  sed 's/^    //') || true
run_line=$(printf '%s\n' "$section" | grep -m 1 -E "^    cp $name/bin/.* wine " |
  sed 's/^    //') || true
[ -n "$compile_line" ] || fail "README.md's Windows section has no $triplet-gcc line for $name"
[ -n "$run_line" ] || fail "README.md's Windows section has no line that runs it with wine"
source_name=$(echo "$compile_line" | grep -oE "^$triplet-gcc [a-z_]+\.c" | cut -d' ' -f2)
program=$(echo "$compile_line" | grep -oE -- '-o [a-z_]+\.exe' | cut -d' ' -f2)
# The same line with the MSVC import libraries named instead of -L and -l.
libraries='-L([^ ]+) -lseriesfilters_ext -lseriesfilters'
msvc_line=$(echo "$compile_line" |
  sed -E "s#$libraries#\1/seriesfilters_ext.lib \1/seriesfilters.lib#")
[ "$msvc_line" != "$compile_line" ] || fail "the $triplet-gcc line does not link with -L and -l"
run_command=${run_line//wine /\"$wine\" }

awk -v dir="$work" '
  /^```c$/ { n++; file = dir "/snippet" n ".c"; inside = 1; next }
  /^```$/ { inside = 0; next }
  inside { print > file }' <<<"$section"
checked=0
for snippet in "$work"/snippet*.c; do
  for line in "$compile_line" "$msvc_line"; do
    rm -f "$work/$program" "$work"/*.dll
    cp "$snippet" "$work/$source_name"
    if ! bash -c "$line" >"$work/output" 2>&1; then
      echo "README.md's Windows snippet ${snippet##*snippet} did not build:"
      echo "  $line"
      cat "$work/output"
      exit 1
    fi
    # A program that does not load the DLLs itself imports them.
    imports=$("$triplet-objdump" -p "$work/$program")
    if ! grep -q LoadLibrary "$snippet"; then
      grep -q "DLL Name: seriesfilters.dll" <<<"$imports" ||
        fail "$program, built with '$line', does not import seriesfilters.dll"
    fi
    if grep -qE 'seriesfilters_(stream|many|bank|analysis|ext)\.h' "$snippet"; then
      grep -q "DLL Name: seriesfilters_ext.dll" <<<"$imports" ||
        fail "$program, built with '$line', does not import seriesfilters_ext.dll"
    fi
    if ! bash -c "$run_command" >"$work/output" 2>&1; then
      echo "README.md's Windows snippet ${snippet##*snippet}, built with"
      echo "  $line"
      echo "failed under Wine with '$run_command':"
      cat "$work/output"
      exit 1
    fi
    checked=$((checked + 1))
  done
done
[ $checked -gt 0 ] || fail "README.md's Windows section has no C snippet"
echo "$checked builds of the README's Windows snippets against $name ran under Wine"

# find_package(seriesfilters) in the unpacked zip, with mingw-w64.
"$cmake" -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/$triplet.cmake" \
  -Dseriesfilters_DIR="$sdk/lib/cmake/seriesfilters" >"$work/cmake.log" 2>&1 &&
  "$cmake" --build "$work/consumer" >>"$work/cmake.log" 2>&1 || {
  cat "$work/cmake.log"
  fail "the CMake consumer did not build against $name"
}
cp "$sdk"/bin/*.dll "$work/consumer/"
(cd "$work/consumer" && "$wine" consumer.exe)
