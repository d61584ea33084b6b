#!/usr/bin/env bash
# The Debian packages as a user meets them: installed with the README's apt-get line (nothing
# else installed with them), their metadata and files, the C snippets of the README and of
# docs/c.md built with the README's pkg-config line and run, a CMake project that finds the
# package in /usr, the tool, then the packages purged with the README's line and nothing of them
# left. The machine is left as it was, on failure too. It needs root and a machine where the
# packages are not installed; else it says why and skips (exit 77), or fails when
# SERIESFILTERS_REQUIRE_ALL_TESTS is set.
# Usage: debian_test.sh <source dir> <packages dir> <version-revision> <cmake>
#                       <runtime package> <development package> [<tool package>]
set -euo pipefail
source=$1 packages=$2 version=$3 cmake=$4
shift 4
names=("$@")
runtime=${names[0]}
export DEBIAN_FRONTEND=noninteractive

skip() {
  echo "skipped: $1"
  if [ -n "${SERIESFILTERS_REQUIRE_ALL_TESTS:-}" ]; then
    echo "(an error, since SERIESFILTERS_REQUIRE_ALL_TESTS is set)"
    exit 1
  fi
  exit 77
}
fail() {
  echo "$1"
  exit 1
}
state() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true; }

[ "$(id -u)" -eq 0 ] || skip "the test installs the Debian packages with apt-get, as root"
for name in "${names[@]}"; do
  case $(state "$name") in
    "" | not-installed) ;;
    *) skip "$name is installed on this machine: the test would not leave it as it was" ;;
  esac
done

work=$(mktemp -d)
cleanup() {
  local installed=()
  for name in "${names[@]}"; do
    case $(state "$name") in "" | not-installed) ;; *) installed+=("$name") ;; esac
  done
  if [ ${#installed[@]} -gt 0 ]; then
    apt-get purge -y -q "${installed[@]}" >/dev/null 2>&1 || echo "could not purge ${installed[*]}"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The README's lines, from its Installing section.
section=$(awk '/^## Installing$/ { inside = 1; next } /^## / { inside = 0 } inside' \
  "$source/README.md")
line() {
  local found
  found=$(printf '%s\n' "$section" | grep -m 1 -E "^    $1" | sed 's/^    //') || true
  [ -n "$found" ] || fail "README.md's Installing section prints no line that matches '$1'"
  printf '%s' "$found"
}
install_line=$(line 'apt-get install \./build/packages/\*\.deb')
compile_line=$(line 'cc [a-z_]+\.c \$\(pkg-config ')
purge_line=$(line 'apt-get purge ')
# Run from the project's root with this build's packages, and without questions.
install_command=${install_line//.\/build\/packages\//$packages/}
install_command=${install_command/apt-get install/apt-get install -y -q}
purge_command=${purge_line/apt-get purge/apt-get purge -y -q}

cd "$source"
# Nothing but the packages themselves may be installed with them.
simulated=$(bash -c "${install_command/ -y -q/ --simulate}" | sed -n 's/^Inst \([^ ]*\).*/\1/p' |
  sed 's/:.*//' | sort)
expected=$(printf '%s\n' "${names[@]}" | sort)
if [ "$simulated" != "$expected" ]; then
  printf 'apt-get would install\n%s\nnot only the packages\n%s\n' "$simulated" "$expected"
  exit 1
fi
echo "\$ $install_line"
bash -c "$install_command" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "the README's install line failed"
}

# Their metadata: the version, the runtime package that the others depend on, the copyright.
for name in "${names[@]}"; do
  [ "$(state "$name")" = installed ] || fail "$name is not installed"
  [ "$(dpkg-query -W -f='${Version}' "$name")" = "$version" ] ||
    fail "$name has version $(dpkg-query -W -f='${Version}' "$name"), expected $version"
  if [ "$name" != "$runtime" ]; then
    grep -qF "$runtime (= $version)" <<<"$(dpkg-query -W -f='${Depends}' "$name")" ||
      fail "$name does not depend on $runtime (= $version)"
  fi
  [ -f "/usr/share/doc/$name/copyright" ] || fail "$name has no /usr/share/doc/$name/copyright"
done

# Their files: the versioned libraries in the multiarch folder for the loader, the links and the
# rest in the development package.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
libdir=/usr/lib/$multiarch
runtime_files=$(dpkg -L "$runtime")
development_files=$(dpkg -L "${names[1]}")
cache=$(ldconfig -p)
has() { grep -qx -- "$2" <<<"$1"; }
for library in libseriesfilters libseriesfilters_ext; do
  has "$runtime_files" "$libdir/$library.so.1" || fail "$runtime has no $libdir/$library.so.1"
  has "$runtime_files" "$libdir/$library.so" && fail "$runtime holds $library.so"
  grep -qE "^\s+$library\.so\.1 " <<<"$cache" || fail "the loader's cache has no $library.so.1"
  has "$development_files" "$libdir/$library.so" || fail "${names[1]} has no $library.so"
done
for file in /usr/include/seriesfilters.h "$libdir/pkgconfig/seriesfilters_ext.pc" \
  "$libdir/cmake/seriesfilters/seriesfiltersConfig.cmake"; do
  has "$development_files" "$file" || fail "${names[1]} has no $file"
done

# The C snippets that are not for Windows, each saved under the name the line compiles and
# built with it, in a folder of their own, without any search path set.
name=$(echo "$compile_line" | grep -oE '^cc [a-z_]+\.c' | cut -d' ' -f2)
checked=0
for document in README.md docs/c.md; do
  rm -f "$work"/snippet*.c
  awk -v dir="$work" '
    /^```c$/ { n++; file = dir "/snippet" n ".c"; inside = 1; next }
    /^```$/ { inside = 0; next }
    inside { print > file }' "$document"
  for snippet in "$work"/snippet*.c; do
    grep -q '<windows.h>' "$snippet" && continue
    mkdir -p "$work/c" && cp "$snippet" "$work/c/$name"
    if ! (cd "$work/c" && env -u LD_LIBRARY_PATH -u PKG_CONFIG_PATH -u C_INCLUDE_PATH \
      -u LIBRARY_PATH bash -c "$compile_line") >"$work/output" 2>&1; then
      echo "$document, C snippet ${snippet##*snippet}: the README's line failed:"
      echo "  $compile_line"
      cat "$work/output"
      exit 1
    fi
    checked=$((checked + 1))
  done
done
echo "$checked C snippets built with '$compile_line' and run"

# A CMake project finds the package in /usr.
"$cmake" -S "$source/tests/install/consumer" -B "$work/consumer" >"$work/cmake.log" 2>&1 &&
  "$cmake" --build "$work/consumer" >>"$work/cmake.log" 2>&1 || {
  cat "$work/cmake.log"
  fail "the CMake consumer did not build against the installed package"
}
"$work/consumer/consumer"

# The tool, on the system's path, finds the libraries without a run path.
if [ ${#names[@]} -gt 2 ]; then
  [ "$(command -v seriesfilters)" = /usr/bin/seriesfilters ] || fail "no /usr/bin/seriesfilters"
  grep -qE 'R(UN)?PATH' <<<"$(readelf -d /usr/bin/seriesfilters)" && fail "the tool has a run path"
  seriesfilters data/eu_stock_markets.csv --rows 2 >/dev/null || fail "the tool failed"
fi

# The README's purge line leaves nothing of them.
echo "\$ $purge_line"
bash -c "$purge_command" >"$work/purge.log" 2>&1 || {
  cat "$work/purge.log"
  fail "the README's purge line failed"
}
for name in "${names[@]}"; do
  case $(state "$name") in "" | not-installed) ;; *) fail "$name is still $(state "$name")" ;; esac
done
[ ! -e /usr/include/seriesfilters.h ] && [ ! -e "$libdir/libseriesfilters.so.1" ] ||
  fail "files of the packages are left after the purge"
grep -q libseriesfilters <<<"$(ldconfig -p)" && fail "the loader's cache still names the libraries"
echo "Debian packages ${names[*]}: installed, used and purged"
