#!/usr/bin/env bash
# The folder the target packages writes: for each package a file whose name matches its glob,
# nothing else but SHA256SUMS, and the sums there right (as sha256sum -c reads them).
# Usage: gathered_test.sh <packages directory> <name glob>...
set -euo pipefail
directory=$1
shift
cd "$directory"
shopt -s nullglob
declare -A made=()
for glob in "$@"; do
  # shellcheck disable=SC2206  # the glob is meant to expand
  matches=($glob)
  if [ ${#matches[@]} -eq 0 ]; then
    echo "$directory has no package named $glob"
    exit 1
  fi
  for match in "${matches[@]}"; do made[$match]=1; done
done
for file in *; do
  if [ "$file" != SHA256SUMS ] && [ -z "${made[$file]:-}" ]; then
    echo "$directory holds $file, which no package's target made"
    exit 1
  fi
done
listed=$(sed 's/^[0-9a-f]\{64\}  //' SHA256SUMS)
present=$(printf '%s\n' * | grep -vx SHA256SUMS)
if [ "$listed" != "$present" ]; then
  printf 'SHA256SUMS lists\n%s\nbut the folder holds\n%s\n' "$listed" "$present"
  exit 1
fi
sha256sum --strict --quiet -c SHA256SUMS
echo "${#made[@]} packages in $directory, each named in SHA256SUMS with its right sum"
