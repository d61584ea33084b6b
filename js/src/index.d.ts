// Types of the seriesfilters package: the library's filters over whole series, their streams (one
// bar at a time) and banks (many symbols a bar at a time), and the analysis functions.
// tools/build_package.mjs writes dist/index.d.mts and dist/index.d.cts from this file, putting the
// declarations of each filter (src/generated/filters.d.ts, made from the catalogue) at the marker.

/** A series: float32 values, or numbers rounded to float32 as the library receives them. */
export type Series = Float32Array | Float64Array | readonly number[];

/**
 * What a NaN bar does. "skip", the default: it is a gap, which leaves the filter as it was and gets
 * NaN, so that every other value is the filter's on the series without the gaps. "propagate": it
 * enters the recursion, as the C exports define (every later value NaN). Infinities are data.
 */
export type NanPolicy = "skip" | "propagate";

/** The options of a whole-series function. */
export interface SeriesOptions {
  /** What a NaN element does; "skip" by default. */
  readonly nan?: NanPolicy;
  /** A Float32Array of the series' length to write into instead of a new result. */
  readonly out?: Float32Array;
}

/** The options of a stream or a bank. */
export interface StreamOptions {
  /** What a NaN bar does; "skip" by default. */
  readonly nan?: NanPolicy;
}

/** The options of settlingBars. */
export interface SettlingOptions {
  /** The fraction within which the filter counts as settled, in (0, 1); 0.01 by default. */
  readonly tolerance?: number;
}

/** A bank's parameter: one number for every symbol, or one per symbol. */
export type PerSymbol = number | ArrayLike<number>;

/** Which symbols have a bar this tick: non-zero bytes, or booleans, one per symbol. */
export type Present = Uint8Array | Uint8ClampedArray | readonly (boolean | number)[];

/** A linear filter's response at each period asked for, in their order. */
export interface FrequencyResponse {
  readonly periods: Float64Array;
  /** The gain, |H|. */
  readonly gain: Float64Array;
  /** The phase in radians, in (-pi, pi]. */
  readonly phase: Float64Array;
  /** The group delay in bars (at Infinity: the lag at the trend). */
  readonly delay: Float64Array;
}

/**
 * Resolves once the WebAssembly module can be called, to the package's functions and classes.
 * Where the engine compiles the module at once (Node.js, today's browsers) the package is ready as
 * soon as it is loaded; code meant for any engine awaits this once before its first call.
 */
export function ready(): Promise<Omit<typeof import("@SELF@"), "default">>;

/** The library's version, as its C header gives it: "MAJOR.MINOR.PATCH". */
export const version: string;

/**
 * The most elements a whole-series function takes (2^28, so that input and output fit a 32-bit
 * WebAssembly memory); a longer series raises a RangeError. A stream's updateMany takes any length.
 */
export const maxLength: number;

/** The WebAssembly memory the package holds, and the streams and banks not yet freed or collected. */
export function memoryUsage(): {
  readonly bytes: number;
  readonly streams: number;
  readonly banks: number;
};

/**
 * A filter that has seen some bars. After bars x[0..k] have been committed, the value for bar k
 * is exactly element k of the whole-series function on x[0..k]: NaN where that leaves it
 * unwritten. With nan: "skip" (the default) a NaN bar returns NaN and changes nothing. update and
 * peek take and return numbers, which cannot carry a signalling NaN (one comes back quieted);
 * updateMany keeps every bit.
 *
 * Its 256-byte state lives in the module's memory, given back when the stream is collected or, at
 * once, by free().
 */
export class Stream {
  /** Streams are made by the classes below, one per filter. */
  protected constructor();
  /** The class's name: the filter's name and "Stream". */
  readonly name: string;
  /** The parameters it was made with, by name. */
  readonly parameters: Readonly<Record<string, number>>;
  /** What a NaN bar does. */
  readonly nan: NanPolicy;
  /** Commits bar x and returns its value. */
  update(x: number): number;
  /** The value update(x) would return now, without committing x. */
  peek(x: number): number;
  /** Commits the bars of series in order and returns their values. */
  updateMany(series: Series, out?: Float32Array): Float32Array;
  /** An independent stream in the same state. */
  copy(): this;
  /** Back to the state of a new stream with the same parameters and NaN policy. */
  reset(): this;
  /** The number of bars committed (gaps not counted). */
  readonly bars: number;
  /**
   * The saved form: 308 bytes naming the library's version, the platform, the filter, its
   * parameters and NaN policy, with a checksum.
   */
  save(): Uint8Array;
  /**
   * Takes back what save() gave (a Uint8Array or Node.js Buffer at any offset, any other view of
   * it, or an ArrayBuffer); a TypeError for another type, a RangeError that says why for bytes
   * that were edited or damaged, or are of another filter, parameters, NaN policy, version or
   * platform (the stream is left as it was).
   */
  restore(state: ArrayBufferView | ArrayBufferLike): this;
  /** Gives the state's memory back now; any later call but free() throws. */
  free(): void;
}

/**
 * The streams of many symbols of one filter, moved on by one bar each in one call: symbol s, after
 * its bars, gives exactly what a stream gives after the same bars. Its memory lives in the
 * WebAssembly memory, given back when the bank is collected or, at once, by free().
 */
export class Bank {
  /** Banks are made by the classes below, one per filter. */
  protected constructor();
  /** The class's name: the filter's name and "Bank". */
  readonly name: string;
  /** The number of symbols. */
  readonly symbols: number;
  /** What a NaN bar does: with "skip", a NaN bar is an absent symbol. */
  readonly nan: NanPolicy;
  /** Each parameter's values, one per symbol, by name (copies). */
  readonly parameters: Readonly<Record<string, Float64Array>>;
  /** One symbol's parameters, by name. */
  parametersOf(symbol: number): Readonly<Record<string, number>>;
  /**
   * One tick: bars[s] is symbol s's bar (one per symbol); `present` marks the symbols that have a
   * bar, the others keep their state. Returns each symbol's value, NaN where it has none (absent,
   * or an element the filter leaves unwritten), as a new Float32Array or in `out`.
   */
  update(bars: Series, present?: Present | null, out?: Float32Array): Float32Array;
  /** The values update() would give for the tick, committing nothing: the bars still forming. */
  peek(bars: Series, present?: Present | null, out?: Float32Array): Float32Array;
  /** Makes a symbol a filter that has seen no bar, with its parameters. */
  reset(symbol: number): this;
  /** The bars a symbol has seen. */
  bars(symbol: number): number;
  /** A new stream in the symbol's state, with its parameters and the bank's NaN policy. */
  getStream(symbol: number): Stream;
  /** Gives a symbol the state and parameters of a stream of the bank's filter. */
  setStream(symbol: number, stream: Stream): this;
  /** The saved form, checksummed, naming the filter, symbols, parameters and NaN policy. */
  save(): Uint8Array;
  /** Takes back what save() gave, as Stream.restore does, checked against this bank. */
  restore(state: ArrayBufferView | ArrayBufferLike): this;
  /** Gives the bank's memory back now; any later call but free() throws. */
  free(): void;
}

/** One parameter of a filter, from the catalogue. */
export interface ParameterInfo {
  readonly name: string;
  /** "period" (an integer of 32 bits) or "factor" (a number finite as a float32, rounded to it). */
  readonly kind: "period" | "factor";
  /** The library's type: "int32" or "float32". */
  readonly type: "int32" | "float32";
  /** The value that examples use. */
  readonly typical: number;
  /**
   * Where the filter is defined, [lowest, highest] inclusive, null where unbounded: every function,
   * stream and bank refuses a value outside it with a RangeError naming the parameter (a factor is
   * checked as the float32 it is rounded to).
   */
  readonly domain: readonly [number | null, number | null];
  /** The sensible range [lowest, highest], null where unbounded: other values in the domain are taken too. */
  readonly sensible: readonly [number | null, number | null];
  readonly summary: string;
}

/** Each filter as the catalogue describes it, in listing order (by name). */
export interface FilterInfo {
  /** Its frozen number in the library's export table, from 1 (an ABI field, not an order). */
  readonly ordinal: number;
  /** The library's name: the C export's. */
  readonly name: FilterName;
  /** The function's name here: the library's, with a lower-case first letter. */
  readonly jsName: FunctionName;
  /** The stream class's name here: the library's name and "Stream". */
  readonly streamName: StreamName;
  /** The bank class's name here: the library's name and "Bank". */
  readonly bankName: BankName;
  readonly summary: string;
  /** The elements the library may leave unwritten: NaN in a new result. */
  readonly unwritten: "none" | "first" | "all-when-scale-zero";
  /** Whether the filter is linear (a frequency response describes it). */
  readonly linear: boolean;
  /** The parameters' names, in the order the function and the stream class take them. */
  readonly parameters: readonly string[];
  /** Each parameter's kind, in the same order. */
  readonly kinds: readonly ("period" | "factor")[];
  readonly parameterInfo: readonly ParameterInfo[];
}
export const filters: readonly FilterInfo[];

// @FILTERS@
