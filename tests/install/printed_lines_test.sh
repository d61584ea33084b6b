#!/usr/bin/env bash
# The C snippets of the README and of docs/c.md, each built with the compile line that its
# document prints, exactly as printed but for the file names and the build directory, from the
# project's root, and run.
# Usage: printed_lines_test.sh <source dir> <build dir> <document>...
set -euo pipefail
source=$1 build=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
relative_build=$(realpath --relative-to="$source" "$build")
checked=0

for document in "$@"; do
  # The compile line: the first indented line that compiles against the build tree.
  line=$(grep -m 1 -E '^    cc [a-z_]+\.c .*-Iinclude' "$document" | sed 's/^    //')
  [ -n "$line" ] || { echo "no compile line in $document"; exit 1; }
  name=$(echo "$line" | grep -oE '^cc [a-z_]+\.c' | cut -d' ' -f2)
  program=${name%.c}
  # Each C snippet that is not for Windows, in turn, under the name the line compiles.
  awk -v dir="$work" '
    /^```c$/ { n++; file = dir "/snippet" n ".c"; inside = 1; next }
    /^```$/ { inside = 0; next }
    inside { print > file }' "$document"
  for snippet in "$work"/snippet*.c; do
    if grep -q '<windows.h>' "$snippet"; then rm "$snippet"; continue; fi
    cp "$snippet" "$work/$name"
    command=${line//build\//$relative_build/}
    command=${command//"-o $program"/"-o $work/$program"}
    command=${command//"./$program"/"$work/$program"}
    command=${command//" $name "/" $work/$name "}
    if ! (bash -c "$command") >"$work/output" 2>&1; then
      echo "$document, $(basename "$snippet"): the printed line failed:"
      echo "  $command"
      cat "$work/output"
      exit 1
    fi
    rm "$snippet"
    checked=$((checked + 1))
  done
done
echo "$checked snippets built with their documents' compile lines, and run"
