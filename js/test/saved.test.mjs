// Saved states that cannot lie: every single-byte edit of a saved stream and of a saved bank, one of
// each per filter, is refused with a RangeError and leaves the target as it was; states of another
// filter, other parameters, another NaN policy, another number of symbols, another version or
// platform are refused with a message that says which; saved banks restore from a Node.js Buffer
// read back from a file.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import * as sf from "seriesfilters";
import { reworded } from "./saved_forms.mjs";

const typical = (filter) => filter.parameterInfo.map((p) => p.typical);
const history = Float32Array.from({ length: 130 }, (_, i) => 100 + 5 * Math.sin(i / 6) + (i % 4));

// Restores every single-byte edit of `saved` into `target` (made fresh by `make`), expecting a
// RangeError each time and the target untouched after all of them.
function everyEditRefused(name, saved, target) {
  const before = target.save();
  let refused = 0;
  const edited = saved.slice();
  const stackTraceLimit = Error.stackTraceLimit;
  Error.stackTraceLimit = 0; // a refusal's stack, taken 78,540 times, would be most of the time
  try {
    everyEdit(name, saved, target, edited, () => ++refused);
  } finally {
    Error.stackTraceLimit = stackTraceLimit;
  }
  assert.equal(refused, saved.length * 255, name);
  assert.deepEqual(target.save(), before, `${name}: the target is as it was`);
  target.restore(saved); // the unedited state is taken
}

function everyEdit(name, saved, target, edited, refused) {
  for (let at = 0; at < saved.length; ++at) {
    for (let value = 0; value < 256; ++value) {
      if (value === saved[at]) continue;
      edited[at] = value;
      try {
        target.restore(edited);
        assert.fail(`${name}: byte ${at} set to ${value} was restored`);
      } catch (error) {
        if (!(error instanceof RangeError)) throw error;
        if (!/the state cannot be restored: /.test(error.message)) throw error;
        refused();
      }
    }
    edited[at] = saved[at];
  }
}

test("every single-byte edit of a saved stream is refused, for every filter", () => {
  for (const filter of sf.filters) {
    const stream = new sf[filter.streamName](...typical(filter));
    stream.updateMany(history);
    const saved = stream.save();
    assert.equal(saved.length, 308);
    const target = new sf[filter.streamName](...typical(filter));
    everyEditRefused(filter.streamName, saved, target);
    assert.equal(target.bars, history.length);
    assert.equal(target.peek(101), stream.peek(101));
  }
});

test("every single-byte edit of a saved bank is refused, for every filter", () => {
  for (const filter of sf.filters) {
    const bank = new sf[filter.bankName](3, ...typical(filter));
    for (const x of history.subarray(0, 110)) bank.update([x, x + 1, x / 2]);
    const saved = bank.save();
    const target = new sf[filter.bankName](3, ...typical(filter));
    everyEditRefused(filter.bankName, saved, target);
    assert.equal(target.bars(2), 110);
    assert.deepEqual(target.peek([1, 2, 3]), bank.peek([1, 2, 3]));
    bank.free();
    target.free();
  }
});

// Each case: a saved state, the target to restore it into, and what the message must say.
function mismatches(filter, other, make, save) {
  const parameters = typical(filter);
  const changed = parameters.map((v, i) => (filter.kinds[i] === "period" ? v + 1 : v / 2));
  const saved = save(make(filter, parameters, "skip"));
  return [
    [
      "another filter",
      saved,
      make(other, typical(other), "skip"),
      /is the state of another filter/,
    ],
    [
      "other parameters",
      saved,
      make(filter, changed, "skip"),
      /with other parameters(, another number of symbols or another NaN policy)?( \(this stream's: \w+=.*\))?$/,
    ],
    [
      "another NaN policy",
      saved,
      make(filter, parameters, "propagate"),
      /was made with nan: "skip", this .* with nan: "propagate"/,
    ],
    [
      "another version",
      reworded(saved, 8, (v) => v + 1),
      make(filter, parameters, "skip"),
      /made by another version of the library/,
    ],
    [
      "another platform",
      reworded(saved, 12, (v) => v ^ 1),
      make(filter, parameters, "skip"),
      /made on a platform whose memory layout differs/,
    ],
    [
      "a damaged state",
      saved.map((b, i) => (i === 20 ? b ^ 4 : b)),
      make(filter, parameters, "skip"),
      /is damaged or was edited/,
    ],
  ];
}

test("states of another filter, parameters, policy, version or platform are refused, saying which", () => {
  sf.filters.forEach((filter, i) => {
    const other = sf.filters[(i + 1) % sf.filters.length];
    const streams = mismatches(
      filter,
      other,
      (f, parameters, nan) => new sf[f.streamName](...parameters, { nan }),
      (stream) => stream.updateMany(history) && stream.save(),
    );
    const banks = mismatches(
      filter,
      other,
      (f, parameters, nan) => new sf[f.bankName](3, ...parameters, { nan }),
      (bank) => bank.update([1, 2, 3]) && bank.save(),
    );
    const small = new sf[filter.bankName](3, ...typical(filter));
    banks.push([
      "another number of symbols",
      small.save(),
      new sf[filter.bankName](4, ...typical(filter)),
      /holds another number of symbols than this bank's 4/,
    ]);
    const one = new sf[filter.bankName](3, ...typical(filter));
    const parameters = filter.parameterInfo.map((p, k) =>
      k === 0
        ? [p.typical, p.typical, p.kind === "period" ? p.typical + 1 : p.typical / 2]
        : p.typical,
    );
    banks.push([
      "one symbol of other parameters",
      one.save(),
      new sf[filter.bankName](3, ...parameters),
      /with other parameters, another number of symbols or another NaN policy$/,
    ]);
    for (const [what, saved, target, message] of [...streams, ...banks]) {
      const name = `${target.name} from ${what}`;
      const before = target.save();
      assert.throws(
        () => target.restore(saved),
        (error) => {
          assert.equal(error.constructor, RangeError, `${name}: ${error}`);
          assert.match(
            error.message,
            new RegExp(`^${target.name}: the state cannot be restored: `),
          );
          assert.match(error.message, message, name);
          if (what === "another filter" && target instanceof sf.Stream) {
            assert.ok(error.message.endsWith(`(a ${filter.streamName}'s)`), error.message);
          }
          return true;
        },
        name,
      );
      assert.deepEqual(target.save(), before, `${name}: the target is as it was`);
    }
  });
});

test("a saved bank restores from a Buffer read back from a file, and save gives its own bytes", () => {
  const work = mkdtempSync(join(tmpdir(), "seriesfilters-bank-"));
  try {
    const bank = new sf.OneEuroFilterBank(3, [5, 10, 20], 0.5);
    for (const x of history.subarray(0, 40)) bank.update([x, x + 1, x + 2], [true, true, x > 102]);
    const saved = bank.save();
    assert.equal(saved.byteOffset, 0);
    assert.equal(saved.buffer.byteLength, saved.length);
    writeFileSync(join(work, "bank.state"), saved);
    const read = readFileSync(join(work, "bank.state"));
    const inBigger = new Uint8Array(saved.length + 100);
    inBigger.set(saved, 37);
    for (const [what, bytes] of [
      ["fs.readFileSync", read],
      ["Buffer.from", Buffer.from(saved)],
      ["an offset view", inBigger.subarray(37, 37 + saved.length)],
      ["a DataView", new DataView(inBigger.buffer, 37, saved.length)],
      ["an ArrayBuffer", saved.buffer],
    ]) {
      const neighbours = new Uint8Array(bytes.buffer).slice();
      const restored = new sf.OneEuroFilterBank(3, [5, 10, 20], 0.5).restore(bytes);
      assert.deepEqual(restored.peek([100, 101, 102]), bank.peek([100, 101, 102]), what);
      assert.deepEqual(restored.save(), saved, what);
      assert.deepEqual(new Uint8Array(bytes.buffer), neighbours, `${what}: untouched`);
      restored.free();
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});
