// The package's TypeScript declarations, compiled strictly (declarations included) by a consumer
// under each module resolution that TypeScript offers for packages: node16 and nodenext (ES module
// and CommonJS consumers, through the exports conditions), bundler, and an ES2020 library
// without the DOM. Runs in a directory of the project that installed the package, with
// SERIESFILTERS_TSC naming TypeScript's tsc.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

const tsc = process.env.SERIESFILTERS_TSC;
assert.ok(tsc, "SERIESFILTERS_TSC names TypeScript's tsc");
const common = ["--noEmit", "--strict", "--skipLibCheck", "false"];
const cases = [
  [
    "node16",
    ["--module", "node16", "--moduleResolution", "node16", "--target", "es2022"],
    ["usage.mts", "usage.cts"],
  ],
  [
    "nodenext",
    ["--module", "nodenext", "--moduleResolution", "nodenext", "--target", "es2022"],
    ["usage.mts", "usage.cts"],
  ],
  [
    "bundler",
    ["--module", "esnext", "--moduleResolution", "bundler", "--target", "es2022"],
    ["usage.mts"],
  ],
  [
    "bundler, ES2020 without the DOM",
    [
      "--module",
      "es2022",
      "--moduleResolution",
      "bundler",
      "--target",
      "es2020",
      "--lib",
      "es2020",
    ],
    ["usage.mts"],
  ],
];

for (const [name, options, files] of cases) {
  test(`the declarations under moduleResolution ${name}`, () => {
    try {
      execFileSync(process.execPath, [tsc, ...common, ...options, ...files], { encoding: "utf8" });
    } catch (error) {
      assert.fail(`tsc ${options.join(" ")} ${files.join(" ")}:\n${error.stdout}${error.stderr}`);
    }
  });
}
