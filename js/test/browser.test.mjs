// The chart page (examples/web/) in headless Chromium: its settings are the catalogue's; the values
// it computed, after a parameter is changed and through a replay, are the native library's bits;
// bad input gives a clear message; and a screenshot is saved. The page is bundled with esbuild
// from the installed package.
// Needs SERIESFILTERS_NATIVE_TABLE and SERIESFILTERS_CHROMIUM; optional: SERIESFILTERS_JS_PACKAGE
// (the package to bundle, default js/), SERIESFILTERS_SCREENSHOT (where to save it).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

import { servePage } from "../tools/serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const csv = join(root, "data", "eu_stock_markets.csv");
const UNTOUCHED = "7FA5A5A5";
// The filters, as tools/catalogue/expand.py writes them from the catalogue.
const { filters: catalogue } = await import(
  pathToFileURL(join(root, "js", "src", "generated", "catalogue.mjs")).href
);

let server;
let browser;
let page;
const work = mkdtempSync(join(tmpdir(), "seriesfilters-page-"));

before(async () => {
  server = await servePage({ port: 0, packageDir: process.env.SERIESFILTERS_JS_PACKAGE });
  browser = await puppeteer.launch({
    executablePath: process.env.SERIESFILTERS_CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(() => window.seriesfiltersPage.ready);
  assert.deepEqual(problems, []);
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

const state = () => page.evaluate(() => window.seriesfiltersPage.state());

test("the page has a line and a field per parameter for every filter of the catalogue", async () => {
  const fields = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#filters input[type=number]"), (input) => [
      input.id,
      Number(input.value),
    ]),
  );
  const expected = catalogue.flatMap((entry) =>
    entry.parameterInfo.map((p) => [`${entry.name}-${p.name}`, p.typical]),
  );
  assert.deepEqual(new Map(fields), new Map(expected));
  const drawn = (await state()).filters;
  assert.deepEqual(drawn.map((f) => f.name).sort(), catalogue.map((e) => e.name).sort());
  for (const filter of drawn) assert.ok(filter.bits && filter.error === "", filter.name);
});

// The native lines ("whole", "stream", "skip" ...) for the given calls on the DAX column of a file
// (the bundled one by default), by call.
function native(calls, file = csv) {
  const text = execFileSync(process.env.SERIESFILTERS_NATIVE_TABLE, [file, "DAX", ...calls], {
    encoding: "utf8",
    maxBuffer: 1 << 28,
  });
  const lines = {};
  for (const line of text.trim().split("\n")) {
    const [head, bits] = line.split(":");
    const [kind, ...rest] = head.split(" ");
    lines[`${kind} ${rest.join(" ").replace(/ on DAX$/, "")}`] = bits.trim().split(" ");
  }
  return lines;
}

// What the page holds for an element the library left unwritten: a NaN number.
const asDrawn = (bits) => bits.map((b) => (b === UNTOUCHED ? "7FC00000" : b));

async function setField(id, value) {
  await page.click(`#${id}`, { clickCount: 3 });
  await page.type(`#${id}`, value);
  await page.keyboard.press("Tab"); // commits the field: its change event
}

test("the page draws the native bits, also after a parameter changes", async () => {
  await setField("SuperSmoother-period", "33");
  await setField("LaguerreFilter-gamma", "0.65");
  const { series, filters, message } = await state();
  assert.equal(message, "");
  assert.ok(filters.find((f) => f.name === "SuperSmoother").call.endsWith("period=33"));
  const expected = native(filters.map((f) => f.call));
  assert.deepEqual(series.bits, native([])["series DAX"]);
  for (const filter of filters) {
    assert.equal(filter.error, "", filter.name);
    assert.deepEqual(filter.bits, asDrawn(expected[`whole ${filter.call}`]), filter.call);
  }
  if (process.env.SERIESFILTERS_SCREENSHOT) {
    await page.evaluate(() => document.activeElement.blur());
    await page.screenshot({ path: process.env.SERIESFILTERS_SCREENSHOT });
  }
});

test("a replay through the streams gives the native streams' bits", async () => {
  await page.select("#speed", "100000");
  await page.click("#replay");
  await page.waitForFunction(() => !window.seriesfiltersPage.replaying(), { timeout: 60000 });
  const { replayed, filters } = await state();
  assert.equal(replayed.length, filters.length);
  const expected = native(replayed.map((r) => r.call));
  for (const { call, bits } of replayed) {
    assert.deepEqual(bits, asDrawn(expected[`stream ${call}`]), call);
  }
});

test("bad parameters and files give a message, never a wrong chart", async () => {
  await setField("HighPass-period", "2.5");
  let now = await state();
  const highPass = now.filters.find((f) => f.name === "HighPass");
  assert.equal(highPass.bits, null);
  assert.match(highPass.error, /period must be an integer/);
  assert.match(now.message, /HighPass is not drawn/);
  await setField("HighPass-period", "20");
  assert.equal((await state()).message, "");

  const cases = [
    [
      "words.csv",
      "date,close\n2024-01-02,100\n2024-01-03,abc\n",
      /row 2 of column "close" is "abc"/,
    ],
    ["short.csv", "date,close\n2024-01-02,100\n", /fewer than two rows/],
    [
      "backwards.csv",
      "date,close\n2024-01-02,99\n2024-01-03,100\n2024-01-02,101\n",
      /the dates of the first column \("date"\) run backwards: line 4 \(2024-01-02\) comes after line 3 \(2024-01-03\); sort the file by date/,
    ],
    [
      "repeated.csv",
      "date,close\n2024-01-02,99\n2024-01-02,100\n2024-01-03,101\n2024-01-03,102\n",
      /repeats 2 timestamps: 2024-01-02 \(line 3\), 2024-01-03 \(line 5\); keep one bar per time/,
    ],
    ["names.csv", "name,close\nx,1\ny,2\n", /neither dates nor numbers/],
  ];
  const before = (await state()).series.bits;
  for (const [name, text, message] of cases) {
    const file = join(work, name);
    writeFileSync(file, text);
    const input = await page.$("#file");
    await input.uploadFile(file);
    await page.waitForFunction(() => window.seriesfiltersPage.state().message !== "");
    now = await state();
    assert.match(now.message, message, name);
    assert.match(now.message, new RegExp(`^${name}: `));
    assert.deepEqual(now.series.bits, before, `${name} leaves the series drawn as it was`);
    await page.evaluate(() => (document.getElementById("file").value = ""));
  }

  // A good file replaces the series; empty cells are gaps.
  const good = join(work, "good.csv");
  writeFileSync(good, "date,open,close\n2024-01-02,1,100\n2024-01-03,2,101.5\n2024-01-04,3,99\n");
  await (await page.$("#file")).uploadFile(good);
  await page.waitForFunction(() => window.seriesfiltersPage.state().series.name === "open");
  now = await state();
  assert.equal(now.message, "");
  assert.deepEqual(now.series.bits, ["3F800000", "40000000", "40400000"]);
  const gappy = join(work, "gappy.csv");
  writeFileSync(gappy, "date,open,close\n2024-01-02,1,100\n2024-01-03,,101.5\n2024-01-04,3,99\n");
  await (await page.$("#file")).uploadFile(gappy);
  await page.waitForFunction(() => window.seriesfiltersPage.state().series.name === "open");
  now = await state();
  assert.equal(now.message, "");
  assert.deepEqual(now.series.bits, ["3F800000", "7FC00000", "40400000"]);
});

test("empty cells are gaps the filters skip, or propagate when asked: the native bits", async () => {
  // The bundled closes, with cells emptied here and there.
  const lines = readFileSync(csv, "utf8").trim().split("\n");
  const column = lines[0].split(",").indexOf("DAX");
  const emptied = lines.map((line, i) => {
    if (i === 0 || !(i % 97 === 5 || (i > 300 && i < 305))) return line;
    const cells = line.split(",");
    cells[column] = "";
    return cells.join(",");
  });
  const file = join(work, "gaps.csv");
  writeFileSync(file, `${emptied.join("\n")}\n`);
  await (await page.$("#file")).uploadFile(file);
  await page.waitForFunction(() => window.seriesfiltersPage.state().series.name !== "open");
  await page.select("#column", "DAX");
  for (const nan of ["skip", "propagate"]) {
    await page.select("#nan", nan);
    const { series, filters } = await state();
    assert.ok(series.bits.includes("7FC00000"), "the series has gaps");
    const expected = native(
      filters.map((f) => f.call),
      file,
    );
    for (const filter of filters) {
      const kind = nan === "skip" ? "skip" : "whole";
      const bits = asDrawn(expected[`${kind} ${filter.call}`]);
      assert.deepEqual(filter.bits, bits, `${filter.call}, nan: ${nan}`);
    }
  }
  await page.select("#nan", "skip");
  // A replay skips the gaps as the streams do.
  await page.select("#speed", "100000");
  await page.click("#replay");
  await page.waitForFunction(() => !window.seriesfiltersPage.replaying(), { timeout: 60000 });
  const { replayed } = await state();
  const expected = native(
    replayed.map((r) => r.call),
    file,
  );
  for (const { call, bits, nan } of replayed) {
    assert.equal(nan, "skip");
    assert.deepEqual(bits, asDrawn(expected[`skipstream ${call}`]), call);
  }
});
