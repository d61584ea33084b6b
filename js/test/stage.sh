#!/usr/bin/env bash
# Packs the npm package with the module built in <dist>, installs the tarball offline into a fresh
# project in <stage>/consumer with the tests beside it, and installs the page's tools in js/
# (npm ci, from the lock file, when it changed).
# Usage: stage.sh <dist directory> <stage directory>
set -euo pipefail
js=$(cd "$(dirname "$0")/.." && pwd)
dist=$1
stage=$2

rm -rf "$stage"
mkdir -p "$stage/package/dist" "$stage/consumer"
cp -r "$js/package.json" "$js/src" "$stage/package/"
cp "$dist/module.js" "$stage/package/dist/"
tarball=$(cd "$stage/package" && npm pack --silent)
echo "packed $tarball: $(tar tzf "$stage/package/$tarball" | tr '\n' ' ')"

cd "$stage/consumer"
echo '{"name": "consumer", "private": true, "type": "module"}' >package.json
npm install --offline --no-audit --no-fund "$stage/package/$tarball"
cp "$js"/test/*.test.mjs "$js"/test/types.ts .

# The page's tools (esbuild, lightweight-charts, puppeteer-core), pinned by package-lock.json.
stamp=$js/node_modules/.seriesfilters-lock
if ! cmp -s "$js/package-lock.json" "$stamp"; then
  (cd "$js" && npm ci --no-audit --no-fund)
  cp "$js/package-lock.json" "$stamp"
fi
