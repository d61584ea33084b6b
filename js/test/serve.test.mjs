// `npm start` (tools/serve.mjs) where it cannot serve the chart page: before the package is built,
// with a package directory that holds none, without esbuild, on a bad port. Each prints one line
// that says what to do, no stack trace, and exits with status 1. The script runs from a copy in a
// directory of its own, so that no build or node_modules of the project is found.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const serve = join(dirname(fileURLToPath(import.meta.url)), "..", "tools", "serve.mjs");

test("npm start where it cannot serve prints what to do, no stack trace, and fails", () => {
  const root = mkdtempSync(join(tmpdir(), "seriesfilters-serve-"));
  try {
    const script = join(root, "js", "tools", "serve.mjs");
    mkdirSync(dirname(script), { recursive: true });
    copyFileSync(serve, script);
    const built = join(root, "built");
    mkdirSync(built);
    writeFileSync(join(built, "package.json"), "{}\n");
    const cases = [
      [
        "no build",
        {},
        `serve.mjs: no built package in ${join(root, "build-wasm", "js", "package")} or ` +
          `${join(root, "build", "wasm", "js", "package")}: build it first (README.md)`,
      ],
      [
        "a directory without a package",
        { SERIESFILTERS_JS_PACKAGE: root },
        `serve.mjs: no built package in ${root}: build it first (README.md)`,
      ],
      [
        "no esbuild",
        { SERIESFILTERS_JS_PACKAGE: built },
        `serve.mjs: esbuild is not installed: run npm ci in ${join(root, "js")} first`,
      ],
      [
        "a bad port",
        { SERIESFILTERS_JS_PACKAGE: built, PORT: "http" },
        "serve.mjs: PORT must be a port number from 0 to 65535, not http",
      ],
    ];
    for (const [what, environment, message] of cases) {
      const env = { ...process.env, ...environment };
      if (!("SERIESFILTERS_JS_PACKAGE" in environment)) delete env.SERIESFILTERS_JS_PACKAGE;
      if (!("PORT" in environment)) delete env.PORT;
      delete env.NODE_PATH;
      const run = spawnSync(process.execPath, [script], { cwd: root, env, encoding: "utf8" });
      assert.equal(run.stderr, `${message}\n`, what);
      assert.equal(run.stdout, "", what);
      assert.equal(run.status, 1, what);
    }
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
});
