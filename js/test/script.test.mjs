// The package in a page without a bundler and in an old bundler target, in headless Chromium:
// the script-tag example of docs/javascript.md, as printed, shows what it says; and a page bundled
// by esbuild with --format=iife --target=es2020 gives the bits the package gives in Node.js.
// Needs SERIESFILTERS_CHROMIUM, SERIESFILTERS_JS_PACKAGE (the installed package, in a project's
// node_modules) and SERIESFILTERS_SOURCE_DIR.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { join, normalize, resolve } from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import * as esbuild from "esbuild";
import puppeteer from "puppeteer-core";

const packageDir = process.env.SERIESFILTERS_JS_PACKAGE;
assert.ok(packageDir, "SERIESFILTERS_JS_PACKAGE names the installed package");
const project = resolve(packageDir, "..", ".."); // the project it is installed in
const work = mkdtempSync(join(project, "browser-"));
const sf = await import(pathToFileURL(join(packageDir, "dist", "index.mjs")).href);

let server;
let browser;

// Serves the project's files, as a page next to its node_modules would be served.
before(async () => {
  server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://localhost").pathname));
    try {
      const body = await readFile(join(project, path));
      const type = path.endsWith(".html") ? "text/html" : "text/javascript";
      response.writeHead(200, { "Content-Type": `${type}; charset=utf-8` });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  browser = await puppeteer.launch({
    executablePath: process.env.SERIESFILTERS_CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

// Opens /<path> of the project; fails on any error of the page.
async function open(path) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("requestfailed", (request) => problems.push(`${request.url()} failed`));
  await page.goto(`http://127.0.0.1:${server.address().port}/${path}`);
  return { page, problems };
}

test("the script-tag example of docs/javascript.md shows what it says", async () => {
  const docs = readFileSync(
    join(process.env.SERIESFILTERS_SOURCE_DIR, "docs", "javascript.md"),
    "utf8",
  );
  const snippets = [...docs.matchAll(/^```html\n([\s\S]*?)^```$/gm)].map((m) => m[1]);
  assert.equal(snippets.length, 1, "one html example");
  const promised = /the page shows: (.*)$/m.exec(snippets[0]);
  assert.ok(promised, "the example says what the page shows");
  // The example names the script by its place in the project: a page beside node_modules.
  writeFileSync(join(project, "script-example.html"), snippets[0]);
  try {
    const { page, problems } = await open("script-example.html");
    await page.waitForFunction(() => document.getElementById("out")?.textContent);
    const shown = await page.$eval("#out", (out) => out.textContent);
    assert.deepEqual(problems, []);
    assert.equal(shown, promised[1].trim());
  } finally {
    rmSync(join(project, "script-example.html"), { force: true });
  }
});

// What the bundle computes, and the test too, with the package it is given: every filter at its
// typical parameters over a series, whole and through a stream, as hexadecimal bits.
const compute = `
export function compute(sf) {
  const series = Float32Array.from({ length: 500 }, (_, i) => 100 + Math.sin(i / 9) * 4 + (i % 5) / 3);
  const hex = (floats) =>
    Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length), (w) => w.toString(16)).join(" ");
  return sf.filters.map((filter) => {
    const parameters = filter.parameterInfo.map((p) => p.typical);
    const stream = new sf[filter.streamName](...parameters);
    const streamed = stream.updateMany(series);
    stream.free();
    return { name: filter.name, whole: hex(sf[filter.jsName](series, ...parameters)), streamed: hex(streamed) };
  });
}
`;

test("an esbuild bundle with --format=iife --target=es2020 runs in Chromium with the bits of Node.js", async () => {
  writeFileSync(join(work, "compute.mjs"), compute);
  writeFileSync(
    join(work, "entry.mjs"),
    `import * as sf from "seriesfilters";\nimport { compute } from "./compute.mjs";\n` +
      "window.results = sf.ready().then(() => compute(sf));\n",
  );
  const result = await esbuild.build({
    entryPoints: [join(work, "entry.mjs")],
    bundle: true,
    format: "iife",
    target: "es2020",
    outfile: join(work, "bundle.js"),
    logLevel: "silent",
  });
  assert.deepEqual(result.warnings, []);
  const bundle = readFileSync(join(work, "bundle.js"), "utf8");
  // Nothing of the package needed rewriting for ES2020 (which would slow its streams).
  assert.doesNotMatch(bundle, /__(private|publicField|async|await)/);
  writeFileSync(join(work, "bundle.html"), '<!doctype html><script src="bundle.js"></script>\n');
  const { page, problems } = await open(`${work.slice(project.length + 1)}/bundle.html`);
  const inBrowser = await page.evaluate(() => window.results);
  assert.deepEqual(problems, []);
  const { compute: inNode } = await import(pathToFileURL(join(work, "compute.mjs")).href);
  const expected = inNode(sf);
  assert.equal(inBrowser.length, sf.filters.length);
  inBrowser.forEach((got, i) => assert.deepEqual(got, expected[i], got.name));
});
