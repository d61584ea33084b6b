// The bank classes' base: the streams of many symbols of one filter in one region of the module's
// memory, moved on by one bar each per tick.
import {
  POLICY_NAMES,
  checkOptions,
  checkOutput,
  checkSeries,
  checkValue,
  counted,
  describe,
  isFloat32Array,
  isFloat64Array,
  isOptions,
  isTypedArray,
  otherPolicy,
  policyOf,
  tagOf,
} from "./arguments.mjs";
import { filters } from "./generated/catalogue.mjs";
import {
  BANK_BUSY,
  NAN_POLICIES,
  RESTORED,
  SAVED_OTHER_PARAMETERS,
  SAVED_WRONG_SIZE,
  STREAM_BAD_STATE,
} from "./generated/constants.mjs";
import { need } from "./loading.mjs";
import {
  copyIn,
  f32,
  giveRegionBack,
  i32,
  library,
  roundUp,
  scratch,
  takeRegion,
  u8,
} from "./memory.mjs";
import { restoreState, saveState } from "./saved.mjs";
import { bankStatusText } from "./statuses.mjs";
import { ADDRESS, FILTER, MAKING, Stream, fail, liveAddress } from "./streams.mjs";

// Banks dropped without free() give their memory back when they are collected.
export let liveBanks = 0;
const bankRegistry =
  typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry(([start, bytes]) => {
        --liveBanks;
        giveRegionBack(start, bytes);
      })
    : null;

const LAYOUT = Symbol("bank layout");
const PARAMETERS = Symbol("parameters by symbol");

// Throws for a bank whose call the module refused with `status`: a freed bank, one that
// another call is using (SERIESFILTERS_BANK_BUSY), or one whose bytes no initialiser made.
function failBank(bank, status = STREAM_BAD_STATE) {
  if (bank[ADDRESS] === 0) throw new Error(`${bank.name}: the bank was freed`);
  throw new Error(`${bank.name}: ${bankText(status)}`);
}

const bankText = (status) =>
  bankStatusText(Number(status)) || `the module refuses the call (status ${status})`;

function liveBank(bank) {
  const address = bank[ADDRESS];
  if (address === 0) failBank(bank);
  return address;
}

function checkSymbol(bank, symbol) {
  if (typeof symbol !== "number") {
    throw new TypeError(`${bank.name}: symbol must be a number, not ${describe(symbol)}`);
  }
  if (!(Number.isInteger(symbol) && symbol >= 0 && symbol < bank.symbols)) {
    throw new RangeError(
      `${bank.name}: symbol must be an integer from 0 to ${bank.symbols - 1}, not ${symbol}`,
    );
  }
  return symbol;
}

// A bank's parameters from the constructor's arguments after `symbols`: the parameters in the
// catalogue's order and then the options, or one object of both by name. Each parameter is a
// number for every symbol or an array (or typed array) of one per symbol; the result holds
// each as a Float64Array of one per symbol, as given.
function bankParameters(caller, filter, symbols, rest) {
  const names = filter.parameters;
  let values;
  let options;
  if (isOptions(rest[0])) {
    const byName = rest[0];
    for (const key of Object.keys(byName)) {
      if (!names.includes(key) && key !== "nan") {
        throw new TypeError(
          `${caller}: unknown parameter ${key}; the parameters are ${names.join(", ")}, and ` +
            "the option nan",
        );
      }
    }
    values = names.map((name) => {
      if (byName[name] === undefined) throw new TypeError(`${caller}: ${name} is missing`);
      return byName[name];
    });
    options = { nan: byName.nan };
    if (rest.length > 1) {
      throw new TypeError(
        `${caller}: with the parameters by name, the option nan goes in the same object`,
      );
    }
  } else {
    if (rest.length < names.length) {
      throw new TypeError(
        `${caller}: expected symbols, ${names.join(", ")}, got ${rest.length + 1} of them`,
      );
    }
    values = rest.slice(0, names.length);
    options = checkOptions(caller, rest[names.length], ["nan"]);
  }
  const parameters = values.map((value, i) => {
    const each = new Float64Array(symbols);
    if (typeof value === "number") {
      checkValue(caller, filter, i, value, names[i]);
      return each.fill(value);
    }
    if (!Array.isArray(value) && !isTypedArray(value)) {
      throw new TypeError(
        `${caller}: ${names[i]} must be a number or an array of one per symbol, not ` +
          describe(value),
      );
    }
    if (value.length !== symbols) {
      throw new RangeError(
        `${caller}: ${names[i]} has ${counted(value.length, "value")}, one per symbol is ` +
          symbols,
      );
    }
    for (let s = 0; s < symbols; ++s) {
      checkValue(caller, filter, i, value[s], `${names[i]}[${s}]`);
      each[s] = value[s];
    }
    return each;
  });
  return { parameters, policy: policyOf(caller, options) };
}

// The bank's memory: the bank (aligned to 64) and, after it, its tick's bars, values and
// present flags, so that a tick copies into the module and out of it and nothing else.
function bankLayout(caller, filter, symbols) {
  const bankBytes = Number(library[`${filter.name}BankBytes`](symbols));
  if (bankBytes < 0) {
    throw new RangeError(
      `${caller}: a bank of ${counted(symbols, "symbol")} is larger than the module takes`,
    );
  }
  const bars = roundUp(bankBytes);
  const values = bars + roundUp(4 * symbols);
  const present = values + roundUp(4 * symbols);
  const bytes = present + roundUp(symbols);
  const start = takeRegion(caller, bytes, `a bank of ${counted(symbols, "symbol")}`);
  return {
    start,
    bytes,
    bars: start + bars,
    values: start + values,
    present: start + present,
  };
}

export class Bank {
  constructor(making, filter, symbols, rest) {
    if (making !== MAKING) {
      throw new TypeError(
        `Bank is the base of the bank classes (${filters[0].bankName} and the others); ` +
          "make one of those",
      );
    }
    const caller = filter.bankName;
    const lib = need(caller);
    if (typeof symbols !== "number") {
      throw new TypeError(`${caller}: symbols must be a number, not ${describe(symbols)}`);
    }
    if (!(Number.isInteger(symbols) && symbols >= 1 && symbols <= 0x7fffffff)) {
      throw new RangeError(
        `${caller}: symbols must be an integer from 1 to 2^31 - 1, not ${symbols}`,
      );
    }
    // Before any array of one value per symbol is made.
    const needed = Number(lib[`${filter.name}BankBytes`](symbols)) + 9 * symbols;
    if (!(needed > 0 && needed < 2 ** 32)) {
      throw new RangeError(
        `${caller}: a bank of ${counted(symbols, "symbol")} needs more than the 4 GiB a ` +
          "WebAssembly memory holds",
      );
    }
    const { parameters, policy } = bankParameters(caller, filter, symbols, rest);
    const layout = bankLayout(caller, filter, symbols);
    let status = STREAM_BAD_STATE;
    try {
      const at = scratch(caller, 4 * symbols * parameters.length, "a bank's parameters");
      const pointers = parameters.map((each, i) => {
        const address = at + 4 * symbols * i;
        (filter.kinds[i] === "period" ? i32 : f32).set(each, address / 4);
        return address;
      });
      status = lib[`${filter.name}BankInit`](layout.start, symbols, ...pointers);
      if (status === 0) status = lib.SeriesFilterBankSetNanPolicy(layout.start, policy);
    } finally {
      if (status !== 0) giveRegionBack(layout.start, layout.bytes);
    }
    if (status !== 0) throw new Error(`${caller}: ${bankText(status)}`);
    Object.defineProperty(this, ADDRESS, { value: layout.start, writable: true });
    Object.defineProperty(this, FILTER, { value: filter });
    Object.defineProperty(this, LAYOUT, { value: layout });
    Object.defineProperty(this, PARAMETERS, { value: parameters });
    /** The number of symbols. */
    Object.defineProperty(this, "symbols", { value: symbols, enumerable: true });
    ++liveBanks;
    if (bankRegistry) bankRegistry.register(this, [layout.start, layout.bytes], this);
  }

  /** The class's name: the filter's name and "Bank". */
  get name() {
    return this[FILTER] ? this[FILTER].bankName : "Bank";
  }

  get [Symbol.toStringTag]() {
    return this.name;
  }

  /** What a NaN bar does: "skip" (the symbol is absent from the tick) or "propagate". */
  get nan() {
    const policy = library.SeriesFilterBankNanPolicy(liveBank(this));
    return policy < 0 ? failBank(this, policy) : POLICY_NAMES[policy];
  }

  /** Each parameter's values, one per symbol, by name (copies). */
  get parameters() {
    const names = this[FILTER].parameters;
    return Object.fromEntries(names.map((name, i) => [name, this[PARAMETERS][i].slice()]));
  }

  /** The parameters of one symbol, by name, as a stream has them. */
  parametersOf(symbol) {
    checkSymbol(this, symbol);
    const names = this[FILTER].parameters;
    return Object.freeze(
      Object.fromEntries(names.map((name, i) => [name, this[PARAMETERS][i][symbol]])),
    );
  }

  /**
   * One tick: bars[s] is symbol s's bar; present (optional) marks the symbols that have one.
   * Returns each symbol's value, NaN where none; into out when it is given.
   */
  update(bars, present, out) {
    return tick(this, library.SeriesFilterBankUpdate, bars, present, out);
  }

  /** The values update() would give for the tick, committing nothing. */
  peek(bars, present, out) {
    return tick(this, library.SeriesFilterBankPeek, bars, present, out);
  }

  /** Makes a symbol a filter that has seen no bar, with its parameters. */
  reset(symbol) {
    const address = liveBank(this);
    const status = library.SeriesFilterBankReset(address, checkSymbol(this, symbol));
    if (status < 0) failBank(this, status);
    return this;
  }

  /** The bars a symbol has seen. */
  bars(symbol) {
    const address = liveBank(this);
    const bars = library.SeriesFilterBankBars(address, checkSymbol(this, symbol));
    if (bars < 0n) failBank(this, bars);
    return Number(bars);
  }

  /** A new stream of the filter, in the symbol's state, with its parameters and the bank's policy. */
  getStream(symbol) {
    const address = liveBank(this);
    checkSymbol(this, symbol);
    const filter = this[FILTER];
    const values = filter.parameters.map((_, i) => this[PARAMETERS][i][symbol]);
    const nan = this.nan;
    const stream = new Stream(MAKING, filter, [...values, { nan }]);
    const status = library.SeriesFilterBankGetStream(address, symbol, stream[ADDRESS]);
    if (status < 0) {
      stream.free();
      failBank(this, status);
    }
    library.SeriesFilterStreamSetNanPolicy(stream[ADDRESS], NAN_POLICIES[nan]);
    return stream;
  }

  /** Gives a symbol the state and parameters of a stream of the bank's filter. */
  setStream(symbol, stream) {
    const address = liveBank(this);
    checkSymbol(this, symbol);
    const filter = this[FILTER];
    if (!(stream instanceof Stream) || stream[FILTER] !== filter) {
      throw new TypeError(
        `${this.name}: stream must be a ${filter.streamName}, not ${
          stream instanceof Stream ? `a ${stream.name}` : describe(stream)
        }`,
      );
    }
    const from = liveAddress(stream);
    const status = library.SeriesFilterBankSetStream(address, symbol, from);
    if (status < 0) {
      // A bad state of the stream's, or else of the bank's, in the library's words.
      const bars = library.SeriesFilterStreamBars(from);
      if (status === STREAM_BAD_STATE && bars < 0n) fail(stream, bars);
      failBank(this, status);
    }
    filter.parameters.forEach((name, i) => (this[PARAMETERS][i][symbol] = stream.parameters[name]));
    return this;
  }

  /** The saved form (checksummed), which restore() takes back. */
  save() {
    return saveState(this, bankForm);
  }

  /**
   * Takes back what save() gave, once the module has checked it against this bank's filter,
   * symbols, parameters and NaN policy.
   */
  restore(state) {
    return restoreState(this, bankForm, state);
  }

  /** Gives the bank's memory back now; any later call but free() throws. */
  free() {
    const address = this[ADDRESS];
    if (address === 0) return;
    this[ADDRESS] = 0;
    if (bankRegistry) bankRegistry.unregister(this);
    --liveBanks;
    giveRegionBack(address, this[LAYOUT].bytes);
  }
}
if (typeof Symbol.dispose === "symbol") Bank.prototype[Symbol.dispose] = Bank.prototype.free;

// Why the module refused a saved bank: its words, and after them the sizes, or for other
// parameters whether the number of symbols or the policy is what differs.
function bankRefusal(bank, status, bytes) {
  let text = bankText(status);
  const detail = bankRefusalDetail(bank, status, bytes);
  if (detail) text += ` (${detail})`;
  return new RangeError(`${bank.name}: the state cannot be restored: ${text}`);
}

function bankRefusalDetail(bank, status, bytes) {
  if (status === SAVED_WRONG_SIZE) {
    const expected = Number(library.SeriesFilterBankSavedBytes(bank[ADDRESS]));
    return (
      `a saved ${bank.name} of ${counted(bank.symbols, "symbol")} is ` +
      `${counted(expected, "byte")}, not ${bytes.length}`
    );
  }
  if (status !== SAVED_OTHER_PARAMETERS) return "";
  // The module has checked the form's checksum, version, platform and filter: its number of
  // symbols is the word at 20, as this build writes it.
  const symbols = new DataView(bytes.buffer, bytes.byteOffset, bytes.length).getUint32(20, true);
  if (symbols !== bank.symbols) {
    return `it holds another number of symbols than this bank's ${bank.symbols}`;
  }
  // A bank of the same parameters and the other policy, to try it on.
  const mine = NAN_POLICIES[bank.nan];
  const other = POLICY_NAMES[otherPolicy(mine)];
  const values = bank[FILTER].parameters.map((_, i) => bank[PARAMETERS][i]);
  const trial = new Bank(MAKING, bank[FILTER], bank.symbols, [...values, { nan: other }]);
  try {
    const at = scratch(bank.name, bytes.length, "a saved bank");
    u8.set(bytes, at);
    const restored = library.SeriesFilterBankRestore(trial[ADDRESS], at, BigInt(bytes.length));
    if (restored !== RESTORED) return "";
    return `it was made with nan: "${other}", this bank with nan: "${POLICY_NAMES[mine]}"`;
  } finally {
    trial.free();
  }
}

// One tick of a bank through the module's update or peek.
function tick(bank, call, bars, present, out) {
  const address = liveBank(bank);
  const n = bank.symbols;
  const layout = bank[LAYOUT];
  if (isFloat32Array(bars) || isFloat64Array(bars)) {
    if (bars.length !== n) {
      throw new RangeError(
        `${bank.name}: bars has ${counted(bars.length, "element")}, the bank ${counted(n, "symbol")}`,
      );
    }
    f32.set(bars, layout.bars / 4);
  } else {
    checkSeries(bank.name, bars, "bars");
    if (bars.length !== n) {
      throw new RangeError(
        `${bank.name}: bars has ${counted(bars.length, "element")}, the bank ${counted(n, "symbol")}`,
      );
    }
    copyIn(bars, 0, n, layout.bars);
  }
  let presentAddress = 0;
  if (present !== undefined && present !== null) {
    presentAddress = layout.present;
    const tag = tagOf(present);
    if (ArrayBuffer.isView(present) && (tag === "Uint8Array" || tag === "Uint8ClampedArray")) {
      if (present.length !== n) {
        throw new RangeError(
          `${bank.name}: present has ${counted(present.length, "element")}, the bank ${counted(n, "symbol")}`,
        );
      }
      u8.set(present, presentAddress);
    } else if (Array.isArray(present)) {
      if (present.length !== n) {
        throw new RangeError(
          `${bank.name}: present has ${counted(present.length, "element")}, the bank ${counted(n, "symbol")}`,
        );
      }
      for (let s = 0; s < n; ++s) {
        const p = present[s];
        if (typeof p !== "boolean" && typeof p !== "number") {
          throw new TypeError(
            `${bank.name}: present[${s}] must be a boolean or a number, not ${describe(p)}`,
          );
        }
        u8[presentAddress + s] = p ? 1 : 0;
      }
    } else {
      throw new TypeError(
        `${bank.name}: present must be a Uint8Array or an array of booleans, not ` +
          describe(present),
      );
    }
  }
  const result =
    checkOutput(bank.name, out, n, `the bank ${counted(n, "symbol")}`) || new Float32Array(n);
  const values = layout.values / 4;
  f32.fill(NaN, values, values + n);
  const status = call(address, layout.bars, presentAddress, layout.values, 0);
  if (status < 0) failBank(bank, status);
  result.set(f32.subarray(values, values + n));
  return result;
}

// The module's calls for a bank's saved form, whose size the bank's symbols set.
const bankForm = {
  what: "a saved bank",
  live: liveBank,
  fail: failBank,
  fails: (status) => status === BANK_BUSY || status === STREAM_BAD_STATE,
  size: (address) => Number(library.SeriesFilterBankSavedBytes(address)),
  save: (address, at, size) => Number(library.SeriesFilterBankSave(address, at, BigInt(size))),
  restore: (address, at, size) => library.SeriesFilterBankRestore(address, at, BigInt(size)),
  refusal: (bank, address, status, at, bytes) => bankRefusal(bank, status, bytes),
};
