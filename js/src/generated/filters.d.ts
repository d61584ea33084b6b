// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The declarations of every filter, which js/tools/build_package.mjs puts at the
// marker of js/src/index.d.ts.
/** The filters' names in the library. */
export type FilterName = "BandPass" | "CyberneticOscillator" | "HighPass" | "LaguerreFilter" | "LaguerreOscillator" | "OneEuroFilter" | "SuperSmoother" | "UltimateSmoother";
/** The whole-series functions' names here. */
export type FunctionName = "bandPass" | "cyberneticOscillator" | "highPass" | "laguerreFilter" | "laguerreOscillator" | "oneEuroFilter" | "superSmoother" | "ultimateSmoother";
/** The stream classes' names here. */
export type StreamName = "BandPassStream" | "CyberneticOscillatorStream" | "HighPassStream" | "LaguerreFilterStream" | "LaguerreOscillatorStream" | "OneEuroFilterStream" | "SuperSmootherStream" | "UltimateSmootherStream";
/** The bank classes' names here. */
export type BankName = "BandPassBank" | "CyberneticOscillatorBank" | "HighPassBank" | "LaguerreFilterBank" | "LaguerreOscillatorBank" | "OneEuroFilterBank" | "SuperSmootherBank" | "UltimateSmootherBank";

/**
 * HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. Every element is written.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param hpPeriod The high-pass period in bars: slower swings are removed (typically 48). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param lpPeriod The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function bandPass(series: Series, hpPeriod: number, lpPeriod: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function bandPass(series: Series, hpPeriod: number, lpPeriod: number, options: SeriesOptions): Float32Array;
/**
 * HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.
 *
 * One bar at a time: the value for bar k is element k of bandPass() on bars 0 to k.
 */
export class BandPassStream extends Stream {
  /**
   * @param hpPeriod The high-pass period in bars: slower swings are removed (typically 48). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param lpPeriod The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(hpPeriod: number, lpPeriod: number, options?: StreamOptions);
  readonly name: "BandPassStream";
}
/**
 * HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.
 *
 * A BandPassStream for each of many symbols, moved on by one bar each per update().
 */
export class BandPassBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param hpPeriod The high-pass period in bars: slower swings are removed (typically 48). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param lpPeriod The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, hpPeriod: PerSymbol, lpPeriod: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { hpPeriod: PerSymbol; lpPeriod: PerSymbol } & StreamOptions);
  readonly name: "BandPassBank";
  getStream(symbol: number): BandPassStream;
  setStream(symbol: number, stream: BandPassStream): this;
}

/**
 * BandPass divided by its root mean square over the first 100 elements.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. When the scale (an RMS) is zero, as for a series of zeros, nothing is written: every element is NaN in a new result, or as it was in `out`.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param hpPeriod The high-pass period in bars: slower swings are removed (typically 48). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param lpPeriod The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function cyberneticOscillator(series: Series, hpPeriod: number, lpPeriod: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function cyberneticOscillator(series: Series, hpPeriod: number, lpPeriod: number, options: SeriesOptions): Float32Array;
/**
 * BandPass divided by its root mean square over the first 100 elements.
 *
 * One bar at a time: the value for bar k is element k of cyberneticOscillator() on bars 0 to k.
 */
export class CyberneticOscillatorStream extends Stream {
  /**
   * @param hpPeriod The high-pass period in bars: slower swings are removed (typically 48). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param lpPeriod The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(hpPeriod: number, lpPeriod: number, options?: StreamOptions);
  readonly name: "CyberneticOscillatorStream";
}
/**
 * BandPass divided by its root mean square over the first 100 elements.
 *
 * A CyberneticOscillatorStream for each of many symbols, moved on by one bar each per update().
 */
export class CyberneticOscillatorBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param hpPeriod The high-pass period in bars: slower swings are removed (typically 48). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param lpPeriod The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, hpPeriod: PerSymbol, lpPeriod: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { hpPeriod: PerSymbol; lpPeriod: PerSymbol } & StreamOptions);
  readonly name: "CyberneticOscillatorBank";
  getStream(symbol: number): CyberneticOscillatorStream;
  setStream(symbol: number, stream: CyberneticOscillatorStream): this;
}

/**
 * Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. Every element is written.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function highPass(series: Series, period: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function highPass(series: Series, period: number, options: SeriesOptions): Float32Array;
/**
 * Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
 *
 * One bar at a time: the value for bar k is element k of highPass() on bars 0 to k.
 */
export class HighPassStream extends Stream {
  /**
   * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(period: number, options?: StreamOptions);
  readonly name: "HighPassStream";
}
/**
 * Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
 *
 * A HighPassStream for each of many symbols, moved on by one bar each per update().
 */
export class HighPassBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, period: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { period: PerSymbol } & StreamOptions);
  readonly name: "HighPassBank";
  getStream(symbol: number): HighPassStream;
  setStream(symbol: number, stream: HighPassStream): this;
}

/**
 * UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. Element 0 is left unwritten: NaN in a new result, as it was in `out`.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param gamma The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). A number, rounded to float32, from 0 to 1 (RangeError otherwise, and for NaN or a value past float32's range).
 * @param period The UltimateSmoother period in bars that feeds the Laguerre stages. Typically 20. An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function laguerreFilter(series: Series, gamma: number, period: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function laguerreFilter(series: Series, gamma: number, period: number, options: SeriesOptions): Float32Array;
/**
 * UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
 *
 * One bar at a time: the value for bar k is element k of laguerreFilter() on bars 0 to k.
 */
export class LaguerreFilterStream extends Stream {
  /**
   * @param gamma The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). A number, rounded to float32, from 0 to 1 (RangeError otherwise, and for NaN or a value past float32's range).
   * @param period The UltimateSmoother period in bars that feeds the Laguerre stages. Typically 20. An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(gamma: number, period: number, options?: StreamOptions);
  readonly name: "LaguerreFilterStream";
}
/**
 * UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
 *
 * A LaguerreFilterStream for each of many symbols, moved on by one bar each per update().
 */
export class LaguerreFilterBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param gamma The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). A number, rounded to float32, from 0 to 1 (RangeError otherwise, and for NaN or a value past float32's range). One number for every symbol, or one per symbol.
   * @param period The UltimateSmoother period in bars that feeds the Laguerre stages. Typically 20. An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, gamma: PerSymbol, period: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { gamma: PerSymbol; period: PerSymbol } & StreamOptions);
  readonly name: "LaguerreFilterBank";
  getStream(symbol: number): LaguerreFilterStream;
  setStream(symbol: number, stream: LaguerreFilterStream): this;
}

/**
 * UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. When the scale (an RMS) is zero, as for a series of zeros, nothing is written: every element is NaN in a new result, or as it was in `out`.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param gamma The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). A number, rounded to float32, from 0 to 1 (RangeError otherwise, and for NaN or a value past float32's range).
 * @param period The UltimateSmoother period in bars that feeds the Laguerre stage. Typically 20. An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function laguerreOscillator(series: Series, gamma: number, period: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function laguerreOscillator(series: Series, gamma: number, period: number, options: SeriesOptions): Float32Array;
/**
 * UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
 *
 * One bar at a time: the value for bar k is element k of laguerreOscillator() on bars 0 to k.
 */
export class LaguerreOscillatorStream extends Stream {
  /**
   * @param gamma The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). A number, rounded to float32, from 0 to 1 (RangeError otherwise, and for NaN or a value past float32's range).
   * @param period The UltimateSmoother period in bars that feeds the Laguerre stage. Typically 20. An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(gamma: number, period: number, options?: StreamOptions);
  readonly name: "LaguerreOscillatorStream";
}
/**
 * UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
 *
 * A LaguerreOscillatorStream for each of many symbols, moved on by one bar each per update().
 */
export class LaguerreOscillatorBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param gamma The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). A number, rounded to float32, from 0 to 1 (RangeError otherwise, and for NaN or a value past float32's range). One number for every symbol, or one per symbol.
   * @param period The UltimateSmoother period in bars that feeds the Laguerre stage. Typically 20. An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, gamma: PerSymbol, period: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { gamma: PerSymbol; period: PerSymbol } & StreamOptions);
  readonly name: "LaguerreOscillatorBank";
  getStream(symbol: number): LaguerreOscillatorStream;
  setStream(symbol: number, stream: LaguerreOscillatorStream): this;
}

/**
 * Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. Element 0 is left unwritten: NaN in a new result, as it was in `out`.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param minPeriod The smallest smoothing period in bars, when the series is still. Typically 10. An integer of 32 bits, at least 0 (RangeError otherwise).
 * @param beta How fast the period grows with the smoothed change (typically 0 to 1). A number, rounded to float32, at least 0 (RangeError otherwise, and for NaN or a value past float32's range).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function oneEuroFilter(series: Series, minPeriod: number, beta: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function oneEuroFilter(series: Series, minPeriod: number, beta: number, options: SeriesOptions): Float32Array;
/**
 * Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.
 *
 * One bar at a time: the value for bar k is element k of oneEuroFilter() on bars 0 to k.
 */
export class OneEuroFilterStream extends Stream {
  /**
   * @param minPeriod The smallest smoothing period in bars, when the series is still. Typically 10. An integer of 32 bits, at least 0 (RangeError otherwise).
   * @param beta How fast the period grows with the smoothed change (typically 0 to 1). A number, rounded to float32, at least 0 (RangeError otherwise, and for NaN or a value past float32's range).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(minPeriod: number, beta: number, options?: StreamOptions);
  readonly name: "OneEuroFilterStream";
}
/**
 * Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.
 *
 * A OneEuroFilterStream for each of many symbols, moved on by one bar each per update().
 */
export class OneEuroFilterBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param minPeriod The smallest smoothing period in bars, when the series is still. Typically 10. An integer of 32 bits, at least 0 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param beta How fast the period grows with the smoothed change (typically 0 to 1). A number, rounded to float32, at least 0 (RangeError otherwise, and for NaN or a value past float32's range). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, minPeriod: PerSymbol, beta: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { minPeriod: PerSymbol; beta: PerSymbol } & StreamOptions);
  readonly name: "OneEuroFilterBank";
  getStream(symbol: number): OneEuroFilterStream;
  setStream(symbol: number, stream: OneEuroFilterStream): this;
}

/**
 * Two-pole low-pass filter; elements 0 and 1 are copies of the input.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. Every element is written.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function superSmoother(series: Series, period: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function superSmoother(series: Series, period: number, options: SeriesOptions): Float32Array;
/**
 * Two-pole low-pass filter; elements 0 and 1 are copies of the input.
 *
 * One bar at a time: the value for bar k is element k of superSmoother() on bars 0 to k.
 */
export class SuperSmootherStream extends Stream {
  /**
   * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(period: number, options?: StreamOptions);
  readonly name: "SuperSmootherStream";
}
/**
 * Two-pole low-pass filter; elements 0 and 1 are copies of the input.
 *
 * A SuperSmootherStream for each of many symbols, moved on by one bar each per update().
 */
export class SuperSmootherBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, period: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { period: PerSymbol } & StreamOptions);
  readonly name: "SuperSmootherBank";
  getStream(symbol: number): SuperSmootherStream;
  setStream(symbol: number, stream: SuperSmootherStream): this;
}

/**
 * Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
 *
 * Returns the filtered series as a new Float32Array, or writes it into `out`. Every element is written.
 * With nan: "skip" (the default), NaN elements are gaps: each other element is the filter's on the series without them, and the gaps are NaN (in `out`, as they were). nan: "propagate" lets a NaN enter the recursion, as the C export does.
 * A series of another type or a parameter that is not a number is a TypeError.
 * @param series The series, element 0 the earliest.
 * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise).
 * @param out A Float32Array of the series' length to write into instead.
 * @param options nan: what a NaN element does; out: as the argument.
 */
export function ultimateSmoother(series: Series, period: number, out?: Float32Array, options?: SeriesOptions): Float32Array;
export function ultimateSmoother(series: Series, period: number, options: SeriesOptions): Float32Array;
/**
 * Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
 *
 * One bar at a time: the value for bar k is element k of ultimateSmoother() on bars 0 to k.
 */
export class UltimateSmootherStream extends Stream {
  /**
   * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise).
   * @param options nan: "skip" (the default) or "propagate".
   */
  constructor(period: number, options?: StreamOptions);
  readonly name: "UltimateSmootherStream";
}
/**
 * Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
 *
 * A UltimateSmootherStream for each of many symbols, moved on by one bar each per update().
 */
export class UltimateSmootherBank extends Bank {
  /**
   * @param symbols The number of symbols, from 1.
   * @param period The cutoff period in bars (typically 10 to 50). An integer of 32 bits, at least 1 (RangeError otherwise). One number for every symbol, or one per symbol.
   * @param options nan: "skip" (the default: a NaN bar is an absent symbol) or "propagate".
   */
  constructor(symbols: number, period: PerSymbol, options?: StreamOptions);
  /**
   * The parameters by name, each one number or one per symbol, and the options.
   */
  constructor(symbols: number, parameters: { period: PerSymbol } & StreamOptions);
  readonly name: "UltimateSmootherBank";
  getStream(symbol: number): UltimateSmootherStream;
  setStream(symbol: number, stream: UltimateSmootherStream): this;
}

/**
 * The bars the filter takes to settle: after a step of the level, and from the start of a
 * constant series, the bars until every later value lies within `tolerance` (a fraction,
 * default 0.01) of where it settles. Infinity where it never settles (unstable or NaN
 * parameters). A tolerance outside (0, 1) is a RangeError.
 */
export function settlingBars(name: "bandPass" | "BandPass", hpPeriod: number, lpPeriod: number, options?: SettlingOptions): number;
export function settlingBars(name: "cyberneticOscillator" | "CyberneticOscillator", hpPeriod: number, lpPeriod: number, options?: SettlingOptions): number;
export function settlingBars(name: "highPass" | "HighPass", period: number, options?: SettlingOptions): number;
export function settlingBars(name: "laguerreFilter" | "LaguerreFilter", gamma: number, period: number, options?: SettlingOptions): number;
export function settlingBars(name: "laguerreOscillator" | "LaguerreOscillator", gamma: number, period: number, options?: SettlingOptions): number;
export function settlingBars(name: "oneEuroFilter" | "OneEuroFilter", minPeriod: number, beta: number, options?: SettlingOptions): number;
export function settlingBars(name: "superSmoother" | "SuperSmoother", period: number, options?: SettlingOptions): number;
export function settlingBars(name: "ultimateSmoother" | "UltimateSmoother", period: number, options?: SettlingOptions): number;

/**
 * The gain, phase (radians) and group delay (bars) of a linear filter at cycles of the given
 * periods in bars (Infinity: the trend, where the delay is the lag), from the coefficients
 * it runs with. Linear: bandPass, highPass, laguerreFilter, superSmoother, ultimateSmoother; the others are a RangeError.
 */
export function response(name: "bandPass" | "BandPass", hpPeriod: number, lpPeriod: number, periods: Series): FrequencyResponse;
export function response(name: "highPass" | "HighPass", period: number, periods: Series): FrequencyResponse;
export function response(name: "laguerreFilter" | "LaguerreFilter", gamma: number, period: number, periods: Series): FrequencyResponse;
export function response(name: "superSmoother" | "SuperSmoother", period: number, periods: Series): FrequencyResponse;
export function response(name: "ultimateSmoother" | "UltimateSmoother", period: number, periods: Series): FrequencyResponse;
