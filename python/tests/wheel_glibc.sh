#!/usr/bin/env bash
# The wheels run on every Linux from glibc 2.17 on: auditwheel show reports each one's platform
# tag as manylinux_2_17, and every ELF file in each (the libraries and the compiled module) needs
# no glibc symbol version above 2.17 (readelf, which reads any architecture). Prints each file's
# highest version.
# Usage: wheel_glibc.sh <the distributions' folder> <auditwheel>
set -euo pipefail
dist=$1 auditwheel=$2
baseline=2.17
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for wheel in "$dist"/seriesfilters-*.whl; do
  name=$(basename "$wheel")
  "$auditwheel" show "$wheel" >"$work/show.txt"
  tag=$(tr '\n' ' ' <"$work/show.txt" | grep -o 'platform tag: *"[^"]*"' | grep -o '"[^"]*"' | tr -d '"')
  echo "$name: auditwheel show: $tag"
  case "$tag" in
    manylinux_${baseline/./_}_x86_64 | manylinux_${baseline/./_}_aarch64) ;;
    *) echo "  not manylinux_${baseline/./_}"; status=1 ;;
  esac
  rm -rf "$work/unpacked"
  mkdir "$work/unpacked"
  (cd "$work/unpacked" && python3 -m zipfile -e "$wheel" .)
  files=$(find "$work/unpacked" -name '*.so*' -type f | sort)
  [ -n "$files" ] || { echo "  no ELF file in $name"; status=1; }
  for file in $files; do
    highest=$(readelf -V -W "$file" | { grep -o 'GLIBC_[0-9][0-9.]*' || true; } |
              sed 's/GLIBC_//' | sort -V | tail -1)
    echo "  ${file#"$work"/unpacked/}: highest GLIBC_${highest:-none}"
    if [ -n "$highest" ] && [ "$(printf '%s\n' "$highest" "$baseline" | sort -V | tail -1)" != "$baseline" ]; then
      echo "  above GLIBC_$baseline"
      status=1
    fi
  done
done
exit $status
