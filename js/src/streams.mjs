// The stream classes' base: a filter's state in a block of the module's memory, moved on a bar at
// a time by the module; copied, reset, saved and restored there.
import {
  POLICY_NAMES,
  checkOptions,
  checkOutput,
  checkParameters,
  checkSeries,
  counted,
  describe,
  otherPolicy,
  policyOf,
} from "./arguments.mjs";
import { filters } from "./generated/catalogue.mjs";
import {
  RESTORED,
  SAVED_OTHER_FILTER,
  SAVED_OTHER_PARAMETERS,
  SAVED_STREAM_BYTES,
  STREAM_BAD_STATE,
  STREAM_BYTES,
  STREAM_UNWRITTEN,
  STREAM_WRITTEN,
} from "./generated/constants.mjs";
import { need } from "./loading.mjs";
import {
  copyIn,
  f32,
  giveStateBack,
  library,
  onViews,
  probeAddress,
  scratch,
  takeState,
  u8,
  valueAddress,
  valueIndex,
} from "./memory.mjs";
import { restoreState, saveState } from "./saved.mjs";
import { statusText } from "./statuses.mjs";

// updateMany feeds the module this many bars at a time (a stream takes a history in chunks of
// any size, with the same bits), so that a long history does not grow the memory for good.
const CHUNK = 1 << 20;

// Streams dropped without free() give their state back when they are collected.
export let liveStreams = 0;
const streamRegistry =
  typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry((address) => {
        --liveStreams;
        giveStateBack(address);
      })
    : null;

export const ADDRESS = Symbol("state address");
export const FILTER = Symbol("filter");
export const MAKING = Symbol("making a stream or a bank");

// Throws for a stream whose call the module refused with `status`: a freed one, or one whose
// bytes no initialiser of this build made.
export function fail(stream, status = STREAM_BAD_STATE) {
  if (stream[ADDRESS] === 0) throw new Error(`${stream.name}: the stream was freed`);
  const text = statusText(Number(status)) || `the module refuses the call (status ${status})`;
  throw new Error(`${stream.name}: ${text}`);
}

function checkBar(stream, x) {
  if (typeof x !== "number") {
    throw new TypeError(`${stream.name}: x must be a number, not ${describe(x)}`);
  }
}

export function liveAddress(stream) {
  const address = stream[ADDRESS];
  if (address === 0) fail(stream);
  return address;
}

const parameterText = (names, values) => names.map((name, i) => `${name}=${values[i]}`).join(", ");

// Why the module refused a saved stream (at `saved`) for the stream at `address`: its words,
// and after them which filter or which policy it is of where a trial restore into the probe
// can tell.
function refusal(stream, address, status, saved) {
  let text = statusText(status);
  if (status === SAVED_OTHER_FILTER || status === SAVED_OTHER_PARAMETERS) {
    const detail = refusalDetail(stream, address, status, saved);
    if (detail) text += ` (${detail})`;
    u8.fill(0, probeAddress, probeAddress + STREAM_BYTES);
  }
  return new RangeError(`${stream.name}: the state cannot be restored: ${text}`);
}

function refusalDetail(stream, address, status, saved) {
  const mine = library.SeriesFilterStreamNanPolicy(address);
  if (status === SAVED_OTHER_FILTER) {
    for (const other of filters) {
      library[`${other.name}StreamInit`](
        probeAddress,
        ...other.parameterInfo.map((p) => p.typical),
      );
      library.SeriesFilterStreamSetNanPolicy(probeAddress, mine);
      const trial = library.SeriesFilterStreamRestore(probeAddress, saved, SAVED_STREAM_BYTES);
      if (trial === RESTORED || trial === SAVED_OTHER_PARAMETERS) {
        return `a ${other.streamName}'s`;
      }
    }
    return ""; // an ordinal of no filter of this build
  }
  u8.copyWithin(probeAddress, address, address + STREAM_BYTES);
  library.SeriesFilterStreamSetNanPolicy(probeAddress, otherPolicy(mine));
  if (library.SeriesFilterStreamRestore(probeAddress, saved, SAVED_STREAM_BYTES) === RESTORED) {
    return (
      `it was made with nan: "${POLICY_NAMES[otherPolicy(mine)]}", this stream with ` +
      `nan: "${POLICY_NAMES[mine]}"`
    );
  }
  const names = stream[FILTER].parameters;
  return `this stream's: ${parameterText(names, Object.values(stream.parameters))}`;
}

export class Stream {
  constructor(making, filter, values) {
    if (making !== MAKING) {
      throw new TypeError(
        `Stream is the base of the stream classes (${filters[0].streamName} and the others); ` +
          "make one of those",
      );
    }
    const caller = filter.streamName;
    const lib = need(caller);
    const parameters = checkParameters(caller, filter, values);
    const policy = policyOf(caller, checkOptions(caller, values[parameters.length], ["nan"]));
    const address = takeState(caller);
    lib[`${filter.name}StreamInit`](address, ...parameters);
    lib.SeriesFilterStreamSetNanPolicy(address, policy);
    // Not enumerable, so that a stream prints as its parameters.
    Object.defineProperty(this, ADDRESS, { value: address, writable: true });
    Object.defineProperty(this, FILTER, { value: filter });
    this.parameters = Object.freeze(
      Object.fromEntries(filter.parameters.map((name, i) => [name, parameters[i]])),
    );
    ++liveStreams;
    if (streamRegistry) streamRegistry.register(this, address, this);
  }

  /** The class's name: the filter's name and "Stream". */
  get name() {
    return this[FILTER] ? this[FILTER].streamName : "Stream";
  }

  get [Symbol.toStringTag]() {
    return this.name;
  }

  /** What a NaN bar does: "skip" (a gap) or "propagate". */
  get nan() {
    const policy = library.SeriesFilterStreamNanPolicy(liveAddress(this));
    return policy < 0 ? fail(this, policy) : POLICY_NAMES[policy];
  }

  /** Commits the bars of series in order; their values as a Float32Array, NaN where none. */
  updateMany(series, out) {
    const input = checkSeries(this.name, series);
    const n = input.length;
    const given = checkOutput(this.name, out, n);
    const address = liveAddress(this);
    const chunk = Math.min(n, CHUNK);
    const start = scratch(this.name, 8 * chunk, `a chunk of ${counted(chunk, "bar")}`);
    const output = start / 4 + chunk; // as an index of f32
    const result = given || new Float32Array(n);
    let from = 0;
    do {
      const count = Math.min(chunk, n - from);
      copyIn(input, from, count, start);
      if (given) f32.set(given.subarray(from, from + count), output);
      else f32.fill(NaN, output, output + count);
      const status = library.SeriesFilterStreamUpdateMany(address, start, count, 4 * output);
      if (status < 0) fail(this, status);
      result.set(f32.subarray(output, output + count), from);
      from += count;
    } while (from < n);
    return result;
  }

  /** An independent stream in the same state. */
  copy() {
    const address = liveAddress(this);
    const values = [MAKING, this[FILTER], Object.values(this.parameters)];
    const twin = Reflect.construct(Stream, values, this.constructor);
    u8.copyWithin(twin[ADDRESS], address, address + STREAM_BYTES);
    return twin;
  }

  /** Back to the state of a new stream with the same parameters and NaN policy. */
  reset() {
    const address = liveAddress(this);
    const filter = this[FILTER];
    const policy = library.SeriesFilterStreamNanPolicy(address);
    library[`${filter.name}StreamInit`](address, ...Object.values(this.parameters));
    library.SeriesFilterStreamSetNanPolicy(address, policy);
    return this;
  }

  /** The number of bars committed (gaps skipped not counted). */
  get bars() {
    const bars = library.SeriesFilterStreamBars(liveAddress(this));
    if (bars < 0n) fail(this, bars);
    return Number(bars);
  }

  /** The saved form (308 bytes, checksummed), which restore() takes back. */
  save() {
    return saveState(this, streamForm);
  }

  /**
   * Takes back what save() gave (any typed array, DataView or ArrayBuffer of those bytes), once
   * the module has checked it against this stream's filter, parameters and NaN policy.
   */
  restore(state) {
    return restoreState(this, streamForm, state);
  }

  /**
   * Gives the state's memory back now, instead of when the stream is collected. Any later call
   * but free() throws.
   */
  free() {
    const address = this[ADDRESS];
    if (address === 0) return;
    this[ADDRESS] = 0;
    if (streamRegistry) streamRegistry.unregister(this);
    --liveStreams;
    giveStateBack(address);
  }
}
if (typeof Symbol.dispose === "symbol") Stream.prototype[Symbol.dispose] = Stream.prototype.free;

// update() and peek(), made with the export, the value's slot and the memory's view as constants of
// their closure, so that the engine's optimised code calls the export directly and reads the value
// without loading the view (through variables: 14.3 ns an update against 12.6). Made again when the
// memory grows; one kept from before reads the value through the new view.
onViews.push((exports) => {
  const update = exports.SeriesFilterStreamUpdate;
  const peek = exports.SeriesFilterStreamPeek;
  const address = valueAddress;
  const index = valueIndex;
  const view = f32;
  const methods = {
    /** Commits bar x and returns its value (NaN where the whole-series call leaves it unwritten). */
    update(x) {
      if (typeof x !== "number") checkBar(this, x);
      const status = update(this[ADDRESS], x, address);
      if (status === STREAM_WRITTEN) return view[index] ?? f32[index];
      return status === STREAM_UNWRITTEN ? NaN : fail(this, status);
    },

    /** The value update(x) would return now, without committing x. */
    peek(x) {
      if (typeof x !== "number") checkBar(this, x);
      const status = peek(this[ADDRESS], x, address);
      if (status === STREAM_WRITTEN) return view[index] ?? f32[index];
      return status === STREAM_UNWRITTEN ? NaN : fail(this, status);
    },
  };
  for (const name of ["update", "peek"]) {
    Object.defineProperty(Stream.prototype, name, {
      value: methods[name],
      writable: true,
      configurable: true,
    });
  }
});

// The module's calls for a stream's saved form.
const streamForm = {
  what: "a saved state",
  bytes: SAVED_STREAM_BYTES,
  live: liveAddress,
  fail,
  fails: (status) => status === STREAM_BAD_STATE,
  size: () => SAVED_STREAM_BYTES,
  save: (address, at, size) => library.SeriesFilterStreamSave(address, at, size),
  restore: (address, at, size) => library.SeriesFilterStreamRestore(address, at, size),
  refusal: (stream, address, status, at) => refusal(stream, address, status, at),
};
