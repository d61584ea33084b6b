// The JavaScript snippets of the docs, as printed, each in a project of its own made by npm init -y
// with the package's tarball installed as the docs say: those of README.md's "From JavaScript"
// section, saved under the file name that their first line gives (app.js runs as CommonJS, app.mjs
// as an ES module), and those of the package's README (js/README.md) and of docs/javascript.md,
// which run as an ES module when they import and as CommonJS otherwise. Each prints what the
// comments of its console.log lines say. And the numbers that the docs quote from the build (the
// tarball's name, the sizes of states, ...) are those of the headers and of the package.
// (docs/javascript.md's html snippet runs in Chromium, in script.test.mjs.)
// Needs SERIESFILTERS_SOURCE_DIR, SERIESFILTERS_NPM_TARBALL and SERIESFILTERS_JS_PACKAGE.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const root = process.env.SERIESFILTERS_SOURCE_DIR;
const tarball = process.env.SERIESFILTERS_NPM_TARBALL;
const packageDir = process.env.SERIESFILTERS_JS_PACKAGE;
assert.ok(
  root && tarball && packageDir,
  "SERIESFILTERS_SOURCE_DIR, SERIESFILTERS_NPM_TARBALL and SERIESFILTERS_JS_PACKAGE are set",
);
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

// ---- The numbers that the docs quote from the build ----

const sf = await import(pathToFileURL(join(packageDir, "dist", "index.mjs")).href);
const streamHeader = read("include/seriesfilters_stream.h");
const define = (name) => Number(new RegExp(`^#define ${name} (\\d+)`, "m").exec(streamHeader)[1]);
const stateBytes = define("SERIESFILTERS_STREAM_BYTES");
const savedStreamBytes = define("SERIESFILTERS_SAVED_STREAM_BYTES");
// A saved bank of 3 symbols of each filter, at its typical parameters.
const savedBankBytes = Object.fromEntries(
  sf.filters.map((filter) => {
    const bank = new sf[filter.bankName](3, ...filter.parameterInfo.map((p) => p.typical));
    const bytes = bank.save().length;
    bank.free();
    return [filter.name, bytes];
  }),
);
const stream = new sf.SuperSmootherStream(20);
const streamSaved = stream.save().length;
stream.free();

test("the package saves a stream in the header's size", () => {
  assert.equal(streamSaved, savedStreamBytes);
});

// By document: [what, the words around the number (its capture; every occurrence is checked), the
// number as the build has it].
const saved = savedStreamBytes;
const banks = Object.values(savedBankBytes);
const maxPower = Math.log2(sf.maxLength);
const quoted = {
  "docs/javascript.md": [
    ["save()'s size", /the saved form: (\d+) bytes/g, saved],
    ["a saved stream's size", /\((\d+) bytes for a stream\)/g, saved],
    ["the message for a state of another length", /`a saved stream is (\d+) bytes`/g, saved],
    ["the bytes of a saved stream edited", /\((\d+) × 255 edits/g, saved],
    [
      "a saved bank's size",
      /SuperSmootherBank of 3 symbols is (\d+) bytes/g,
      savedBankBytes.SuperSmoother,
    ],
    ["the smallest saved bank", /and (\d+) × 255\s+to \d+ × 255/g, Math.min(...banks)],
    ["the largest saved bank", /and \d+ × 255\s+to (\d+) × 255/g, Math.max(...banks)],
    ["a stream's state's size", /memory, (\d+) bytes in pages/g, stateBytes],
    // A region of stream states is a WebAssembly page, 64 KiB.
    ["the states of a page", /in pages of (\d+) states/g, 65536 / stateBytes],
    [
      "maxLength",
      /`maxLength` = 2\^\d+ = ([\d,]+) elements/g,
      sf.maxLength.toLocaleString("en-US"),
    ],
    ["maxLength as a power of 2", /`maxLength` = 2\^(\d+)/g, maxPower],
    [
      "superSmoother(20)'s settling",
      /`settlingBars\("superSmoother", 20\)` is (\d+)/g,
      sf.settlingBars("superSmoother", 20),
    ],
    [
      "superSmoother(20)'s lag",
      /\.delay\[0\]` is ([\d.]+) bars/g,
      sf.response("superSmoother", 20, [Infinity]).delay[0].toFixed(2),
    ],
  ],
  "js/README.md": [["maxLength as a power of 2", /\(2\^(\d+) elements/g, maxPower]],
};

for (const [path, rows] of Object.entries(quoted)) {
  for (const [what, words, value] of rows) {
    test(`${path} quotes ${what} as the build has it`, () => {
      const found = [...read(path).matchAll(words)].map((m) => m[1]);
      assert.ok(found.length > 0, `${path} has no ${words}`);
      for (const number of found) assert.equal(number, String(value));
    });
  }
}
