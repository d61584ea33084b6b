// The package's own behaviour: argument checks before the module is called, the kinds of series
// it takes, the longest series, and the streams' and banks' states in the module's memory (bars,
// saved bytes from Node.js Buffers and views, free, reset, collection).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import * as sf from "seriesfilters";

const prices = [100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110];

const bits = (floats) =>
  Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));

// The filters and the linear ones, as tools/catalogue/expand.py writes them from the catalogue.
const catalogue = await import(
  pathToFileURL(
    join(process.env.SERIESFILTERS_SOURCE_DIR, "js", "src", "generated", "catalogue.mjs"),
  ).href
);

// The size of a saved stream, as the headers give it.
const { SAVED_STREAM_BYTES } = await import(
  pathToFileURL(
    join(process.env.SERIESFILTERS_SOURCE_DIR, "js", "src", "generated", "constants.mjs"),
  ).href
);

// Typical parameters of a filter, from the catalogue.
const typical = (filter) => filter.parameterInfo.map((p) => p.typical);

test("wrong arguments raise TypeError or RangeError naming what is wrong", () => {
  const freed = new sf.SuperSmootherStream(10);
  freed.free();
  const bank = new sf.SuperSmootherBank(3, 10);
  const freedBank = new sf.SuperSmootherBank(3, 10);
  freedBank.free();
  const cases = [
    [() => sf.superSmoother("100 101", 10), TypeError, /^superSmoother: series must be/],
    [() => sf.superSmoother(new Int32Array(3), 10), TypeError, /not an Int32Array/],
    [
      () => sf.superSmoother([100, "101"], 10),
      TypeError,
      /series\[1\] must be a number, not a string/,
    ],
    [
      () => sf.superSmoother([100, , 102], 10),
      TypeError,
      /series\[1\] must be a number, not undefined/,
    ],
    [() => sf.superSmoother(prices), TypeError, /expected period, got 0/],
    [() => sf.superSmoother(prices, "10"), TypeError, /period must be a number, not a string/],
    [() => sf.superSmoother(prices, true), TypeError, /period must be a number, not a boolean/],
    [() => sf.superSmoother(prices, 10.5), RangeError, /period must be an integer/],
    [() => sf.highPass(prices, NaN), RangeError, /period must be an integer/],
    [() => sf.bandPass(prices, 48, 2 ** 31), RangeError, /lpPeriod must be an integer of 32 bits/],
    [() => sf.bandPass(prices, -(2 ** 31) - 1, 10), RangeError, /hpPeriod must be an integer/],
    [() => sf.laguerreFilter(prices, null, 10), TypeError, /gamma must be a number, not null/],
    [() => sf.oneEuroFilter(prices, 10, 0n), TypeError, /beta must be a number, not a bigint/],
    [
      () => sf.ultimateSmoother(prices, 10, new Float64Array(12)),
      TypeError,
      /out must be a Float32/,
    ],
    [() => sf.ultimateSmoother(prices, 10, new Float32Array(11)), RangeError, /out has 11/],
    [
      () => new sf.LaguerreOscillatorStream(0.8, 2.5),
      RangeError,
      /^LaguerreOscillatorStream: period/,
    ],
    [() => new sf.SuperSmootherStream(), TypeError, /expected period, got 0/],
    [() => new sf.Stream(), TypeError, /make one of those/],
    [() => sf.SuperSmootherStream(10), TypeError, /to call with new/],
    [() => new sf.SuperSmootherStream(10).update("101"), TypeError, /x must be a number/],
    [
      () => new sf.SuperSmootherStream(10).peek(true),
      TypeError,
      /x must be a number, not a boolean/,
    ],
    [() => new sf.SuperSmootherStream(10).updateMany({}), TypeError, /series must be/],
    [() => new sf.SuperSmootherStream(10).updateMany(prices, []), TypeError, /out must be/],
    [
      () => new sf.SuperSmootherStream(10).restore(new Uint8Array(255)),
      RangeError,
      new RegExp(
        `^SuperSmootherStream: the state cannot be restored: a saved stream is ${SAVED_STREAM_BYTES} bytes$`,
      ),
    ],
    [() => new sf.SuperSmootherStream(10).restore([0, 1]), TypeError, /not an array/],
    [
      () => new sf.SuperSmootherStream(10).restore(new Uint8Array(SAVED_STREAM_BYTES)),
      RangeError,
      /cannot be restored: the saved stream is damaged or was edited/,
    ],
    // Options and the NaN policy.
    [
      () => sf.superSmoother(prices, 10, { nan: "drop" }),
      RangeError,
      /^superSmoother: nan must be "skip" or "propagate", not "drop"$/,
    ],
    [
      () => sf.superSmoother(prices, 10, { nan: 1 }),
      TypeError,
      /nan must be "skip" or "propagate", not a number/,
    ],
    [
      () => sf.superSmoother(prices, 10, { skip: true }),
      TypeError,
      /unknown option skip; the options are nan, out/,
    ],
    [
      () => sf.superSmoother(prices, 10, new Float32Array(12), "skip"),
      TypeError,
      /the options must be an object/,
    ],
    [
      () => sf.superSmoother(prices, 10, new Float32Array(12), { out: new Float32Array(12) }),
      TypeError,
      /out is given twice/,
    ],
    [
      () => sf.superSmoother(prices, 10, { out: new Float32Array(3) }),
      RangeError,
      /out has 3 elements/,
    ],
    [
      () => new sf.HighPassStream(10, { nan: "Skip" }),
      RangeError,
      /^HighPassStream: nan must be "skip" or "propagate", not "Skip"$/,
    ],
    [
      () => new sf.HighPassStream(10, "skip"),
      TypeError,
      /^HighPassStream: the options must be an object/,
    ],
    // Banks.
    [
      () => new sf.SuperSmootherBank(),
      TypeError,
      /^SuperSmootherBank: symbols must be a number, not undefined/,
    ],
    [() => new sf.SuperSmootherBank(0, 10), RangeError, /symbols must be an integer from 1/],
    [() => new sf.SuperSmootherBank(2.5, 10), RangeError, /symbols must be an integer from 1/],
    [
      () => new sf.SuperSmootherBank(2 ** 31 - 1, 10),
      RangeError,
      /^SuperSmootherBank: a bank of 2147483647 symbols needs more than the 4 GiB/,
    ],
    [() => new sf.SuperSmootherBank(3), TypeError, /expected symbols, period, got 1 of them/],
    [
      () => new sf.SuperSmootherBank(3, [10, 20]),
      RangeError,
      /period has 2 values, one per symbol is 3/,
    ],
    [
      () => new sf.SuperSmootherBank(3, [10, 20, 2.5]),
      RangeError,
      /period\[2\] must be an integer of 32 bits, not 2.5/,
    ],
    [
      () => new sf.SuperSmootherBank(3, [10, "20", 30]),
      TypeError,
      /period\[1\] must be a number, not a string/,
    ],
    [
      () => new sf.SuperSmootherBank(3, "10"),
      TypeError,
      /period must be a number or an array of one per symbol, not a string/,
    ],
    [
      () => new sf.BandPassBank(3, { hpPeriod: 48 }),
      TypeError,
      /^BandPassBank: lpPeriod is missing$/,
    ],
    [
      () => new sf.BandPassBank(3, { hpPeriod: 48, lpPeriod: 10, period: 3 }),
      TypeError,
      /unknown parameter period; the parameters are hpPeriod, lpPeriod, and the option nan/,
    ],
    [
      () => new sf.BandPassBank(3, { hpPeriod: 48, lpPeriod: 10, nan: "none" }),
      RangeError,
      /nan must be "skip" or "propagate"/,
    ],
    [
      () => new sf.SuperSmootherBank(3, 10, { nan: "none" }),
      RangeError,
      /^SuperSmootherBank: nan must be/,
    ],
    [() => new sf.Bank(), TypeError, /make one of those/],
    [() => sf.SuperSmootherBank(3, 10), TypeError, /to call with new/],
    [
      () => bank.update([1, 2]),
      RangeError,
      /^SuperSmootherBank: bars has 2 elements, the bank 3 symbols$/,
    ],
    [() => bank.update(new Float32Array(4)), RangeError, /bars has 4 elements, the bank 3 symbols/],
    [
      () => bank.update("1 2 3"),
      TypeError,
      /bars must be a Float32Array, a Float64Array or an array of numbers/,
    ],
    [() => bank.update([1, null, 3]), TypeError, /bars\[1\] must be a number, not null/],
    [
      () => bank.update([1, 2, 3], new Uint8Array(2)),
      RangeError,
      /present has 2 elements, the bank 3 symbols/,
    ],
    [
      () => bank.update([1, 2, 3], [true, "yes", false]),
      TypeError,
      /present\[1\] must be a boolean or a number, not a string/,
    ],
    [
      () => bank.update([1, 2, 3], new Int32Array(3)),
      TypeError,
      /present must be a Uint8Array or an array of booleans, not an Int32Array/,
    ],
    [
      () => bank.update([1, 2, 3], null, new Float64Array(3)),
      TypeError,
      /out must be a Float32Array/,
    ],
    [
      () => bank.peek([1, 2, 3], null, new Float32Array(2)),
      RangeError,
      /out has 2 elements, the bank 3 symbols/,
    ],
    [
      () => bank.reset(3),
      RangeError,
      /^SuperSmootherBank: symbol must be an integer from 0 to 2, not 3$/,
    ],
    [() => bank.bars(-1), RangeError, /symbol must be an integer from 0 to 2, not -1/],
    [() => bank.getStream(1.5), RangeError, /symbol must be an integer/],
    [() => bank.parametersOf("0"), TypeError, /symbol must be a number, not a string/],
    [
      () => bank.setStream(0, new sf.HighPassStream(10)),
      TypeError,
      /stream must be a SuperSmootherStream, not a HighPassStream/,
    ],
    [() => bank.setStream(0, {}), TypeError, /stream must be a SuperSmootherStream, not an Object/],
    [() => bank.setStream(0, freed), Error, /^SuperSmootherStream: the stream was freed$/],
    [() => bank.restore("state"), TypeError, /state must be the bytes that save\(\) gave/],
    [
      () => bank.restore(new Uint8Array(10)),
      RangeError,
      /^SuperSmootherBank: the state cannot be restored: .* \(a saved SuperSmootherBank of 3 symbols is \d+ bytes, not 10\)$/,
    ],
    [() => freedBank.update([1, 2, 3]), Error, /^SuperSmootherBank: the bank was freed$/],
    [() => freedBank.bars(0), Error, /the bank was freed/],
    [() => freedBank.save(), Error, /the bank was freed/],
    [() => freedBank.getStream(0), Error, /the bank was freed/],
    [() => freedBank.nan, Error, /the bank was freed/],
    // Settling and response.
    [
      () => sf.settlingBars("kalman", 10),
      RangeError,
      new RegExp(
        `^settlingBars: name must be a filter's \\(${catalogue.filters
          .map((f) => `"${f.jsName}"`)
          .join(", ")}, or as in C\\), not "kalman"$`,
      ),
    ],
    [
      () => sf.settlingBars(sf.superSmoother, 10),
      TypeError,
      /name must be a filter's .*, not a function/,
    ],
    [
      () => sf.settlingBars("superSmoother"),
      TypeError,
      /^settlingBars\(superSmoother\): expected period, got 0/,
    ],
    [() => sf.settlingBars("superSmoother", 10.5), RangeError, /period must be an integer/],
    [
      () => sf.settlingBars("superSmoother", 10, { tolerance: 0 }),
      RangeError,
      /^settlingBars\(superSmoother\): tolerance must lie in \(0, 1\), as 0.01 does for 1%, not 0$/,
    ],
    [
      () => sf.settlingBars("superSmoother", 10, { tolerance: 1 }),
      RangeError,
      /tolerance must lie in \(0, 1\)/,
    ],
    [() => sf.settlingBars("superSmoother", 10, { tolerance: NaN }), RangeError, /not NaN/],
    [
      () => sf.settlingBars("superSmoother", 10, { tolerance: Infinity }),
      RangeError,
      /not Infinity/,
    ],
    [
      () => sf.settlingBars("superSmoother", 10, { tolerance: "1%" }),
      TypeError,
      /tolerance must be a number, not a string/,
    ],
    [
      () => sf.settlingBars("superSmoother", 10, { tol: 0.1 }),
      TypeError,
      /unknown option tol; the options are tolerance/,
    ],
    [
      () => sf.settlingBars("superSmoother", 10, 0.05),
      TypeError,
      /the options must be an object \(tolerance\), not a number/,
    ],
    [
      () => sf.response("CyberneticOscillator", 48, 10, [10]),
      RangeError,
      new RegExp(
        "^response\\(cyberneticOscillator\\): the filter is not linear.*the linear ones are " +
          `${catalogue.linear.join(", ")}$`,
      ),
    ],
    [() => sf.response("oneEuroFilter", 10, 0.5, [10]), RangeError, /not linear/],
    [
      () => sf.response("superSmoother", 10),
      TypeError,
      /^response\(superSmoother\): periods must be a Float32Array, a Float64Array or an array of numbers, not undefined/,
    ],
    [
      () => sf.response("superSmoother", 10, [10, "20"]),
      TypeError,
      /periods\[1\] must be a number/,
    ],
    [
      () => sf.response("superSmoother", 10, [10, 0]),
      RangeError,
      /periods\[1\] must be a cycle of 2 bars or more \(Infinity: the trend\), not 0/,
    ],
    [
      () => sf.response("superSmoother", 10, [NaN]),
      RangeError,
      /periods\[0\] must be a cycle .*, not NaN/,
    ],
    [() => sf.response("superSmoother", 10, [-Infinity]), RangeError, /not -Infinity/],
    [() => freed.update(100), Error, /^SuperSmootherStream: the stream was freed$/],
    [() => freed.peek(100), Error, /was freed/],
    [() => freed.updateMany(prices), Error, /was freed/],
    [() => freed.updateMany([]), Error, /was freed/],
    [() => freed.bars, Error, /was freed/],
    [() => freed.save(), Error, /was freed/],
    [() => freed.restore(new sf.SuperSmootherStream(10).save()), Error, /was freed/],
    [() => freed.copy(), Error, /was freed/],
    [() => freed.reset(), Error, /was freed/],
  ];
  cases.forEach(([call, type, message], i) =>
    assert.throws(call, (error) => {
      assert.equal(error.constructor, type, `case ${i}: ${error}`);
      assert.match(error.message, message, `case ${i}`);
      return true;
    }),
  );
});

// The float32 next to `x` upwards or downwards.
function nextFloat(x, up) {
  const word = new Float32Array([x]);
  const bits = new Uint32Array(word.buffer);
  if (x === 0) {
    bits[0] = 1;
    return up ? word[0] : -word[0];
  }
  bits[0] += x > 0 === up ? 1 : -1;
  return word[0];
}

// Each value a parameter is tried with and whether it is refused, from its domain in the
// catalogue: each bound, the float32 just past it, a double past it that rounds onto it (taken:
// a factor is checked as the float32 the library receives), and values no parameter takes.
function domainCases(info) {
  const [low, high] = info.domain;
  const outside = (x) => (low !== null && x < low) || (high !== null && x > high);
  const cases = [NaN, Infinity, -Infinity, 1e39, -1e39, 3.5e38].map((x) => [x, true]);
  const bounds = [
    [low, false],
    [high, true],
  ].filter(([bound]) => bound !== null);
  if (info.kind === "period") {
    for (const [bound, up] of bounds)
      cases.push([bound, false], [up ? bound + 1 : bound - 1, true]);
    cases.push([1.5, true], [2 ** 31, true], [-(2 ** 31) - 1, true]);
    cases.push([2 ** 31 - 1, outside(2 ** 31 - 1)], [-(2 ** 31), outside(-(2 ** 31))]);
  } else {
    for (const [bound, up] of bounds) {
      const past = nextFloat(bound, up);
      cases.push([bound, false], [past, true], [bound + (past - bound) / 4, false]);
    }
    for (const x of [3.4e38, -3.4e38, 2 ** 31, 1.5, -0.5]) cases.push([x, outside(x)]);
  }
  return cases;
}

test("every parameter outside its domain is refused by functions, streams and banks, naming it", () => {
  const series = [100, 101, 103, 102, 105];
  let refused = 0;
  for (const filter of sf.filters) {
    filter.parameterInfo.forEach((info, i) => {
      const withValue = (value) => typical(filter).map((t, k) => (k === i ? value : t));
      for (const [value, refuse] of domainCases(info)) {
        const values = withValue(value);
        const byName = Object.fromEntries(filter.parameters.map((name, k) => [name, values[k]]));
        const Bank = sf[filter.bankName];
        const forms = {
          function: [filter.jsName, info.name, () => sf[filter.jsName](series, ...values)],
          stream: [
            filter.streamName,
            info.name,
            () => new sf[filter.streamName](...values).update(1),
          ],
          bank: [filter.bankName, info.name, () => new Bank(2, ...values).free()],
          "bank, one per symbol": [
            filter.bankName,
            `${info.name}[1]`,
            () => new Bank(2, ...withValue([info.typical, value])).free(),
          ],
          "bank, by name": [filter.bankName, info.name, () => new Bank(2, byName).free()],
        };
        for (const [form, [caller, argument, call]] of Object.entries(forms)) {
          const what = `${form}: ${caller} with ${info.name} = ${value}`;
          if (!refuse) {
            assert.doesNotThrow(call, what);
            continue;
          }
          assert.throws(
            call,
            (error) => {
              assert.equal(error.constructor, RangeError, `${what}: ${error}`);
              assert.ok(error.message.startsWith(`${caller}: ${argument} must be `), error.message);
              return true;
            },
            what,
          );
          ++refused;
        }
      }
    });
  }
  assert.ok(refused > 0);
  assert.throws(() => sf.superSmoother(series, -5), {
    message: "superSmoother: period must be at least 1, got -5",
  });
  assert.throws(() => sf.laguerreFilter(series, 1.5, 10), {
    message: "laguerreFilter: gamma must be from 0 to 1, got 1.5",
  });
  assert.throws(() => new sf.OneEuroFilterBank(2, [10, -1], 0.5), {
    message: "OneEuroFilterBank: minPeriod[1] must be at least 0, got -1",
  });
});

test("counts of one are singular in messages", () => {
  const one = new sf.SuperSmootherBank(1, 10);
  const two = new sf.SuperSmootherBank(2, 10);
  const cases = [
    [
      () => sf.superSmoother([1, 2], 10, new Float32Array(1)),
      /: out has 1 element, the series 2 elements$/,
    ],
    [
      () => sf.superSmoother([1], 10, new Float32Array(2)),
      /: out has 2 elements, the series 1 element$/,
    ],
    [
      () => new sf.SuperSmootherStream(10).updateMany([1], new Float32Array(3)),
      /the series 1 element$/,
    ],
    [() => one.update([1, 2]), /: bars has 2 elements, the bank 1 symbol$/],
    [() => two.update([1]), /: bars has 1 element, the bank 2 symbols$/],
    [() => two.update([1, 2], [true]), /: present has 1 element, the bank 2 symbols$/],
    [() => one.update([1], null, new Float32Array(2)), /: out has 2 elements, the bank 1 symbol$/],
    [() => new sf.SuperSmootherBank(2, [10]), /: period has 1 value, one per symbol is 2$/],
    [
      () => one.restore(new Uint8Array(1)),
      /a saved SuperSmootherBank of 1 symbol is \d+ bytes, not 1\)$/,
    ],
  ];
  cases.forEach(([call, message], i) => assert.throws(call, { message }, `case ${i}`));
});

test("arrays, Float32Array and Float64Array of the same floats give the same bits", () => {
  const floats = Float32Array.from(prices, (x) => x + 0.1);
  for (const filter of sf.filters) {
    const call = sf[filter.jsName];
    const expected = bits(call(floats, ...typical(filter)));
    assert.deepEqual(bits(call(Array.from(floats), ...typical(filter))), expected, filter.jsName);
    assert.deepEqual(
      bits(call(Float64Array.from(floats), ...typical(filter))),
      expected,
      filter.jsName,
    );
    assert.equal(call([], ...typical(filter)).length, 0);
  }
});

test("doubles are rounded to the nearest float, gaps and both nan policies included", () => {
  // Between two floats, beyond the float range, below the smallest subnormal, and gaps.
  const doubles = Float64Array.from(prices, (x, i) =>
    i % 7 === 3 ? 1e39 * (i % 2 ? 1 : -1) : i % 7 === 5 ? 7e-46 : i % 9 === 4 ? NaN : x + 1e-9,
  );
  const rounded = Float32Array.from(doubles);
  for (const filter of sf.filters) {
    const call = sf[filter.jsName];
    for (const nan of ["skip", "propagate"]) {
      const expected = bits(call(rounded, ...typical(filter), { nan }));
      const what = `${filter.jsName}, nan ${nan}`;
      assert.deepEqual(bits(call(doubles, ...typical(filter), { nan })), expected, what);
      assert.deepEqual(
        bits(call(Array.from(doubles), ...typical(filter), { nan })),
        expected,
        what,
      );
    }
  }
});

test("a long history, in one call and through a stream in chunks, keeps the bits", () => {
  const n = (1 << 21) + 3; // more than two of the chunks in which updateMany feeds the module
  const long = Float32Array.from({ length: n }, (_, i) => 100 + Math.sin(i / 30) * 10);
  for (const filter of sf.filters) {
    const whole = sf[filter.jsName](long, ...typical(filter));
    const stream = new sf[filter.streamName](...typical(filter));
    const streamed = stream.updateMany(Array.from(long.subarray(0, 5)));
    const rest = stream.updateMany(long.subarray(5));
    // Past the oscillators' first 99 bars, a stream's value is the whole series' element.
    assert.deepEqual(bits(rest.subarray(100)), bits(whole.subarray(105)), filter.name);
    assert.equal(stream.bars, n);
    assert.equal(streamed.length + rest.length, n);
    stream.free();
  }
  // Elements with no value keep what out held, in every chunk: an oscillator of zeros has none.
  const zeros = new Float32Array(n);
  const out = new Float32Array(n).fill(-1);
  const oscillators = sf.filters.filter((f) => f.unwritten === "all-when-scale-zero");
  assert.ok(oscillators.length > 0);
  for (const filter of oscillators) {
    new sf[filter.streamName](...typical(filter)).updateMany(zeros, out);
    assert.ok(
      out.every((y) => y === -1),
      filter.name,
    );
  }
});

test("a series longer than maxLength, or one the memory cannot take, is refused with a RangeError", () => {
  assert.equal(sf.maxLength, 2 ** 28);
  const tooLong = new Float32Array(sf.maxLength + 1); // never touched: no memory is committed
  assert.throws(() => sf.superSmoother(tooLong, 10), {
    name: "RangeError",
    message:
      /^superSmoother: the series has 268435457 elements; a whole-series call takes at most 268435456/,
  });
  const grow = WebAssembly.Memory.prototype.grow;
  WebAssembly.Memory.prototype.grow = () => {
    throw new RangeError("WebAssembly.Memory.grow(): Maximum memory size exceeded");
  };
  try {
    assert.throws(() => sf.laguerreFilter(new Float32Array(sf.maxLength), 0.8, 20), {
      name: "RangeError",
      message:
        /^laguerreFilter: a series of 268435456 elements needs \d+ bytes more of WebAssembly memory \(it has \d+\), which the engine refuses: WebAssembly.Memory.grow/,
    });
  } finally {
    WebAssembly.Memory.prototype.grow = grow;
  }
  assert.deepEqual(bits(sf.superSmoother(prices, 10)), bits(sf.superSmoother(prices, 10)));
});

test("a stream counts its bars, and its saved bytes restore it", () => {
  const stream = new sf.OneEuroFilterStream(10, 0.5);
  assert.deepEqual(stream.parameters, { minPeriod: 10, beta: 0.5 });
  assert.equal(stream.name, "OneEuroFilterStream");
  assert.ok(stream instanceof sf.Stream);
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
  assert.equal(stream.reset().bars, 0);
  assert.ok(Number.isNaN(stream.update(prices[0])));
  assert.equal(
    stream.update(prices[1]),
    new sf.OneEuroFilterStream(10, 0.5).updateMany(prices.slice(0, 2))[1],
  );
});

test("instanceof tells each stream's class, and a subclass of one works as it", () => {
  const smoother = new sf.SuperSmootherStream(10);
  const other = new sf.HighPassStream(10);
  assert.ok(smoother instanceof sf.SuperSmootherStream && smoother instanceof sf.Stream);
  assert.ok(!(other instanceof sf.SuperSmootherStream) && other instanceof sf.HighPassStream);
  assert.ok(!({} instanceof sf.SuperSmootherStream));
  class Labelled extends sf.SuperSmootherStream {
    constructor(label, period) {
      super(period);
      this.label = label;
    }
    describe() {
      return `${this.label}: ${this.bars} bars`;
    }
  }
  const labelled = new Labelled("DAX", 10);
  labelled.updateMany(prices);
  assert.ok(labelled instanceof Labelled && labelled instanceof sf.SuperSmootherStream);
  assert.equal(labelled.describe(), "DAX: 12 bars");
  smoother.updateMany(prices);
  assert.equal(labelled.peek(112), smoother.peek(112));
  assert.equal(String(labelled), "[object SuperSmootherStream]");
});

test("saved states restore from Node.js Buffers and views at any offset, and save only their own bytes", () => {
  const work = mkdtempSync(join(tmpdir(), "seriesfilters-state-"));
  try {
    const smoother = new sf.SuperSmootherStream(10);
    const oscillator = new sf.CyberneticOscillatorStream(48, 10);
    smoother.updateMany(prices);
    oscillator.updateMany(prices);
    const expected = smoother.peek(112);
    const savedSmoother = smoother.save();
    assert.equal(savedSmoother.buffer.byteLength, SAVED_STREAM_BYTES);
    assert.equal(savedSmoother.byteOffset, 0);
    writeFileSync(join(work, "oscillator.state"), oscillator.save());
    writeFileSync(join(work, "smoother.state"), savedSmoother);

    // Small Buffers are views into Node's shared pool: other data lies before and after them.
    const fromOscillatorFile = readFileSync(join(work, "oscillator.state"));
    const fromFile = readFileSync(join(work, "smoother.state"));
    const fromCopy = Buffer.from(savedSmoother);
    const inBigger = new Uint8Array(1024);
    inBigger.set(savedSmoother, 301);
    const sources = {
      "fs.readFileSync": fromFile,
      "Buffer.from": fromCopy,
      "a Uint8Array at offset 301": inBigger.subarray(301, 609),
      "a DataView": new DataView(inBigger.buffer, 301, SAVED_STREAM_BYTES),
      "an ArrayBuffer": savedSmoother.buffer,
    };
    assert.ok(
      fromFile.buffer.byteLength > SAVED_STREAM_BYTES &&
        fromCopy.buffer.byteLength > SAVED_STREAM_BYTES,
      "pooled",
    );
    for (const [what, bytes] of Object.entries(sources)) {
      const neighbours = Buffer.from(new Uint8Array(bytes.buffer)); // all of the buffer it is in
      const restored = new sf.SuperSmootherStream(10).restore(bytes);
      assert.equal(restored.bars, prices.length, what);
      assert.equal(restored.update(112), expected, what);
      const twin = smoother.copy();
      twin.update(112);
      assert.deepEqual(restored.save(), twin.save(), what);
      assert.deepEqual(
        new Uint8Array(bytes.buffer),
        new Uint8Array(neighbours),
        `${what}: untouched`,
      );
    }
    assert.equal(
      new sf.CyberneticOscillatorStream(48, 10).restore(fromOscillatorFile).peek(112),
      oscillator.peek(112),
    );
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test("free() gives a state back at once; its stream can no longer reach the memory", () => {
  const before = sf.memoryUsage().streams;
  const kept = new sf.UltimateSmootherStream(20);
  const dropped = new sf.UltimateSmootherStream(20);
  kept.updateMany(prices);
  dropped.updateMany(prices);
  const expected = kept.copy().update(115);
  assert.equal(sf.memoryUsage().streams, before + 3);
  dropped.free();
  dropped.free(); // a second free does nothing
  assert.equal(sf.memoryUsage().streams, before + 2);
  // The next stream takes the freed state; the freed object cannot touch it.
  const next = new sf.SuperSmootherStream(10);
  assert.throws(() => dropped.update(1), /freed/);
  assert.deepEqual(bits(next.updateMany(prices)), bits(sf.superSmoother(prices, 10)));
  assert.equal(kept.update(115), expected);
  if (typeof Symbol.dispose === "symbol") {
    next[Symbol.dispose]();
    assert.throws(() => next.bars, /freed/);
  }
});

test("many streams at once, each in a state of its own", () => {
  const count = 3000; // more than one page of states
  const streams = Array.from({ length: count }, (_, i) => new sf.SuperSmootherStream(2 + (i % 40)));
  const values = streams.map(() => new Float32Array(prices.length));
  prices.forEach((x, k) => streams.forEach((s, i) => (values[i][k] = s.update(x + i))));
  streams.forEach((s, i) => {
    const own = prices.map((x) => x + i);
    assert.deepEqual(bits(values[i]), bits(sf.superSmoother(own, 2 + (i % 40))), `stream ${i}`);
    s.free();
  });
});

test("update and peek taken from a stream before the memory grows give its values after", () => {
  const stream = new sf.HighPassStream(10);
  const twin = new sf.HighPassStream(10);
  const { update, peek } = stream; // as a host might keep them
  const before = sf.memoryUsage().bytes;
  sf.highPass(new Float32Array(Math.ceil(before / 8) + 1), 10); // more than the memory has
  assert.ok(sf.memoryUsage().bytes > before, "the memory grew");
  for (const x of [...prices, NaN, 112]) {
    assert.ok(Object.is(peek.call(stream, x), twin.peek(x)), `peek(${x})`);
    assert.ok(Object.is(update.call(stream, x), twin.update(x)), `update(${x})`);
  }
});

test("streams that are dropped give their states back when they are collected", () => {
  // In a process of its own, with the collector at hand: 40 rounds of 10,000 streams would take
  // 100 MB if no state came back.
  const script = `
    import * as sf from "seriesfilters";
    const start = sf.memoryUsage();
    for (let round = 0; round < 40; ++round) {
      for (let i = 0; i < 10000; ++i) new sf.SuperSmootherStream(10).update(100);
      globalThis.gc();
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    globalThis.gc();
    await new Promise((resolve) => setTimeout(resolve, 10));
    const end = sf.memoryUsage();
    console.log(JSON.stringify({ grown: end.bytes - start.bytes, streams: end.streams }));
  `;
  const output = execFileSync(
    process.execPath,
    ["--expose-gc", "--input-type=module", "-e", script],
    { encoding: "utf8" },
  );
  const { grown, streams } = JSON.parse(output);
  assert.ok(grown <= 16 << 20, `the memory grew by ${grown} bytes`);
  assert.ok(streams < 40000, `${streams} streams still counted`);
});
