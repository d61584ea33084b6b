// Banks against single streams, bit for bit: every filter, symbols of different parameters and
// ages (some join late, some are reset), random presence, both NaN policies, peeks before each
// tick, and halfway a symbol taken out as a stream, another put in from one, and the whole bank
// saved and restored into a new one. Then the forms a tick takes (arrays, Float64Array, out,
// presence as booleans), parameters by name, and the banks' memory.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";

import * as sf from "seriesfilters";

const bitsOf = (floats) =>
  Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));
const numberBits = (x) => bitsOf(Float32Array.of(x))[0];
// The bits as a number would carry them: NaN quieted.
const quieted = (words) =>
  words.map((w) => numberBits(new Float32Array(Uint32Array.of(w).buffer)[0]));

function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function assertWords(actual, expected, message) {
  const i = actual.findIndex((w, k) => w !== expected[k]);
  if (i < 0 && actual.length === expected.length) return;
  assert.fail(
    `${message}: symbol ${i} is ${actual[i]?.toString(16)}, its stream ${expected[i]?.toString(16)}`,
  );
}

// One stream's value for bar x with every bit (updateMany keeps NaN payloads).
const streamValue = (stream, x) => stream.updateMany(Float32Array.of(x))[0];

const SYMBOLS = 37; // nine groups of four lanes and one of a single symbol
const TICKS = 240; // past the oscillators' window of 100

for (const nan of ["skip", "propagate"]) {
  test(`every filter's bank gives its symbols' streams' bits (nan: "${nan}")`, () => {
    const next = random(nan === "skip" ? 11 : 12);
    for (const filter of sf.filters) {
      const parameters = filter.parameterInfo.map((p) =>
        Float64Array.from({ length: SYMBOLS }, () =>
          p.kind === "period" ? 2 + Math.floor(next() * 50) : Math.fround(0.05 + next() * 0.9),
        ),
      );
      const of = (s) => parameters.map((values) => values[s]);
      const bank = new sf[filter.bankName](SYMBOLS, ...parameters, { nan });
      let streams = Array.from(
        { length: SYMBOLS },
        (_, s) => new sf[filter.streamName](...of(s), { nan }),
      );
      const joins = Array.from({ length: SYMBOLS }, () => Math.floor(next() * 60));
      const resets = Array.from({ length: SYMBOLS }, () =>
        next() < 0.2 ? 100 + Math.floor(next() * 100) : -1,
      );
      const levels = Float64Array.from({ length: SYMBOLS }, () => 50 + next() * 100);
      let restored = bank;
      for (let t = 0; t < TICKS; ++t) {
        const tick = `${filter.bankName} (nan: "${nan}"), tick ${t}`;
        const bars = new Float32Array(SYMBOLS);
        const present = new Uint8Array(SYMBOLS);
        for (let s = 0; s < SYMBOLS; ++s) {
          levels[s] += next() - 0.5;
          bars[s] = next() < 0.03 ? NaN : next() < 0.003 ? Infinity : levels[s];
          present[s] = t >= joins[s] && next() < 0.9 ? 1 : 0;
          if (t === resets[s]) {
            restored.reset(s);
            streams[s].reset();
          }
        }
        if (t === TICKS / 2) {
          // A symbol out as a stream, another in from a stream of other parameters; the bank
          // saved and restored into a new one.
          const out = restored.getStream(3);
          assert.ok(out instanceof sf[filter.streamName], tick);
          assert.equal(out.nan, nan);
          assert.deepEqual(out.parameters, restored.parametersOf(3));
          assert.equal(out.bars, streams[3].bars, tick);
          streams[3].free();
          streams[3] = out;
          const other = of(5).map((v, i) => (filter.kinds[i] === "period" ? v + 1 : v / 2));
          const replacement = new sf[filter.streamName](...other, { nan });
          replacement.updateMany(Float32Array.from({ length: 30 }, (_, i) => 100 + Math.sin(i)));
          restored.setStream(8, replacement);
          assert.deepEqual(restored.parametersOf(8), replacement.parameters);
          streams[8].free();
          streams[8] = replacement;
          const saved = restored.save();
          const { parameters: now } = restored;
          restored = new sf[filter.bankName](SYMBOLS, { ...now, nan }).restore(saved);
          assert.ok(restored instanceof sf[filter.bankName]);
          bank.free();
        }
        const peeked = restored.peek(
          bars.map((x) => x + 1),
          present,
        );
        const values = restored.update(bars, present);
        const expectedPeeks = streams.map((stream, s) =>
          present[s] ? numberBits(stream.peek(Math.fround(bars[s] + 1))) : numberBits(NaN),
        );
        const expected = streams.map((stream, s) =>
          present[s] ? numberBits(streamValue(stream, bars[s])) : numberBits(NaN),
        );
        assertWords(quieted(bitsOf(peeked)), expectedPeeks, `${tick}, peek`);
        assertWords(bitsOf(values), expected, `${tick}, update`);
      }
      streams.forEach((stream, s) => assert.equal(restored.bars(s), stream.bars, `symbol ${s}`));
      restored.free();
      for (const stream of streams) stream.free();
    }
  });
}

test("a tick takes arrays, Float64Arrays, presence as booleans, and writes into out", () => {
  const bank = new sf.LaguerreFilterBank(5, { gamma: [0.5, 0.6, 0.7, 0.8, 0.9], period: 10 });
  assert.deepEqual(bank.parametersOf(2), { gamma: 0.7, period: 10 });
  assert.equal(bank.nan, "skip");
  assert.equal(bank.symbols, 5);
  assert.equal(bank.name, "LaguerreFilterBank");
  assert.equal(String(bank), "[object LaguerreFilterBank]");
  const twins = [
    bank,
    new sf.LaguerreFilterBank(5, [0.5, 0.6, 0.7, 0.8, 0.9], [10, 10, 10, 10, 10]),
  ];
  const out = new Float32Array(5).fill(-1);
  for (let t = 0; t < 20; ++t) {
    const bars = [100 + t, 101 - t, 102, 103 + t / 3, 99];
    const present = [true, t % 2 === 0, true, t % 3 !== 0, 1];
    const a = bank.update(Float64Array.from(bars), present);
    const b = twins[1].update(bars, Uint8Array.from(present, Number), out);
    assert.equal(b, out);
    assert.deepEqual(bitsOf(a), bitsOf(b), `tick ${t}`);
    assert.ok(
      Number.isNaN(a[0]) === (t === 0),
      `tick ${t}: bar 0 of a LaguerreFilter is unwritten`,
    );
    if (t % 2 === 1) assert.ok(Number.isNaN(a[1]), `tick ${t}: symbol 1 absent`);
  }
  assert.deepEqual(
    [0, 1, 2, 3, 4].map((s) => bank.bars(s)),
    [20, 10, 20, 13, 20],
  );
  assert.equal(bank.reset(1).bars(1), 0);
  const { gamma } = bank.parameters;
  assert.ok(gamma instanceof Float64Array && gamma[4] === 0.9);
  gamma[4] = 0; // a copy
  assert.equal(bank.parameters.gamma[4], 0.9);
  for (const b of twins) b.free();
});

test("banks give their memory back when freed or collected", () => {
  const before = sf.memoryUsage();
  for (let round = 0; round < 50; ++round) {
    const bank = new sf.CyberneticOscillatorBank(10000, 48, 10);
    bank.update(new Float32Array(10000).fill(1));
    bank.free();
    bank.free(); // a second free does nothing
  }
  const after = sf.memoryUsage();
  assert.equal(after.banks, before.banks);
  assert.ok(after.bytes - before.bytes < 8 << 20, `grew by ${after.bytes - before.bytes} bytes`);
  // Regions freed in any order are taken again.
  const banks = Array.from({ length: 20 }, (_, i) => new sf.SuperSmootherBank(100 + i * 37, 10));
  const size = sf.memoryUsage().bytes;
  for (const i of [3, 1, 2, 19, 0, 7, 8, 6]) banks[i].free();
  const again = Array.from({ length: 8 }, (_, i) => new sf.SuperSmootherBank(100 + i * 37, 10));
  assert.equal(sf.memoryUsage().bytes, size);
  for (const b of [...banks, ...again]) b.free();
  // Dropped banks, in a process of their own with the collector at hand: 200 of 2.6 MB each.
  const script = `
    import * as sf from "seriesfilters";
    const start = sf.memoryUsage();
    for (let round = 0; round < 200; ++round) {
      new sf.BandPassBank(10000, 48, 10).update(new Float32Array(10000));
      if (round % 10 === 9) {
        globalThis.gc();
        await new Promise((resolve) => setTimeout(resolve, 1));
      }
    }
    globalThis.gc();
    await new Promise((resolve) => setTimeout(resolve, 10));
    const end = sf.memoryUsage();
    console.log(JSON.stringify({ grown: end.bytes - start.bytes, banks: end.banks }));
  `;
  const output = execFileSync(
    process.execPath,
    ["--expose-gc", "--input-type=module", "-e", script],
    { encoding: "utf8" },
  );
  const { grown, banks: left } = JSON.parse(output);
  assert.ok(grown <= 64 << 20, `the memory grew by ${grown} bytes`);
  assert.ok(left < 200, `${left} banks still counted`);
});
