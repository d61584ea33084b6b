// Types of the seriesfilters package: the library's filters over whole series and their streams,
// one bar at a time. tools/build_package.mjs writes dist/index.d.mts and dist/index.d.cts from
// this file, putting the declarations of each filter, made from the catalogue, at the marker.

/** A series: float32 values, or numbers rounded to float32 as the library receives them. */
export type Series = Float32Array | Float64Array | readonly number[];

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

/** The WebAssembly memory the package holds, and the streams not yet freed or collected. */
export function memoryUsage(): { readonly bytes: number; readonly streams: number };

/**
 * A filter that has seen some bars. After bars x[0..k] have been committed, the value for bar k
 * is exactly element k of the whole-series function on x[0..k]: NaN where that leaves it
 * unwritten. update and peek take and return numbers, which cannot carry a signalling NaN (one
 * comes back quieted); updateMany keeps every bit.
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
  /** Commits bar x and returns its value. */
  update(x: number): number;
  /** The value update(x) would return now, without committing x. */
  peek(x: number): number;
  /** Commits the bars of series in order and returns their values. */
  updateMany(series: Series, out?: Float32Array): Float32Array;
  /** An independent stream in the same state. */
  copy(): this;
  /** Back to the state of a new stream with the same parameters. */
  reset(): this;
  /** The number of bars committed. */
  readonly bars: number;
  /** The 256 bytes of the state, for this build of the module to restore. */
  save(): Uint8Array;
  /**
   * Takes back bytes that save() gave (a Uint8Array or Node.js Buffer at any offset, any other
   * view of them, or an ArrayBuffer); TypeError if they are not 256 bytes, RangeError if no
   * stream of this build saved them.
   */
  restore(state: ArrayBufferView | ArrayBufferLike): this;
  /** Gives the state's memory back now; any later call but free() throws. */
  free(): void;
}

/** One parameter of a filter, from the catalogue. */
export interface ParameterInfo {
  readonly name: string;
  /** "period" (an integer of 32 bits) or "factor" (any number, rounded to float32). */
  readonly kind: "period" | "factor";
  /** The library's type: "int32" or "float32". */
  readonly type: "int32" | "float32";
  /** The value that examples use. */
  readonly typical: number;
  /** The sensible range [lowest, highest], null where unbounded; other values are taken too. */
  readonly sensible: readonly [number | null, number | null];
  readonly summary: string;
}

/** Each filter as the catalogue describes it, in the library's order. */
export interface FilterInfo {
  /** Its position in the library's export table, from 1. */
  readonly ordinal: number;
  /** The library's name: the C export's. */
  readonly name: FilterName;
  /** The function's name here: the library's, with a lower-case first letter. */
  readonly jsName: FunctionName;
  /** The stream class's name here: the library's name and "Stream". */
  readonly streamName: StreamName;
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
