// The seriesfilters library compiled to WebAssembly: the eight whole-series filters and their
// streams. Every value comes from the compiled C++ library; this module only checks arguments,
// copies series into the module's memory and back, and keeps each stream's 256-byte state.
import moduleBase64 from "../dist/module.js";

function decode(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

const { instance } = await WebAssembly.instantiate(decode(moduleBase64));
const library = instance.exports;
const memory = library.memory;

const PAGE = 65536;
const STATE_BYTES = 256;
const WRITTEN = 1;
const UNWRITTEN = 0;

// The library never allocates, so memory grown from here is this module's alone: one region at
// the end of the memory, grown in place when a call needs more.
let regionStart = 0;
let regionBytes = 0;

function region(bytes) {
  if (bytes > regionBytes) {
    const pages = Math.ceil((bytes - regionBytes) / PAGE);
    const oldPages = memory.grow(pages);
    if (regionBytes === 0) regionStart = oldPages * PAGE;
    regionBytes = (oldPages + pages) * PAGE - regionStart;
  }
  return regionStart;
}

// Views of the memory, made again after it grows (growing detaches the old buffer).
function floats() {
  return new Float32Array(memory.buffer);
}

function words() {
  return new Uint32Array(memory.buffer);
}

function describe(value) {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  if (typeof value === "object") return `a ${value.constructor?.name ?? "object"}`;
  return `a ${typeof value}`;
}

function checkSeries(caller, series) {
  if (series instanceof Float32Array || series instanceof Float64Array) return series;
  if (!Array.isArray(series)) {
    throw new TypeError(
      `${caller}: series must be a Float32Array, a Float64Array or an array of numbers, ` +
        `not ${describe(series)}`,
    );
  }
  for (let i = 0; i < series.length; ++i) {
    if (typeof series[i] !== "number") {
      throw new TypeError(`${caller}: series[${i}] must be a number, not ${describe(series[i])}`);
    }
  }
  return series;
}

function checkPeriod(caller, name, value) {
  if (typeof value !== "number") {
    throw new TypeError(`${caller}: ${name} must be a number, not ${describe(value)}`);
  }
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) {
    throw new RangeError(`${caller}: ${name} must be an integer of 32 bits, not ${value}`);
  }
  return value;
}

function checkFactor(caller, name, value) {
  if (typeof value !== "number") {
    throw new TypeError(`${caller}: ${name} must be a number, not ${describe(value)}`);
  }
  return value;
}

function checkParameters(caller, kinds, names, values) {
  if (values.length < kinds.length) {
    throw new TypeError(`${caller}: expected ${names.join(", ")}, got ${values.length} of them`);
  }
  return kinds.map((kind, i) =>
    kind === "period"
      ? checkPeriod(caller, names[i], values[i])
      : checkFactor(caller, names[i], values[i]),
  );
}

function checkOutput(caller, out, length) {
  if (out === undefined) return new Float32Array(length).fill(NaN);
  if (!(out instanceof Float32Array)) {
    throw new TypeError(`${caller}: out must be a Float32Array, not ${describe(out)}`);
  }
  if (out.length !== length) {
    throw new RangeError(`${caller}: out has ${out.length} elements, the series ${length}`);
  }
  return out;
}

// Runs call(inputAddress, outputAddress) on a copy of input at address in the module's memory,
// the output after it starting as out's elements; copies the output back into out (as bytes, so
// NaN payloads stay).
function run(address, input, out, call) {
  const n = input.length;
  const output = address + 4 * n;
  const heap = floats();
  heap.set(input, address / 4);
  heap.set(out, output / 4);
  call(address, output);
  out.set(floats().subarray(output / 4, output / 4 + n));
  return out;
}

// Each filter: its JavaScript name, the library's name, its parameters and their kinds.
const FILTERS = [
  ["bandPass", "BandPass", ["hpPeriod", "lpPeriod"], ["period", "period"]],
  ["cyberneticOscillator", "CyberneticOscillator", ["hpPeriod", "lpPeriod"], ["period", "period"]],
  ["highPass", "HighPass", ["period"], ["period"]],
  ["laguerreFilter", "LaguerreFilter", ["gamma", "period"], ["factor", "period"]],
  ["laguerreOscillator", "LaguerreOscillator", ["gamma", "period"], ["factor", "period"]],
  ["oneEuroFilter", "OneEuroFilter", ["minPeriod", "beta"], ["period", "factor"]],
  ["superSmoother", "SuperSmoother", ["period"], ["period"]],
  ["ultimateSmoother", "UltimateSmoother", ["period"], ["period"]],
];

function wholeSeries(jsName, name, names, kinds) {
  const fn = library[name];
  return function filter(series, ...rest) {
    const input = checkSeries(jsName, series);
    const parameters = checkParameters(jsName, kinds, names, rest);
    const out = checkOutput(jsName, rest[kinds.length], input.length);
    const start = region(8 * input.length + 8);
    return run(start, input, out, (from, to) => fn(from, ...parameters, input.length, to));
  };
}

/**
 * The state of one filter that has seen some bars: 256 bytes, kept here and copied into the
 * module for each call, so a stream needs no releasing and copy() is a copy of the bytes.
 */
class Stream {
  #state;

  constructor(caller, initialiser, kinds, names, values) {
    const parameters = checkParameters(caller, kinds, names, values);
    this.name = caller;
    this.parameters = Object.freeze(Object.fromEntries(names.map((n, i) => [n, parameters[i]])));
    const start = region(STATE_BYTES + 4);
    library[initialiser](start, ...parameters);
    this.#state = words().slice(start / 4, start / 4 + STATE_BYTES / 4);
  }

  // Runs call(stateAddress, valueAddress) on the state in the module's memory; commit copies the
  // changed state back.
  #step(x, commit, call) {
    if (typeof x !== "number") {
      throw new TypeError(`${this.name}: x must be a number, not ${describe(x)}`);
    }
    const start = region(STATE_BYTES + 4);
    const memoryWords = words();
    memoryWords.set(this.#state, start / 4);
    const status = call(start, x, start + STATE_BYTES);
    if (commit) this.#state.set(memoryWords.subarray(start / 4, start / 4 + STATE_BYTES / 4));
    if (status === WRITTEN) return floats()[(start + STATE_BYTES) / 4];
    if (status === UNWRITTEN) return NaN;
    throw new Error(`${this.name}: the module reports a bad stream state`);
  }

  /** Commits bar x and returns its value (NaN where the whole-series call leaves it unwritten). */
  update(x) {
    return this.#step(x, true, library.SeriesFilterStreamUpdate);
  }

  /** The value update(x) would return now, without committing x. */
  peek(x) {
    return this.#step(x, false, library.SeriesFilterStreamPeek);
  }

  /** Commits the bars of series in order; their values as a Float32Array, NaN where none. */
  updateMany(series, out) {
    const input = checkSeries(this.name, series);
    const result = checkOutput(this.name, out, input.length);
    const start = region(STATE_BYTES + 8 * input.length + 8);
    const memoryWords = words();
    memoryWords.set(this.#state, start / 4);
    run(start + STATE_BYTES, input, result, (from, to) =>
      library.SeriesFilterStreamUpdateMany(start, from, input.length, to),
    );
    this.#state.set(words().subarray(start / 4, start / 4 + STATE_BYTES / 4));
    return result;
  }

  /** An independent stream in the same state. */
  copy() {
    const twin = new this.constructor(...Object.values(this.parameters));
    twin.#state = this.#state.slice();
    return twin;
  }

  /** The number of bars committed. */
  get bars() {
    const start = region(STATE_BYTES);
    words().set(this.#state, start / 4);
    return Number(library.SeriesFilterStreamBars(start));
  }

  /** The 256 state bytes, to save; restore() takes them back. */
  save() {
    return new Uint8Array(this.#state.buffer.slice(0));
  }

  restore(bytes) {
    if (!(bytes instanceof Uint8Array) || bytes.length !== STATE_BYTES) {
      throw new TypeError(`${this.name}: a saved state is a Uint8Array of ${STATE_BYTES} bytes`);
    }
    const state = new Uint32Array(bytes.slice().buffer);
    const start = region(STATE_BYTES);
    words().set(state, start / 4);
    if (library.SeriesFilterStreamBars(start) < 0n) {
      throw new RangeError(`${this.name}: not a state saved by this build of the module`);
    }
    this.#state = state;
    return this;
  }
}

function streamClass(jsName, name, names, kinds) {
  const className = `${name}Stream`;
  const initialiser = `${name}StreamInit`;
  const made = {
    [className]: class extends Stream {
      constructor(...values) {
        super(className, initialiser, kinds, names, values);
      }
    },
  };
  return made[className];
}

const made = Object.fromEntries(
  FILTERS.flatMap(([jsName, name, names, kinds]) => [
    [jsName, wholeSeries(jsName, name, names, kinds)],
    [`${name}Stream`, streamClass(jsName, name, names, kinds)],
  ]),
);

export const {
  bandPass,
  cyberneticOscillator,
  highPass,
  laguerreFilter,
  laguerreOscillator,
  oneEuroFilter,
  superSmoother,
  ultimateSmoother,
  BandPassStream,
  CyberneticOscillatorStream,
  HighPassStream,
  LaguerreFilterStream,
  LaguerreOscillatorStream,
  OneEuroFilterStream,
  SuperSmootherStream,
  UltimateSmootherStream,
} = made;

/** Each filter's JavaScript name, library name and parameter names, in the library's order. */
export const filters = Object.freeze(
  FILTERS.map(([jsName, name, names, kinds]) =>
    Object.freeze({ jsName, name, parameters: Object.freeze(names), kinds: Object.freeze(kinds) }),
  ),
);

export { Stream };
