// Types of the seriesfilters package: the library's eight filters over whole series, and their
// streams, one bar at a time.

/** A series: float32 values, or numbers rounded to float32 as the library receives them. */
export type Series = Float32Array | Float64Array | number[];

/**
 * Each filter returns the filtered series as float32, with NaN where the library leaves an
 * element unwritten (element 0 of laguerreFilter and oneEuroFilter, the whole of an oscillator
 * whose scale is zero). With `out`, writes into it instead and leaves those elements as they were.
 * Periods must be integers of 32 bits (RangeError otherwise); a wrong type is a TypeError.
 */
export function bandPass(
  series: Series,
  hpPeriod: number,
  lpPeriod: number,
  out?: Float32Array,
): Float32Array;
export function cyberneticOscillator(
  series: Series,
  hpPeriod: number,
  lpPeriod: number,
  out?: Float32Array,
): Float32Array;
export function highPass(series: Series, period: number, out?: Float32Array): Float32Array;
export function laguerreFilter(
  series: Series,
  gamma: number,
  period: number,
  out?: Float32Array,
): Float32Array;
export function laguerreOscillator(
  series: Series,
  gamma: number,
  period: number,
  out?: Float32Array,
): Float32Array;
export function oneEuroFilter(
  series: Series,
  minPeriod: number,
  beta: number,
  out?: Float32Array,
): Float32Array;
export function superSmoother(series: Series, period: number, out?: Float32Array): Float32Array;
export function ultimateSmoother(series: Series, period: number, out?: Float32Array): Float32Array;

/**
 * A filter that has seen some bars. After bars x[0..k] have been committed, the value for bar k
 * is exactly element k of the whole-series function on x[0..k]: NaN where that leaves it
 * unwritten. update and peek take and return numbers, which cannot carry a signalling NaN (one
 * comes back quieted); updateMany keeps every bit.
 */
export class Stream {
  /** Streams are made by the classes below, one per filter. */
  protected constructor();
  /** The class's name, e.g. "SuperSmootherStream". */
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
  /** The number of bars committed. */
  readonly bars: number;
  /** The 256 bytes of the state, for this build of the module to restore. */
  save(): Uint8Array;
  /** Takes back saved bytes; RangeError if this build did not save them. */
  restore(state: Uint8Array): this;
}

export class BandPassStream extends Stream {
  constructor(hpPeriod: number, lpPeriod: number);
}
export class CyberneticOscillatorStream extends Stream {
  constructor(hpPeriod: number, lpPeriod: number);
}
export class HighPassStream extends Stream {
  constructor(period: number);
}
export class LaguerreFilterStream extends Stream {
  constructor(gamma: number, period: number);
}
export class LaguerreOscillatorStream extends Stream {
  constructor(gamma: number, period: number);
}
export class OneEuroFilterStream extends Stream {
  constructor(minPeriod: number, beta: number);
}
export class SuperSmootherStream extends Stream {
  constructor(period: number);
}
export class UltimateSmootherStream extends Stream {
  constructor(period: number);
}

/** Each filter's names and parameters, in the library's order. */
export interface FilterInfo {
  /** The function's name here, e.g. "superSmoother". */
  readonly jsName: string;
  /** The library's name, e.g. "SuperSmoother"; its stream class is `${name}Stream`. */
  readonly name: string;
  readonly parameters: readonly string[];
  /** "period" (an integer) or "factor" (any number) for each parameter. */
  readonly kinds: readonly ("period" | "factor")[];
}
export const filters: readonly FilterInfo[];
