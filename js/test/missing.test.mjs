// Missing data, settling and response. With nan: "skip" (the default) every form of every filter
// gives at each non-NaN position, bit for bit, what it gives on the series with the NaN elements
// taken out, and NaN at the gaps (in out, what it held): whole series, streams (update, peek,
// updateMany) and banks (where a NaN bar and an absent symbol are one thing). Checked on random
// series with random gaps, NaN payloads and infinities, for random parameters. Then
// settlingBars and response against what the filters do.
import assert from "node:assert/strict";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import * as sf from "seriesfilters";

const QUIET_NAN = 0x7fc00000;
const UNTOUCHED = 0x7fa5a5a5;

const bitsOf = (floats) =>
  Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));
const fromBits = (words) => new Float32Array(Uint32Array.from(words).buffer);
// The bits of a number as float32: what update() and peek() give, NaN quieted.
const numberBits = (x) => bitsOf(Float32Array.of(x))[0];

// A small seeded generator (mulberry32), so that a failure can be replayed.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Parameters within the catalogue's sensible ranges (periods 2 to 60, factors below 1 or 2).
function randomParameters(filter, next) {
  return filter.parameterInfo.map((p) =>
    p.kind === "period" ? 2 + Math.floor(next() * 59) : Math.fround(next() * 0.95),
  );
}

// A price-like walk of `length` bars, with gaps at `gapRate` (NaN of assorted payloads, a leading
// run now and then), and an infinity now and then, which is data.
function randomSeries(next, length, gapRate) {
  const words = [QUIET_NAN, 0xffc00000, 0x7f800001, 0x7fc12345];
  const series = new Float32Array(length);
  const view = new Uint32Array(series.buffer);
  const lead = next() < 0.3 ? Math.floor(next() * 5) : 0;
  let level = 100;
  for (let i = 0; i < length; ++i) {
    level += next() - 0.5;
    series[i] = level;
    if (i < lead || next() < gapRate) view[i] = words[Math.floor(next() * words.length)];
    else if (next() < 0.002) series[i] = next() < 0.5 ? Infinity : -Infinity;
  }
  return series;
}

const compressed = (series) => series.filter((x) => !Number.isNaN(x));

// The cases: every filter, with typical and random parameters, on series short and longer than
// the oscillators' window of 100, with few and many gaps.
function cases() {
  const next = random(2024);
  const list = [];
  for (const filter of sf.filters) {
    const typical = filter.parameterInfo.map((p) => p.typical);
    for (const [length, gapRate] of [
      [1, 0.5],
      [30, 0.1],
      [250, 0.05],
      [250, 0.5],
    ]) {
      for (const parameters of [typical, randomParameters(filter, next)]) {
        list.push({ filter, parameters, series: randomSeries(next, length, gapRate) });
      }
    }
    // Nothing but gaps.
    list.push({ filter, parameters: typical, series: new Float32Array(7).fill(NaN) });
  }
  return list;
}

const counted = (n, noun) => `${n} ${noun}${n === 1 ? "" : "s"}`;
const what = ({ filter, parameters, series }, form) =>
  `${filter.jsName}(${parameters.join(", ")}) on ${counted(series.length, "bar")}, ` +
  `${counted(series.length - compressed(series).length, "gap")}, ${form}`;

// Expected bits at each position: those of `compact` (the filter on the compressed series) at the
// non-NaN positions in order, `gap` at the NaN ones.
function spread(series, compact, gap) {
  const words = bitsOf(compact);
  let j = 0;
  return Array.from(series, (x) => (Number.isNaN(x) ? gap : words[j++]));
}

function assertWords(actual, expected, message) {
  const i = actual.findIndex((w, k) => w !== expected[k]);
  if (i < 0 && actual.length === expected.length) return;
  assert.fail(
    `${message}: element ${i} is ${actual[i]?.toString(16)}, expected ${expected[i]?.toString(16)}`,
  );
}

test("whole series: skip is the filter on the series without its gaps, NaN at the gaps", () => {
  for (const c of cases()) {
    const { filter, parameters, series } = c;
    const fn = sf[filter.jsName];
    const compact = compressed(series);
    const fresh = fn(compact, ...parameters, { nan: "propagate" });
    assertWords(
      bitsOf(fn(series, ...parameters)),
      spread(series, fresh, QUIET_NAN),
      what(c, "new"),
    );
    // Into out: what the library leaves unwritten, the gaps included, keeps out's bits.
    const kept = fn(compact, ...parameters, fromBits(Array.from(compact, () => UNTOUCHED)), {
      nan: "propagate",
    });
    const out = fromBits(Array.from(series, () => UNTOUCHED));
    assertWords(
      bitsOf(fn(series, ...parameters, out, { nan: "skip" })),
      spread(series, kept, UNTOUCHED),
      what(c, "out"),
    );
    // An array of the same numbers, and a Float64Array.
    assertWords(
      bitsOf(fn(Array.from(series), ...parameters)),
      spread(series, fresh, QUIET_NAN),
      what(c, "array"),
    );
    assertWords(
      bitsOf(
        fn(Float64Array.from(series), ...parameters, {
          out: new Float32Array(series.length).fill(NaN),
        }),
      ),
      spread(series, fresh, QUIET_NAN),
      what(c, "Float64Array, options.out"),
    );
  }
});

test("propagate is the export's raw behaviour: a NaN enters the recursion", () => {
  const series = [100, 101, NaN, 103, 104, 105];
  for (const filter of sf.filters) {
    if (filter.unwritten === "all-when-scale-zero") continue; // the scale of a NaN series is NaN
    const typical = filter.parameterInfo.map((p) => p.typical);
    const raw = sf[filter.jsName](series, ...typical, { nan: "propagate" });
    assert.ok(raw.subarray(4).every(Number.isNaN), filter.jsName);
    assert.ok(
      !sf[filter.jsName](series, ...typical)
        .subarray(3)
        .some(Number.isNaN),
      filter.jsName,
    );
  }
});

test("streams: a NaN bar returns NaN and changes nothing; the others are the stream's on the compressed series", () => {
  for (const c of cases()) {
    const { filter, parameters, series } = c;
    const Stream = sf[filter.streamName];
    const compact = compressed(series);
    const skipping = new Stream(...parameters);
    const plain = new Stream(...parameters, { nan: "propagate" });
    assert.equal(skipping.nan, "skip");
    assert.equal(plain.nan, "propagate");
    const expected = spread(series, plain.copy().updateMany(compact), QUIET_NAN);
    const got = [];
    for (const x of series) {
      const peeked = skipping.peek(x);
      const y = skipping.update(x);
      assert.equal(numberBits(peeked), numberBits(y), what(c, "peek before update"));
      if (Number.isNaN(x)) {
        assert.ok(Number.isNaN(y), what(c, "a gap"));
      } else {
        plain.update(x);
      }
      got.push(numberBits(y));
    }
    assertWords(
      got,
      expected.map((w) => numberBits(fromBits([w])[0])),
      what(c, "update"),
    );
    assert.equal(skipping.bars, compact.length, what(c, "bars"));
    // updateMany keeps every bit, and a reset keeps the policy.
    const many = new Stream(...parameters).updateMany(series);
    assertWords(bitsOf(many), expected, what(c, "updateMany"));
    assert.equal(skipping.reset().nan, "skip");
    assertWords(bitsOf(skipping.updateMany(series)), expected, what(c, "after reset"));
    for (const s of [skipping, plain]) s.free();
  }
});

test("banks: a NaN bar is an absent symbol, with the bits of a skipping stream", () => {
  const next = random(7);
  const symbols = 13;
  const ticks = 180;
  for (const filter of sf.filters) {
    const parameters = filter.parameterInfo.map((p, i) =>
      Array.from({ length: symbols }, () => randomParameters(filter, next)[i]),
    );
    const series = Array.from({ length: symbols }, (_, s) => randomSeries(next, ticks, s / 20));
    const skipping = new sf[filter.bankName](symbols, ...parameters);
    const masked = new sf[filter.bankName](symbols, ...parameters, { nan: "propagate" });
    const streams = Array.from(
      { length: symbols },
      (_, s) => new sf[filter.streamName](...parameters.map((p) => p[s])),
    );
    for (let t = 0; t < ticks; ++t) {
      const bars = Float32Array.from(series, (x) => x[t]);
      const present = bars.map((x) => (Number.isNaN(x) ? 0 : 1));
      const expected = bitsOf(
        Float32Array.from(streams, (stream, s) => stream.updateMany(bars.subarray(s, s + 1))[0]),
      );
      const tick = `${filter.bankName}, tick ${t}`;
      assertWords(bitsOf(skipping.update(bars)), expected, `${tick}, skip`);
      assertWords(
        bitsOf(masked.update(bars, Uint8Array.from(present))),
        expected,
        `${tick}, propagate with present`,
      );
    }
    streams.forEach((stream, s) => assert.equal(skipping.bars(s), stream.bars, `symbol ${s}`));
    for (const object of [skipping, masked, ...streams]) object.free();
  }
});

test("settlingBars: the filter on a step is within the tolerance from then on", () => {
  for (const filter of sf.filters) {
    const typical = filter.parameterInfo.map((p) => p.typical);
    const bars = sf.settlingBars(filter.jsName, ...typical);
    assert.equal(sf.settlingBars(filter.name, ...typical, { tolerance: 0.01 }), bars, filter.name);
    assert.ok(Number.isInteger(bars) && bars > 0, `${filter.name}: ${bars}`);
    const looser = sf.settlingBars(filter.jsName, ...typical, { tolerance: 0.1 });
    assert.ok(looser <= bars, `${filter.name}: ${looser} bars to 10%, ${bars} to 1%`);
    if (filter.unwritten === "all-when-scale-zero" || filter.jsName === "bandPass") continue;
    if (filter.jsName === "highPass") continue; // settles to 0 rather than to the level
    // A smoother: after a step from 100 to 110 at bar 50, within 1% of the step from then on.
    const step = Float32Array.from({ length: 50 + bars + 400 }, (_, i) => (i < 50 ? 100 : 110));
    const y = sf[filter.jsName](step, ...typical);
    const settled = y[y.length - 1];
    for (let i = 50 + bars; i < y.length; ++i) {
      assert.ok(Math.abs(y[i] - settled) <= 0.01 * 10 + 1e-3, `${filter.name}, bar ${i}: ${y[i]}`);
    }
  }
  assert.equal(sf.settlingBars("oneEuroFilter", 2 ** 31 - 1, 0.5), Infinity); // still climbing
});

test("settlingBars at its limits: 0, or why there is no figure", () => {
  const cases = [
    // Within the tolerance from the first written bar.
    [() => sf.settlingBars("laguerreFilter", 0, 10, { tolerance: 0.99 }), 0],
    [() => sf.settlingBars("oneEuroFilter", 0, 0, { tolerance: 0.6 }), 0],
    // The float recursion comes to rest short of the level.
    [() => sf.settlingBars("superSmoother", 2000), /stops short of the tolerance from period 1024/],
    [
      () => sf.settlingBars("superSmoother", 400, { tolerance: 0.001 }),
      /stops short of the tolerance from period 329 /,
    ],
    [() => sf.settlingBars("bandPass", 30000, 10), /from hpPeriod 28997 /],
    // A step that hardly moves the output.
    [() => sf.settlingBars("bandPass", 2 ** 31 - 1, 2 ** 31 - 1), /hardly moves: a step moves/],
    [() => sf.settlingBars("cyberneticOscillator", 48, 100000), /hardly moves/],
  ];
  cases.forEach(([call, expected], i) => {
    if (typeof expected === "number") assert.equal(call(), expected, `case ${i}`);
    else assert.throws(call, (e) => e instanceof RangeError && expected.test(e.message), `${i}`);
  });
});

test("settling and response refuse parameters outside the catalogue's domain", async () => {
  const { filters: catalogue } = await import(
    `${pathToFileURL(process.env.SERIESFILTERS_SOURCE_DIR).href}/js/src/generated/catalogue.mjs`
  );
  for (const entry of catalogue) {
    const filter = sf.filters.find((f) => f.name === entry.name);
    entry.parameterInfo.forEach((p, k) => {
      const step = p.type === "int32" ? 1 : 1e-3;
      const values = [];
      if (p.domain[0] !== null) values.push([p.domain[0], false], [p.domain[0] - step, true]);
      if (p.domain[1] !== null) values.push([p.domain[1], false], [p.domain[1] + step, true]);
      if (p.type === "float32") {
        for (const x of [NaN, Infinity, -Infinity, 1e39, 3.5e38]) values.push([x, true]);
      } else {
        values.push([2 ** 31, true]);
      }
      for (const [value, refused] of values) {
        const parameters = filter.parameterInfo.map((q) => q.typical);
        parameters[k] = value;
        const calls = [() => sf.settlingBars(filter.jsName, ...parameters)];
        if (filter.linear) calls.push(() => sf.response(filter.jsName, ...parameters, [10]));
        for (const call of calls) {
          const what = `${filter.jsName}: ${p.name} = ${value}`;
          if (refused) {
            assert.throws(call, (e) => e instanceof RangeError && e.message.includes(p.name), what);
          } else {
            try {
              call();
            } catch (e) {
              assert.ok(!/must be/.test(e.message), `${what}: ${e.message}`);
            }
          }
        }
      }
    });
  }
});

test("response: gain and delay of the linear filters, as the filters behave on a slow sine", () => {
  for (const filter of sf.filters.filter((f) => f.linear)) {
    const typical = filter.parameterInfo.map((p) => p.typical);
    const periods = [Infinity, 5, 20, 100];
    const r = sf.response(filter.jsName, ...typical, periods);
    assert.deepEqual(Array.from(r.periods), periods);
    for (const key of ["gain", "phase", "delay"]) {
      assert.ok(r[key] instanceof Float64Array && r[key].length === 4, `${filter.name} ${key}`);
    }
    assert.deepEqual(sf.response(filter.name, ...typical, Float64Array.from(periods)), r);
    // A sine of 100 bars, past the warm-up: its amplitude is scaled by the gain.
    const n = 4000;
    const sine = Float32Array.from(
      { length: n },
      (_, i) => 100 + Math.sin((2 * Math.PI * i) / 100),
    );
    const y = sf[filter.jsName](sine, ...typical);
    const late = y.subarray(n - 1000);
    const amplitude = (Math.max(...late) - Math.min(...late)) / 2;
    assert.ok(Math.abs(amplitude - r.gain[3]) < 0.01, `${filter.name}: ${amplitude} ${r.gain[3]}`);
    // On a ramp, a filter that passes the trend lags it by the delay at the trend.
    if (Math.abs(r.gain[0] - 1) > 1e-9) continue;
    const ramp = Float32Array.from({ length: n }, (_, i) => 100 + 0.01 * i);
    const smooth = sf[filter.jsName](ramp, ...typical);
    const measured = (ramp[n - 1] - smooth[n - 1]) / 0.01;
    assert.ok(Math.abs(measured - r.delay[0]) < 0.05, `${filter.name}: ${measured} ${r.delay[0]}`);
  }
  const lag = sf.response("superSmoother", 20, [Infinity]).delay[0];
  assert.ok(lag > 1 && lag < 10, `superSmoother(20) lags ${lag} bars at the trend`);
  assert.deepEqual(sf.response("highPass", 20, []).gain, new Float64Array(0));
});

const doubleBits = (doubles) => Array.from(new BigUint64Array(Float64Array.from(doubles).buffer));

test("response at 2 bars: the limit of the longer cycles; below 2 bars refused", () => {
  for (const filter of sf.filters.filter((f) => f.linear)) {
    const typical = filter.parameterInfo.map((p) => p.typical);
    const { delay, phase } = sf.response(filter.jsName, ...typical, [2, 2.0000001, 2.001]);
    assert.ok(Math.abs(delay[0] - delay[1]) < 1e-9, `${filter.name}: ${delay}`);
    assert.ok(Math.abs(delay[0] - delay[2]) < 1e-3, `${filter.name}: ${delay}`);
    assert.ok(Math.abs(phase[0] - phase[1]) < 1e-6, `${filter.name}: ${phase}`);
    for (const period of [1.9999999999999998, 1, 0.5, 0, -3, NaN, -Infinity]) {
      assert.throws(
        () => sf.response(filter.jsName, ...typical, [20, period]),
        (e) =>
          e instanceof RangeError &&
          /periods\[1\] must be a cycle of 2 bars or more/.test(e.message),
        `${filter.name} at ${period}`,
      );
    }
  }
  // gamma 1: UltimateSmoother over 16, its delay bit for bit.
  const periods = [2, 3, 20, 100, Infinity];
  const laguerre = sf.response("laguerreFilter", 1, 20, periods);
  const smoother = sf.response("ultimateSmoother", 20, periods);
  assert.deepEqual(doubleBits(laguerre.delay), doubleBits(smoother.delay));
  assert.deepEqual(doubleBits(laguerre.gain), doubleBits(smoother.gain.map((g) => g / 16)));
});
