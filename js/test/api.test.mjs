// The package's own behaviour: argument checks before the module is called, the kinds of series
// it takes, and what a stream keeps (its bars, saved bytes).
import assert from "node:assert/strict";
import { test } from "node:test";

import * as sf from "seriesfilters";

const prices = [100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110];

const bits = (floats) =>
  Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));

test("wrong arguments raise TypeError or RangeError naming what is wrong", () => {
  const cases = [
    [() => sf.superSmoother("100 101", 10), TypeError, /superSmoother: series must be/],
    [() => sf.superSmoother(new Int32Array(3), 10), TypeError, /not a Int32Array/],
    [() => sf.superSmoother([100, "101"], 10), TypeError, /series\[1\] must be a number/],
    [() => sf.superSmoother(prices), TypeError, /expected period, got 0/],
    [() => sf.superSmoother(prices, "10"), TypeError, /period must be a number, not a string/],
    [() => sf.superSmoother(prices, 10.5), RangeError, /period must be an integer/],
    [() => sf.highPass(prices, NaN), RangeError, /period must be an integer/],
    [() => sf.bandPass(prices, 48, 2 ** 31), RangeError, /lpPeriod must be an integer of 32 bits/],
    [() => sf.laguerreFilter(prices, null, 10), TypeError, /gamma must be a number, not null/],
    [() => sf.oneEuroFilter(prices, 10, 0n), TypeError, /beta must be a number, not a bigint/],
    [
      () => sf.ultimateSmoother(prices, 10, new Float64Array(12)),
      TypeError,
      /out must be a Float32/,
    ],
    [() => sf.ultimateSmoother(prices, 10, new Float32Array(11)), RangeError, /out has 11/],
    [() => new sf.LaguerreOscillatorStream(0.8, 2.5), RangeError, /period must be an integer/],
    [() => new sf.SuperSmootherStream(10).update("101"), TypeError, /x must be a number/],
    [() => new sf.SuperSmootherStream(10).updateMany({}), TypeError, /series must be/],
    [() => new sf.SuperSmootherStream(10).restore(new Uint8Array(255)), TypeError, /256 bytes/],
    [() => new sf.SuperSmootherStream(10).restore(new Uint8Array(256)), RangeError, /not a state/],
  ];
  for (const [call, type, message] of cases) assert.throws(call, { name: type.name, message });
});

test("arrays, Float32Array and Float64Array of the same floats give the same bits", () => {
  const floats = Float32Array.from(prices, (x) => x + 0.1);
  for (const { jsName, kinds } of sf.filters) {
    const parameters = kinds.map((kind) => (kind === "period" ? 10 : 0.5));
    const expected = bits(sf[jsName](floats, ...parameters));
    assert.deepEqual(bits(sf[jsName](Array.from(floats), ...parameters)), expected, jsName);
    assert.deepEqual(bits(sf[jsName](Float64Array.from(floats), ...parameters)), expected, jsName);
    assert.equal(sf[jsName]([], ...parameters).length, 0);
  }
});

test("a long series grows the module's memory and keeps the bits", () => {
  const long = Float32Array.from({ length: 1 << 20 }, (_, i) => 100 + Math.sin(i / 30) * 10);
  const smoothed = sf.superSmoother(long, 20);
  const stream = new sf.SuperSmootherStream(20);
  assert.deepEqual(bits(stream.updateMany(long)), bits(smoothed));
  assert.deepEqual(
    bits(sf.superSmoother(long.subarray(0, 12), 20)),
    bits(smoothed.subarray(0, 12)),
  );
});

test("a stream counts its bars, and its saved bytes restore it", () => {
  const stream = new sf.OneEuroFilterStream(10, 0.5);
  assert.deepEqual(stream.parameters, { minPeriod: 10, beta: 0.5 });
  assert.ok(Number.isNaN(stream.update(prices[0]))); // bar 0 is left unwritten
  stream.updateMany(prices.slice(1, 6));
  assert.equal(stream.bars, 6);
  const saved = stream.save();
  const next = stream.update(prices[6]);
  const restored = new sf.OneEuroFilterStream(10, 0.5).restore(saved);
  assert.equal(restored.bars, 6);
  assert.equal(restored.peek(prices[6]), next);
  assert.equal(restored.update(prices[6]), next);
  assert.equal(stream.copy().bars, 7);
});
