// What the benchmarks share: their options, and the built package they run.
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const js = resolve(dirname(fileURLToPath(import.meta.url)), "..");

// The command line's arguments; option(name, fallback) takes "name value" out of them.
export const args = process.argv.slice(2);
export function option(name, fallback) {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [, value] = args.splice(at, 2);
  return value;
}

// The package directory the first argument left after the options names, or the build's.
export function packageDirectory() {
  const candidates = args[0]
    ? [resolve(args[0])]
    : [
        join(js, "..", "build-wasm", "js", "package"),
        join(js, "..", "build", "wasm", "js", "package"),
      ];
  const found = candidates.find((dir) => existsSync(join(dir, "dist", "index.mjs")));
  if (!found) {
    console.error(`no built package in ${candidates.join(" or ")}: build it first (see README.md)`);
    process.exit(1);
  }
  return found;
}

export const loadPackage = (dir) =>
  import(pathToFileURL(join(resolve(dir), "dist", "index.mjs")).href);
