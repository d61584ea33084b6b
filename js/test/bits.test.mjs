// The WebAssembly module against the native library, bit for bit: every worked example, and every
// line of the table that the native build writes now (js/test/native_table.cpp), whole series and
// streams (one at a time and all alive at once), with NaN elements propagated and skipped, NaN
// payloads and unwritten elements included.
// Needs SERIESFILTERS_NATIVE_TABLE (the native table program) and SERIESFILTERS_WORKED_EXAMPLES.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import * as sf from "seriesfilters";

const UNTOUCHED = 0x7fa5a5a5; // what the native table shows for an element left unwritten
const QUIET = 0x00400000;

const byName = Object.fromEntries(sf.filters.map((f) => [f.name, f]));

function bitsOf(floats) {
  return Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));
}

function fromBits(words) {
  return new Float32Array(Uint32Array.from(words).buffer);
}

function untouched(length) {
  return fromBits(new Array(length).fill(UNTOUCHED));
}

const hex = (words) => words.map((w) => w.toString(16).padStart(8, "0")).join(" ");

// A JavaScript number cannot hold a signalling NaN: the bits a number-valued result can have.
function asNumberBits(word) {
  if (word === UNTOUCHED) return 0x7fc00000;
  const nan = (word & 0x7f800000) === 0x7f800000 && (word & 0x007fffff) !== 0;
  return nan ? (word | QUIET) >>> 0 : word;
}

function assertBits(actual, expected, what) {
  const got = bitsOf(actual);
  if (got.length === expected.length && got.every((w, i) => w === expected[i])) return;
  const i = got.findIndex((w, k) => w !== expected[k]);
  assert.fail(
    `${what}: element ${i} is ${hex(got.slice(i, i + 1))}, natively ` +
      `${hex(expected.slice(i, i + 1))} (${got.length} and ${expected.length} elements)`,
  );
}

// Whether every parameter lies in its domain (and a factor is finite): the calls that the
// package takes; it refuses the table's others, whose parameters the C exports take as they are.
const inDomain = (filter, parameters) =>
  filter.parameterInfo.every(({ domain: [low, high] }, i) => {
    const value = parameters[i];
    return (
      Number.isFinite(value) && (low === null || value >= low) && (high === null || value <= high)
    );
  });

// "Name p=v..." as the native table writes it: periods in decimal, factors as float bits.
function parseCall(text) {
  const [name, ...assignments] = text.split(" ");
  const filter = byName[name];
  const values = Object.fromEntries(assignments.map((a) => a.split("=")));
  const parameters = filter.parameters.map((p, i) =>
    filter.kinds[i] === "period" ? Number(values[p]) : fromBits([parseInt(values[p], 16)])[0],
  );
  return { filter, parameters, taken: inDomain(filter, parameters) };
}

function nativeTable() {
  const program = process.env.SERIESFILTERS_NATIVE_TABLE;
  assert.ok(program, "SERIESFILTERS_NATIVE_TABLE names the native table program");
  const text = execFileSync(program, { maxBuffer: 1 << 30, encoding: "utf8" });
  const series = new Map();
  const calls = [];
  for (const line of text.split("\n")) {
    const match = /^(\w+) (.*?) ?(?:on (.*))?:((?: [0-9A-F]{8})*)$/.exec(line);
    if (!match) continue;
    const words = match[4].trim()
      ? match[4]
          .trim()
          .split(" ")
          .map((w) => parseInt(w, 16))
      : [];
    if (match[1] === "series") series.set(match[2], fromBits(words));
    else calls.push({ kind: match[1], call: match[2], on: match[3], expected: words });
  }
  return { series, calls };
}

const table = nativeTable();
const PROPAGATE = { nan: "propagate" };

test("the native table covers every filter, as whole series and as streams", () => {
  for (const kind of ["whole", "stream", "peek", "skip", "skipstream"]) {
    const named = new Set(
      table.calls.filter((c) => c.kind === kind).map((c) => c.call.split(" ")[0]),
    );
    assert.deepEqual([...named].sort(), Object.keys(byName).sort(), kind);
  }
});

test("whole series: the native bits, unwritten elements left as they were or NaN", () => {
  for (const { kind, call, on, expected } of table.calls) {
    if (kind !== "whole") continue;
    const { filter, parameters, taken } = parseCall(call);
    if (!taken) continue;
    const input = table.series.get(on);
    const what = `${call} on ${on}`;
    const fn = sf[filter.jsName];
    assertBits(fn(input, ...parameters, untouched(input.length), PROPAGATE), expected, what);
    assertBits(
      fn(input, ...parameters, { ...PROPAGATE, out: untouched(input.length) }),
      expected,
      what,
    );
    const fresh = fn(input, ...parameters, PROPAGATE);
    assertBits(
      fresh,
      expected.map((w) => (w === UNTOUCHED ? 0x7fc00000 : w)),
      `${what}, new`,
    );
    // Numbers in an array arrive as the same floats.
    if (!input.some(Number.isNaN)) {
      assertBits(fn(Array.from(input), ...parameters), bitsOf(fresh), `${what}, [], skip`);
    }
  }
});

test("whole series, NaN skipped (the default): the native bits, gaps NaN or as out held", () => {
  for (const { kind, call, on, expected } of table.calls) {
    if (kind !== "skip") continue;
    const { filter, parameters, taken } = parseCall(call);
    if (!taken) continue;
    const input = table.series.get(on);
    const what = `${call} on ${on}`;
    assertBits(sf[filter.jsName](input, ...parameters, untouched(input.length)), expected, what);
    assertBits(
      sf[filter.jsName](input, ...parameters, { nan: "skip" }),
      expected.map((w) => (w === UNTOUCHED ? 0x7fc00000 : w)),
      `${what}, new`,
    );
  }
});

test("streams: updateMany in chunks, a copy, update and peek bar by bar", () => {
  for (const { kind, call, on, expected } of table.calls) {
    if (kind !== "stream" && kind !== "peek" && kind !== "skipstream") continue;
    const { filter, parameters, taken } = parseCall(call);
    if (!taken) continue;
    const Stream = sf[filter.streamName];
    const input = table.series.get(on);
    const what = `${kind} ${call} on ${on}`;
    const options = kind === "skipstream" ? {} : PROPAGATE;
    const stream = new Stream(...parameters, options);
    const values = new Float32Array(input.length);
    if (kind !== "peek") {
      // Two chunks, the second through a copy and then through the original: a copy is
      // independent of its source.
      const half = input.length >> 1;
      const joined = untouched(input.length);
      joined.set(stream.updateMany(input.subarray(0, half), untouched(half)));
      const twin = stream.copy();
      joined.set(twin.updateMany(input.subarray(half), untouched(input.length - half)), half);
      assertBits(joined, expected, `${what}, copy`);
      joined.set(stream.updateMany(input.subarray(half), untouched(input.length - half)), half);
      assertBits(joined, expected, `${what}, original`);
      const gaps = kind === "skipstream" ? input.filter(Number.isNaN).length : 0;
      assert.equal(stream.bars, input.length - gaps);
      const single = new Stream(...parameters, options);
      input.forEach((x, k) => (values[k] = single.update(x)));
    } else {
      input.forEach((x, k) => {
        values[k] = stream.peek(Math.fround(x + 1));
        stream.update(x);
      });
    }
    assertBits(values, expected.map(asNumberBits), `${what}, bar by bar`);
  }
});

test("every stream of the table alive at once, fed in turn, saved and restored halfway", () => {
  const runs = table.calls
    .filter(
      ({ kind, call }) => (kind === "stream" || kind === "skipstream") && parseCall(call).taken,
    )
    .map((line) => {
      const { filter, parameters } = parseCall(line.call);
      const input = table.series.get(line.on);
      const options = line.kind === "stream" ? PROPAGATE : {};
      const stream = new sf[filter.streamName](...parameters, options);
      const values = new Float32Array(input.length);
      return { ...line, filter, parameters, options, input, stream, values };
    });
  const longest = Math.max(...runs.map((run) => run.input.length));
  for (let k = 0; k < longest; ++k) {
    if (k === longest >> 1) {
      for (const run of runs) {
        const saved = run.stream.save();
        run.stream.free();
        run.stream = new sf[run.filter.streamName](...run.parameters, run.options).restore(saved);
      }
    }
    for (const run of runs) {
      if (k < run.input.length) run.values[k] = run.stream.update(run.input[k]);
    }
  }
  for (const { kind, call, on, values, expected } of runs) {
    assertBits(values, expected.map(asNumberBits), `${kind} ${call} on ${on}, among all`);
  }
});

test("the table's calls with a parameter outside its domain are refused, naming it", () => {
  let refused = 0;
  for (const { kind, call, on } of table.calls) {
    const { filter, parameters, taken } = parseCall(call);
    if (kind !== "whole" || taken) continue;
    const input = table.series.get(on);
    const named = new RegExp(`^${filter.jsName}: (${filter.parameters.join("|")}) must be `);
    assert.throws(
      () => sf[filter.jsName](input, ...parameters),
      { name: "RangeError", message: named },
      call,
    );
    assert.throws(() => new sf[filter.streamName](...parameters), RangeError, call);
    ++refused;
  }
  assert.ok(refused > 0);
});

test("every worked example", () => {
  const path = process.env.SERIESFILTERS_WORKED_EXAMPLES;
  assert.ok(path, "SERIESFILTERS_WORKED_EXAMPLES names the examples file");
  const [header, ...rows] = readFileSync(path, "utf8").trim().split("\n");
  assert.equal(header, "name,export,parameters,input,expected");
  assert.ok(rows.length > 0);
  for (const row of rows) {
    const [name, exportName, parameterText, inputText, expectedText] = row.split(",");
    const filter = byName[exportName];
    const given = Object.fromEntries(parameterText.split(" ").map((a) => a.split("=")));
    const input = Float32Array.from(inputText.split(" ").map(Number));
    const output = sf[filter.jsName](
      input,
      ...filter.parameters.map((p) => Number(given[p])),
      untouched(input.length),
      PROPAGATE,
    );
    let k = 0;
    for (const item of expectedText.split(" ")) {
      if (item.startsWith("@")) {
        k = Number(item.slice(1));
        continue;
      }
      const want = item === "-" ? UNTOUCHED : bitsOf(Float32Array.of(Number(item)))[0];
      assert.equal(bitsOf(output.subarray(k, k + 1))[0], want, `${name}, element ${k}`);
      ++k;
    }
  }
});
