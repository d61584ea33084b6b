// The JavaScript snippets of the docs, as printed, each in a project of its own made by npm init -y
// with the package's tarball installed as the docs say: those of README.md's "From JavaScript"
// section, saved under the file name that their first line gives (app.js runs as CommonJS, app.mjs
// as an ES module), and those of the package's README (js/README.md) and of docs/javascript.md,
// which run as an ES module when they import and as CommonJS otherwise. Each prints what the
// comments of its console.log lines say. (docs/javascript.md's html snippet runs in Chromium, in
// script.test.mjs.) Needs SERIESFILTERS_SOURCE_DIR and SERIESFILTERS_NPM_TARBALL.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { test } from "node:test";

const root = process.env.SERIESFILTERS_SOURCE_DIR;
const tarball = process.env.SERIESFILTERS_NPM_TARBALL;
assert.ok(root && tarball, "SERIESFILTERS_SOURCE_DIR and SERIESFILTERS_NPM_TARBALL are set");
const read = (path) => readFileSync(join(root, path), "utf8");

// The documents, and the section of each that holds its JavaScript (all of it where none).
const documents = [
  { path: "README.md", section: "From JavaScript" },
  { path: "js/README.md" },
  { path: "docs/javascript.md" },
];

// The ```js snippets of a document's section, each with the line it starts on.
function snippetsOf({ path, section }) {
  const text = read(path);
  let [from, to] = [0, text.length];
  if (section) {
    from = text.search(new RegExp(`^## ${section}$`, "m"));
    assert.ok(from >= 0, `${path} has a section "${section}"`);
    const next = text.slice(from + 1).search(/^## /m);
    if (next >= 0) to = from + 1 + next;
  }
  return [...text.matchAll(/^```js\n([\s\S]*?)^```$/gm)]
    .filter((m) => m.index >= from && m.index < to)
    .map((m) => ({ source: m[1], line: text.slice(0, m.index).split("\n").length + 1 }));
}

// The file a snippet is saved as: the name its first line gives, or by its syntax.
const fileOf = (source) =>
  /^\/\/ (\S+\.m?js)\n/.exec(source)?.[1] ?? (/^import /m.test(source) ? "app.mjs" : "app.js");

test("the docs name the tarball that the build writes", () => {
  for (const path of ["README.md", "docs/javascript.md"]) {
    assert.ok(read(path).includes(`build-wasm/js/${basename(tarball)}`), path);
  }
});

test("the README has a CommonJS and an ES module snippet", () => {
  const files = snippetsOf(documents[0]).map(({ source }) => /^\/\/ (\S+)/.exec(source)?.[1]);
  assert.deepEqual(files, ["app.js", "app.mjs"]);
});

for (const document of documents) {
  const snippets = snippetsOf(document);
  test(`${document.path} has JavaScript snippets`, () => assert.ok(snippets.length > 0));
  for (const { source, line } of snippets) {
    const file = fileOf(source);
    test(`${document.path}:${line} runs as ${file} in a new npm project and prints what it says`, () => {
      const project = mkdtempSync(join(tmpdir(), "seriesfilters-snippet-"));
      try {
        const npm = (...args) => execFileSync("npm", args, { cwd: project, stdio: "pipe" });
        npm("init", "-y");
        npm("install", "--offline", "--no-audit", "--no-fund", tarball);
        writeFileSync(join(project, file), source);
        const run = spawnSync(process.execPath, [file], { cwd: project, encoding: "utf8" });
        assert.equal(run.status, 0, `node ${file} exited with ${run.status}:\n${run.stderr}`);
        assert.equal(run.stderr, "", "nothing on standard error");
        const promised = [...source.matchAll(/console\.log\(.*\/\/ (.*)$/gm)].map((m) => m[1]);
        assert.ok(promised.length > 0, "the snippet says what it prints");
        assert.deepEqual(run.stdout.trim().split("\n"), promised);
      } finally {
        rmSync(project, { recursive: true, force: true });
      }
    });
  }
}
