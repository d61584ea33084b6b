// The package as installed: a function, a stream class and declarations for every entry of the
// catalogue; the ES module, CommonJS and script-tag builds alike; the version, licence and
// README; and loading where the engine will not compile the module at once, or at all.
// Needs SERIESFILTERS_SOURCE_DIR and SERIESFILTERS_NPM_TARBALL.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { runInNewContext } from "node:vm";

import * as sf from "seriesfilters";

const root = process.env.SERIESFILTERS_SOURCE_DIR;
assert.ok(root, "SERIESFILTERS_SOURCE_DIR names the project's root");
// The filters with their names here, as tools/catalogue/expand.py writes them from the catalogue.
const catalogue = (
  await import(pathToFileURL(join(root, "js", "src", "generated", "catalogue.mjs")).href)
).filters;
const packageDir = join(process.cwd(), "node_modules", "seriesfilters");
const read = (path) => readFileSync(join(packageDir, path), "utf8");
const require = createRequire(import.meta.url);

const bits = (floats) =>
  Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));

test("every export of the catalogue has its function, stream and bank classes and declarations", () => {
  const declarations = { mts: read("dist/index.d.mts"), cts: read("dist/index.d.cts") };
  // In the listing order, by name.
  assert.deepEqual(
    sf.filters.map((f) => f.name),
    catalogue.map((f) => f.name).sort(),
  );
  assert.deepEqual(sf.filters, catalogue);
  for (const entry of catalogue) {
    const { jsName, streamName, bankName, parameters: names } = entry;
    assert.equal(typeof sf[jsName], "function", jsName);
    assert.equal(sf[jsName].name, jsName);
    assert.equal(Object.getPrototypeOf(sf[streamName]), sf.Stream, streamName);
    assert.equal(sf[streamName].name, streamName);
    assert.equal(Object.getPrototypeOf(sf[bankName]), sf.Bank, bankName);
    assert.equal(sf[bankName].name, bankName);
    const signature = names.map((name) => `${name}: number`).join(", ");
    for (const [kind, text] of Object.entries(declarations)) {
      const what = `${jsName} in index.d.${kind}`;
      const fn =
        `export function ${jsName}(series: Series, ${signature}, out?: Float32Array, ` +
        "options?: SeriesOptions): Float32Array;";
      const at = text.indexOf(fn);
      assert.ok(at > 0, `${what}: no declaration`);
      const doc = text.slice(text.lastIndexOf("/**", at), at);
      assert.ok(doc.includes(entry.summary), `${what}: no summary`);
      for (const p of entry.parameterInfo)
        assert.ok(doc.includes(`@param ${p.name} ${p.summary}`), what);
      assert.ok(
        text.includes(`export class ${streamName} extends Stream {`),
        `${streamName} in .d.${kind}`,
      );
      assert.ok(
        text.includes(`  constructor(${signature}, options?: StreamOptions);`),
        `${streamName} in .d.${kind}`,
      );
      const perSymbol = names.map((name) => `${name}: PerSymbol`);
      for (const line of [
        `export class ${bankName} extends Bank {`,
        `  constructor(symbols: number, ${perSymbol.join(", ")}, options?: StreamOptions);`,
        `  constructor(symbols: number, parameters: { ${perSymbol.join("; ")} } & StreamOptions);`,
        `  getStream(symbol: number): ${streamName};`,
        `export function settlingBars(name: "${jsName}" | "${entry.name}", ${signature}, ` +
          "options?: SettlingOptions): number;",
      ]) {
        assert.ok(text.includes(line), `${line} in .d.${kind}`);
      }
      const response =
        `export function response(name: "${jsName}" | "${entry.name}", ${signature}, ` +
        "periods: Series): FrequencyResponse;";
      assert.equal(text.includes(response), entry.linear, `response of ${jsName} in .d.${kind}`);
    }
  }
});

test("the CommonJS and script-tag builds have the ES module's names and bits", () => {
  const cjs = require("seriesfilters");
  const context = {};
  runInNewContext(read("dist/seriesfilters.iife.js"), context);
  const iife = context.seriesfilters;
  const names = Object.keys(sf)
    .filter((name) => name !== "default")
    .sort();
  assert.equal(sf.default.superSmoother, sf.superSmoother);
  assert.deepEqual(Object.keys(cjs).sort(), names);
  assert.deepEqual(Object.keys(iife).sort(), names);
  const series = Float32Array.from({ length: 300 }, (_, i) => 100 + Math.sin(i / 7) * 5 + (i % 3));
  for (const filter of sf.filters) {
    const parameters = filter.parameterInfo.map((p) => p.typical);
    const expected = bits(sf[filter.jsName](series, ...parameters));
    assert.deepEqual(
      bits(cjs[filter.jsName](series, ...parameters)),
      expected,
      `${filter.jsName}, CommonJS`,
    );
    const inContext = iife[filter.jsName](series, ...parameters); // a typed array of this realm
    assert.deepEqual(bits(new Float32Array(inContext)), expected, `${filter.jsName}, script tag`);
    const stream = new cjs[filter.streamName](...parameters);
    assert.deepEqual(
      bits(stream.updateMany(series)),
      bits(new sf[filter.streamName](...parameters).updateMany(series)),
    );
  }
});

test("the package carries the library's version, the MIT licence and a README of every export", () => {
  const header = readFileSync(join(root, "include", "seriesfilters.h"), "utf8");
  const [, version] = /#define SERIESFILTERS_VERSION_STRING "([^"]+)"/.exec(header);
  const manifest = JSON.parse(read("package.json"));
  assert.equal(sf.version, version);
  assert.equal(manifest.version, version);
  assert.equal(manifest.license, "MIT");
  assert.equal(read("LICENSE"), readFileSync(join(root, "LICENSE"), "utf8"));
  for (const key of ["devDependencies", "scripts", "private"]) assert.ok(!(key in manifest), key);
  // The project has no public address: the manifest names none.
  for (const key of ["homepage", "repository", "bugs"]) assert.ok(!(key in manifest), key);
  const readme = read("README.md");
  for (const filter of sf.filters) {
    assert.ok(
      readme.includes(
        `\`${filter.jsName}(series, ${filter.parameters.join(", ")}, out?, options?)\``,
      ),
      filter.jsName,
    );
    assert.ok(
      readme.includes(`\`new ${filter.streamName}(${filter.parameters.join(", ")}, options?)\``),
      filter.streamName,
    );
    assert.ok(
      readme.includes(
        `\`new ${filter.bankName}(symbols, ${filter.parameters.join(", ")}, options?)\``,
      ),
      filter.bankName,
    );
  }
  const tarball = process.env.SERIESFILTERS_NPM_TARBALL;
  assert.ok(tarball, "SERIESFILTERS_NPM_TARBALL names the package's tarball");
  const files = execFileSync("tar", ["tzf", tarball], { encoding: "utf8" })
    .trim()
    .split("\n")
    .sort();
  assert.deepEqual(files, [
    "package/LICENSE",
    "package/README.md",
    "package/dist/index.cjs",
    "package/dist/index.d.cts",
    "package/dist/index.d.mts",
    "package/dist/index.mjs",
    "package/dist/seriesfilters.iife.js",
    "package/package.json",
  ]);
});

// Runs an ES module in a Node.js process of its own, from this project, after `prelude`; returns
// what it printed.
function runModule(prelude, body) {
  const script = `${prelude}\nconst sf = await import("seriesfilters");\n${body}`;
  return execFileSync(process.execPath, ["--input-type=module", "-e", script], {
    encoding: "utf8",
  });
}

test("where the engine will not compile the module at once, ready() says when it can be called", () => {
  // As a browser does on its main thread past a size limit.
  const refuse = `WebAssembly.Module = function () {
    throw new RangeError("WebAssembly.Module is disallowed on the main thread");
  };`;
  const output = runModule(
    refuse,
    `const problems = [];
    for (const call of [() => sf.superSmoother([1, 2, 3], 10), () => new sf.SuperSmootherStream(10)]) {
      try { call(); } catch (error) { problems.push(error.message); }
    }
    const api = await sf.ready();
    console.log(JSON.stringify({
      problems,
      same: api.superSmoother === sf.superSmoother && api.version === sf.version,
      bits: Array.from(new Uint32Array(sf.superSmoother([100, 101, 103, 102], 10).buffer)),
      streamed: new sf.SuperSmootherStream(10).updateMany([100, 101, 103, 102]).join(" "),
    }));`,
  );
  const result = JSON.parse(output);
  assert.deepEqual(result.problems, [
    "superSmoother: the WebAssembly module is still loading; await ready() first",
    "SuperSmootherStream: the WebAssembly module is still loading; await ready() first",
  ]);
  assert.ok(result.same);
  assert.deepEqual(result.bits, bits(sf.superSmoother([100, 101, 103, 102], 10)));
  assert.equal(result.streamed, sf.superSmoother([100, 101, 103, 102], 10).join(" "));
});

test("where the module cannot be loaded at all, ready() and every call say why", () => {
  const forbid = `WebAssembly.Module = function () { throw new Error("refused by policy"); };
    WebAssembly.instantiate = () => Promise.reject(new Error("refused by policy"));`;
  // No unhandled rejection for a program that never calls ready(): it runs to its end.
  assert.equal(runModule(forbid, `console.log("loaded");`).trim(), "loaded");
  const output = runModule(
    forbid,
    `await new Promise((resolve) => setTimeout(resolve, 10));
    let call = "";
    try { sf.highPass([1, 2], 10); } catch (error) { call = error.message; }
    const ready = await sf.ready().then(() => "resolved", (error) => error.message);
    console.log(JSON.stringify({ call, ready }));`,
  );
  assert.deepEqual(JSON.parse(output), {
    call: "highPass: the WebAssembly module could not be loaded: refused by policy",
    ready: "refused by policy",
  });
});
