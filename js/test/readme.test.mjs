// The JavaScript snippets of the README's "From JavaScript" section, as printed: each in a project
// of its own made by npm init -y, with the package's tarball installed as the README says, saved
// under the file name its first line gives (app.js runs as CommonJS, app.mjs as an ES module) and
// run by node, printing what its comments say. Needs SERIESFILTERS_SOURCE_DIR and
// SERIESFILTERS_NPM_TARBALL.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { test } from "node:test";

const root = process.env.SERIESFILTERS_SOURCE_DIR;
const tarball = process.env.SERIESFILTERS_NPM_TARBALL;
assert.ok(root && tarball, "SERIESFILTERS_SOURCE_DIR and SERIESFILTERS_NPM_TARBALL are set");
const readme = readFileSync(join(root, "README.md"), "utf8");
const section = readme.split(/^## From JavaScript$/m)[1].split(/^## /m)[0];
const snippets = [...section.matchAll(/^```js\n([\s\S]*?)^```$/gm)].map((m) => m[1]);

test("the README names the tarball that the build writes", () => {
  assert.ok(section.includes(`build-wasm/js/${basename(tarball)}`), basename(tarball));
});

test("the README has a CommonJS and an ES module snippet", () => {
  const files = snippets.map((source) => /^\/\/ (\S+)/.exec(source)?.[1]);
  assert.deepEqual(files, ["app.js", "app.mjs"]);
});

snippets.forEach((source, i) => {
  const file = /^\/\/ (\S+)/.exec(source)?.[1] ?? `snippet-${i + 1}`;
  test(`README snippet ${i + 1} (${file}) runs in a new npm project and prints what it says`, () => {
    const project = mkdtempSync(join(tmpdir(), "seriesfilters-readme-"));
    try {
      const run = (command, ...args) =>
        execFileSync(command, args, { cwd: project, encoding: "utf8", stdio: "pipe" });
      run("npm", "init", "-y");
      run("npm", "install", "--offline", "--no-audit", "--no-fund", tarball);
      writeFileSync(join(project, file), source);
      const output = run(process.execPath, file);
      const promised = [...source.matchAll(/console\.log\(.*\/\/ (.*)$/gm)].map((m) => m[1]);
      assert.ok(promised.length > 0, "the snippet says what it prints");
      assert.deepEqual(output.trim().split("\n"), promised);
    } finally {
      rmSync(project, { recursive: true, force: true });
    }
  });
});
