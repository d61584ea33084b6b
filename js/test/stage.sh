#!/usr/bin/env bash
# Installs the npm package's tarball offline into a fresh project, <stage>/consumer (made by
# npm init -y, as a user's would be), with the Node.js tests beside it; and installs the tests'
# tools in js/ (npm ci, from the lock file, when it changed).
# Usage: stage.sh <tarball> <stage directory>
set -euo pipefail
js=$(cd "$(dirname "$0")/.." && pwd)
tarball=$1
stage=$2

rm -rf "$stage"
mkdir -p "$stage/consumer"
echo "$(basename "$tarball"): $(tar tzf "$tarball" | sort | tr '\n' ' ')"
cd "$stage/consumer"
npm init -y >/dev/null
npm install --offline --no-audit --no-fund "$tarball"
cp "$js"/test/bits.test.mjs "$js"/test/api.test.mjs "$js"/test/package.test.mjs \
  "$js"/test/missing.test.mjs "$js"/test/banks.test.mjs "$js"/test/saved.test.mjs \
  "$js"/test/statuses.test.mjs "$js"/test/saved_forms.mjs .
cp -r "$js"/test/types .

# The tests' tools (esbuild, lightweight-charts, puppeteer-core, typescript), pinned by
# package-lock.json.
stamp=$js/node_modules/.seriesfilters-lock
if ! cmp -s "$js/package-lock.json" "$stamp"; then
  (cd "$js" && npm ci --no-audit --no-fund)
  cp "$js/package-lock.json" "$stamp"
fi
