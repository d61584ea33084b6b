// The library's words for every status: a refused saved state and a failed call of a stream or a
// bank show the text the module gives for the status (a bank's from its bank texts), and a bank
// call that the library reports busy (another call on the same bank in progress) is an Error that
// says so. The module's exports are wrapped before the package loads, to read its texts and to
// make a call report a chosen status.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { reworded } from "./saved_forms.mjs";

// The statuses as the headers give them (js/src/generated/constants.mjs).
const {
  BANK_BUSY,
  SAVED_DAMAGED: DAMAGED,
  SAVED_OTHER_FILTER: OTHER_FILTER,
  SAVED_OTHER_PARAMETERS: OTHER_PARAMETERS,
  SAVED_OTHER_PLATFORM: OTHER_PLATFORM,
  SAVED_OTHER_VERSION: OTHER_VERSION,
  SAVED_WRONG_SIZE: WRONG_SIZE,
  STREAM_BAD_STATE: BAD_STATE,
} = await import(
  pathToFileURL(
    join(process.env.SERIESFILTERS_SOURCE_DIR, "js", "src", "generated", "constants.mjs"),
  ).href
);

const forced = new Map(); // an export's name: the status it returns instead of running
let library = null; // the module's own exports
const Instance = WebAssembly.Instance;
WebAssembly.Instance = function (module, imports) {
  library = new Instance(module, imports).exports;
  const exports = {};
  for (const [name, value] of Object.entries(library)) {
    exports[name] =
      typeof value === "function"
        ? (...args) => (forced.has(name) ? forced.get(name) : value(...args))
        : value;
  }
  return { exports };
};
const sf = await import("seriesfilters");

function textOf(name, status) {
  const at = library[name](status);
  const bytes = new Uint8Array(library.memory.buffer);
  return String.fromCharCode(...bytes.subarray(at, bytes.indexOf(0, at)));
}
const streamText = (status) => textOf("SeriesFilterStreamStatusText", status);
const bankText = (status) => textOf("SeriesFilterBankStatusText", status);
const noBankTexts =
  typeof library.SeriesFilterBankStatusText !== "function" &&
  "the module has no SeriesFilterBankStatusText (the library's bank texts are not in this build)";

// Each case: what differs, the saved form, the target, and the status the library gives for it.
function refusals(make) {
  const saved = make(20, "skip").save();
  return [
    ["ten bytes", saved.subarray(0, 10), make(20, "skip"), WRONG_SIZE],
    ["an edited byte", saved.map((b, i) => (i === 30 ? b ^ 1 : b)), make(20, "skip"), DAMAGED],
    ["another version", reworded(saved, 8, (v) => v + 1), make(20, "skip"), OTHER_VERSION],
    ["another platform", reworded(saved, 12, (v) => v ^ 1), make(20, "skip"), OTHER_PLATFORM],
    ["another filter", saved, make(20, "skip", sf.filters[0]), OTHER_FILTER],
    ["another period", saved, make(21, "skip"), OTHER_PARAMETERS],
    ["another policy", saved, make(20, "propagate"), OTHER_PARAMETERS],
  ];
}

// Restores each case, expecting the library's text for its status, and what the package adds to
// it in parentheses.
function expectRefusals(cases, text) {
  for (const [what, saved, target, status] of cases) {
    const head = `${target.name}: the state cannot be restored: ${text(status)}`;
    assert.ok(text(status).length > 0, `${what}: the library has a text for ${status}`);
    assert.throws(
      () => target.restore(saved),
      (error) => {
        assert.equal(error.constructor, RangeError, `${what}: ${error}`);
        const rest = error.message.startsWith(head) ? error.message.slice(head.length) : null;
        assert.ok(rest === "" || /^ \(.+\)$/.test(rest), `${what}: ${error.message}`);
        return true;
      },
      what,
    );
  }
}

const superSmoother = sf.filters.find((f) => f.name === "SuperSmoother");

test("a refused saved stream shows the library's text for its status", () => {
  expectRefusals(
    refusals((period, nan, filter = superSmoother) => {
      const values =
        filter === superSmoother ? [period] : filter.parameterInfo.map((p) => p.typical);
      const stream = new sf[filter.streamName](...values, { nan });
      stream.updateMany([100, 101, 103]);
      return stream;
    }),
    streamText,
  );
});

test(
  "a refused saved bank shows the library's bank text for its status",
  { skip: noBankTexts },
  () => {
    expectRefusals(
      refusals((period, nan, filter = superSmoother) => {
        const values =
          filter === superSmoother ? [period] : filter.parameterInfo.map((p) => p.typical);
        const bank = new sf[filter.bankName](3, ...values, { nan });
        bank.update([100, 101, 103]);
        return bank;
      }),
      bankText,
    );
  },
);

// Calls each case with its export forced to return `status`, expecting an Error (not a
// RangeError or TypeError) whose message is `prefix` and the library's text.
function expectFailures(cases, status, text) {
  for (const [name, value, call, target] of cases) {
    forced.set(name, value);
    try {
      assert.throws(
        call,
        (error) => {
          assert.equal(error.constructor, Error, `${name}: ${error}`);
          assert.equal(error.message, `${target.name}: ${text(status)}`, name);
          return true;
        },
        name,
      );
    } finally {
      forced.delete(name);
    }
  }
}

test("a stream call the library refuses shows its text", () => {
  const stream = new sf.SuperSmootherStream(20);
  const saved = stream.save();
  const cases = [
    ["SeriesFilterStreamUpdate", BAD_STATE, () => stream.update(1)],
    ["SeriesFilterStreamPeek", BAD_STATE, () => stream.peek(1)],
    ["SeriesFilterStreamUpdateMany", BAD_STATE, () => stream.updateMany([1, 2])],
    ["SeriesFilterStreamBars", BigInt(BAD_STATE), () => stream.bars],
    ["SeriesFilterStreamSave", BAD_STATE, () => stream.save()],
    ["SeriesFilterStreamRestore", BAD_STATE, () => stream.restore(saved)],
    ["SeriesFilterStreamNanPolicy", BAD_STATE, () => stream.nan],
  ];
  expectFailures(
    cases.map((c) => [...c, stream]),
    BAD_STATE,
    streamText,
  );
});

// Every bank call, each with the export it makes and the status type that export returns.
function bankCalls(status) {
  const bank = new sf.SuperSmootherBank(3, 20);
  const saved = bank.save();
  const stream = new sf.SuperSmootherStream(20);
  const wide = BigInt(status);
  const made = { name: "SuperSmootherBank" };
  return [
    ["SeriesFilterBankUpdate", status, () => bank.update([1, 2, 3]), bank],
    ["SeriesFilterBankPeek", status, () => bank.peek([1, 2, 3]), bank],
    ["SeriesFilterBankReset", status, () => bank.reset(1), bank],
    ["SeriesFilterBankBars", wide, () => bank.bars(1), bank],
    ["SeriesFilterBankGetStream", status, () => bank.getStream(1), bank],
    ["SeriesFilterBankSetStream", status, () => bank.setStream(1, stream), bank],
    ["SeriesFilterBankSavedBytes", wide, () => bank.save(), bank],
    ["SeriesFilterBankSave", wide, () => bank.save(), bank],
    ["SeriesFilterBankRestore", status, () => bank.restore(saved), bank],
    ["SeriesFilterBankNanPolicy", status, () => bank.nan, bank],
    ["SuperSmootherBankInit", status, () => new sf.SuperSmootherBank(3, 20), made],
    ["SeriesFilterBankSetNanPolicy", status, () => new sf.SuperSmootherBank(3, 20), made],
  ];
}

test(
  "a bank call that another call overlaps is an Error in the library's words",
  { skip: noBankTexts },
  () => {
    assert.match(bankText(BANK_BUSY), /in use by another call/);
    const before = sf.memoryUsage().banks;
    expectFailures(bankCalls(BANK_BUSY), BANK_BUSY, bankText);
    expectFailures(bankCalls(BAD_STATE), BAD_STATE, bankText);
    // One bank made by each bankCalls; those whose making failed hold nothing.
    assert.equal(sf.memoryUsage().banks, before + 2);
  },
);
