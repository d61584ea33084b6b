// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The raw C API: the headers' integer constants and every function of the two
// libraries, per filter in listing order, then the shared ones by name.

use std::os::raw::c_char;

/// `SERIESFILTERS_VERSION_MAJOR` of seriesfilters.h.
pub const SERIESFILTERS_VERSION_MAJOR: i32 = 1;
/// `SERIESFILTERS_VERSION_MINOR` of seriesfilters.h.
pub const SERIESFILTERS_VERSION_MINOR: i32 = 1;
/// `SERIESFILTERS_VERSION_PATCH` of seriesfilters.h.
pub const SERIESFILTERS_VERSION_PATCH: i32 = 0;
/// `SERIESFILTERS_NEVER_SETTLES` of seriesfilters_analysis.h.
pub const SERIESFILTERS_NEVER_SETTLES: i32 = -9;
/// `SERIESFILTERS_STOPS_SHORT` of seriesfilters_analysis.h.
pub const SERIESFILTERS_STOPS_SHORT: i32 = -10;
/// `SERIESFILTERS_HARDLY_MOVES` of seriesfilters_analysis.h.
pub const SERIESFILTERS_HARDLY_MOVES: i32 = -11;
/// `SERIESFILTERS_BANK_ALIGNMENT` of seriesfilters_bank.h.
pub const SERIESFILTERS_BANK_ALIGNMENT: i32 = 64;
/// `SERIESFILTERS_BANK_BUSY` of seriesfilters_bank.h.
pub const SERIESFILTERS_BANK_BUSY: i32 = -9;
/// `SERIESFILTERS_STREAM_BYTES` of seriesfilters_stream.h.
pub const SERIESFILTERS_STREAM_BYTES: i32 = 256;
/// `SERIESFILTERS_STREAM_WRITTEN` of seriesfilters_stream.h.
pub const SERIESFILTERS_STREAM_WRITTEN: i32 = 1;
/// `SERIESFILTERS_STREAM_UNWRITTEN` of seriesfilters_stream.h.
pub const SERIESFILTERS_STREAM_UNWRITTEN: i32 = 0;
/// `SERIESFILTERS_STREAM_BAD_STATE` of seriesfilters_stream.h.
pub const SERIESFILTERS_STREAM_BAD_STATE: i32 = -1;
/// `SERIESFILTERS_BAD_ARGUMENT` of seriesfilters_stream.h.
pub const SERIESFILTERS_BAD_ARGUMENT: i32 = -8;
/// `SERIESFILTERS_NAN_PROPAGATE` of seriesfilters_stream.h.
pub const SERIESFILTERS_NAN_PROPAGATE: i32 = 0;
/// `SERIESFILTERS_NAN_SKIP` of seriesfilters_stream.h.
pub const SERIESFILTERS_NAN_SKIP: i32 = 1;
/// `SERIESFILTERS_SAVED_STREAM_BYTES` of seriesfilters_stream.h.
pub const SERIESFILTERS_SAVED_STREAM_BYTES: i32 = 308;
/// `SERIESFILTERS_RESTORED` of seriesfilters_stream.h.
pub const SERIESFILTERS_RESTORED: i32 = 0;
/// Not SERIESFILTERS_SAVED_STREAM_BYTES bytes.
pub const SERIESFILTERS_SAVED_WRONG_SIZE: i32 = -2;
/// Edited, damaged, or not a saved stream.
pub const SERIESFILTERS_SAVED_DAMAGED: i32 = -3;
/// Another version of the library or the form.
pub const SERIESFILTERS_SAVED_OTHER_VERSION: i32 = -4;
/// Saved on a platform of another layout.
pub const SERIESFILTERS_SAVED_OTHER_PLATFORM: i32 = -5;
/// The state of another filter.
pub const SERIESFILTERS_SAVED_OTHER_FILTER: i32 = -6;
/// Other parameters, or another NaN policy.
pub const SERIESFILTERS_SAVED_OTHER_PARAMETERS: i32 = -7;
/// The version of the headers these declarations come from.
pub const SERIESFILTERS_VERSION_STRING: &str = "1.1.0";

/// A stream's state: a plain block of bytes, aligned like `u32`, that holds no
/// pointers (include/seriesfilters_stream.h).
#[repr(C)]
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct SeriesFilterStream {
    /// The state's words.
    pub words: [u32; 64],
}

impl SeriesFilterStream {
    /// All bytes zero: no stream until an initialiser fills it.
    pub const ZEROED: Self = SeriesFilterStream { words: [0; 64] };
}

/// A bank's memory, owned by the caller: only pointers to it are declared.
#[repr(C)]
pub struct SeriesFilterBank {
    _private: [u8; 0],
    _not_send_sync_or_unpin: core::marker::PhantomData<(*mut u8, core::marker::PhantomPinned)>,
}

extern "C" {
    // BandPass
    /// HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods. (include/seriesfilters.h)
    pub fn BandPass(input: *const f32, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn BandPassStreamInit(stream: *mut SeriesFilterStream, hp_period: i32, lp_period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn BandPassMany(series_count: i32, inputs: *const *const f32, counts: *const i32, hp_periods: *const i32, lp_periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn BandPassManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, hp_periods: *const i32, lp_periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn BandPassBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn BandPassBankInit(bank: *mut SeriesFilterBank, symbols: i32, hp_periods: *const i32, lp_periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn BandPassSkipNaN(input: *const f32, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn BandPassFromDouble(input: *const f64, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn BandPassSkipNaNFromDouble(input: *const f64, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn BandPassSettlingBars(hp_period: i32, lp_period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn BandPassResponse(hp_period: i32, lp_period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // CyberneticOscillator
    /// BandPass divided by its root mean square over the first 100 elements. (include/seriesfilters.h)
    pub fn CyberneticOscillator(input: *const f32, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn CyberneticOscillatorStreamInit(stream: *mut SeriesFilterStream, hp_period: i32, lp_period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn CyberneticOscillatorMany(series_count: i32, inputs: *const *const f32, counts: *const i32, hp_periods: *const i32, lp_periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn CyberneticOscillatorManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, hp_periods: *const i32, lp_periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn CyberneticOscillatorBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn CyberneticOscillatorBankInit(bank: *mut SeriesFilterBank, symbols: i32, hp_periods: *const i32, lp_periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn CyberneticOscillatorSkipNaN(input: *const f32, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn CyberneticOscillatorFromDouble(input: *const f64, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn CyberneticOscillatorSkipNaNFromDouble(input: *const f64, hp_period: i32, lp_period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn CyberneticOscillatorSettlingBars(hp_period: i32, lp_period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn CyberneticOscillatorResponse(hp_period: i32, lp_period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // HighPass
    /// Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0. (include/seriesfilters.h)
    pub fn HighPass(input: *const f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn HighPassStreamInit(stream: *mut SeriesFilterStream, period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn HighPassMany(series_count: i32, inputs: *const *const f32, counts: *const i32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn HighPassManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn HighPassBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn HighPassBankInit(bank: *mut SeriesFilterBank, symbols: i32, periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn HighPassSkipNaN(input: *const f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn HighPassFromDouble(input: *const f64, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn HighPassSkipNaNFromDouble(input: *const f64, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn HighPassSettlingBars(period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn HighPassResponse(period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // LaguerreFilter
    /// UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma. (include/seriesfilters.h)
    pub fn LaguerreFilter(input: *const f32, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn LaguerreFilterStreamInit(stream: *mut SeriesFilterStream, gamma: f32, period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn LaguerreFilterMany(series_count: i32, inputs: *const *const f32, counts: *const i32, gammas: *const f32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn LaguerreFilterManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, gammas: *const f32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn LaguerreFilterBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn LaguerreFilterBankInit(bank: *mut SeriesFilterBank, symbols: i32, gammas: *const f32, periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreFilterSkipNaN(input: *const f32, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreFilterFromDouble(input: *const f64, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreFilterSkipNaNFromDouble(input: *const f64, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreFilterSettlingBars(gamma: f32, period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreFilterResponse(gamma: f32, period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // LaguerreOscillator
    /// UltimateSmoother minus one Laguerre stage of itself, over its root mean square. (include/seriesfilters.h)
    pub fn LaguerreOscillator(input: *const f32, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn LaguerreOscillatorStreamInit(stream: *mut SeriesFilterStream, gamma: f32, period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn LaguerreOscillatorMany(series_count: i32, inputs: *const *const f32, counts: *const i32, gammas: *const f32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn LaguerreOscillatorManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, gammas: *const f32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn LaguerreOscillatorBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn LaguerreOscillatorBankInit(bank: *mut SeriesFilterBank, symbols: i32, gammas: *const f32, periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreOscillatorSkipNaN(input: *const f32, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreOscillatorFromDouble(input: *const f64, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreOscillatorSkipNaNFromDouble(input: *const f64, gamma: f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreOscillatorSettlingBars(gamma: f32, period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn LaguerreOscillatorResponse(gamma: f32, period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // OneEuroFilter
    /// Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves. (include/seriesfilters.h)
    pub fn OneEuroFilter(input: *const f32, min_period: i32, beta: f32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn OneEuroFilterStreamInit(stream: *mut SeriesFilterStream, min_period: i32, beta: f32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn OneEuroFilterMany(series_count: i32, inputs: *const *const f32, counts: *const i32, min_periods: *const i32, betas: *const f32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn OneEuroFilterManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, min_periods: *const i32, betas: *const f32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn OneEuroFilterBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn OneEuroFilterBankInit(bank: *mut SeriesFilterBank, symbols: i32, min_periods: *const i32, betas: *const f32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn OneEuroFilterSkipNaN(input: *const f32, min_period: i32, beta: f32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn OneEuroFilterFromDouble(input: *const f64, min_period: i32, beta: f32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn OneEuroFilterSkipNaNFromDouble(input: *const f64, min_period: i32, beta: f32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn OneEuroFilterSettlingBars(min_period: i32, beta: f32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn OneEuroFilterResponse(min_period: i32, beta: f32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // SuperSmoother
    /// Two-pole low-pass filter; elements 0 and 1 are copies of the input. (include/seriesfilters.h)
    pub fn SuperSmoother(input: *const f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn SuperSmootherStreamInit(stream: *mut SeriesFilterStream, period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn SuperSmootherMany(series_count: i32, inputs: *const *const f32, counts: *const i32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn SuperSmootherManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn SuperSmootherBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn SuperSmootherBankInit(bank: *mut SeriesFilterBank, symbols: i32, periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn SuperSmootherSkipNaN(input: *const f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn SuperSmootherFromDouble(input: *const f64, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn SuperSmootherSkipNaNFromDouble(input: *const f64, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn SuperSmootherSettlingBars(period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn SuperSmootherResponse(period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // UltimateSmoother
    /// Two-pole low-lag smoother; elements 0 to 3 are copies of the input. (include/seriesfilters.h)
    pub fn UltimateSmoother(input: *const f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_stream.h.
    pub fn UltimateSmootherStreamInit(stream: *mut SeriesFilterStream, period: i32) -> i32;
    /// See include/seriesfilters_many.h.
    pub fn UltimateSmootherMany(series_count: i32, inputs: *const *const f32, counts: *const i32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_many.h.
    pub fn UltimateSmootherManySkipNaN(series_count: i32, inputs: *const *const f32, counts: *const i32, periods: *const i32, outputs: *const *mut f32);
    /// See include/seriesfilters_bank.h.
    pub fn UltimateSmootherBankBytes(symbols: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn UltimateSmootherBankInit(bank: *mut SeriesFilterBank, symbols: i32, periods: *const i32) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn UltimateSmootherSkipNaN(input: *const f32, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn UltimateSmootherFromDouble(input: *const f64, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn UltimateSmootherSkipNaNFromDouble(input: *const f64, period: i32, count: i32, output: *mut f32);
    /// See include/seriesfilters_analysis.h.
    pub fn UltimateSmootherSettlingBars(period: i32, tolerance: f64) -> i32;
    /// See include/seriesfilters_analysis.h.
    pub fn UltimateSmootherResponse(period: i32, count: i32, periods: *const f64, gains: *mut f64, phases: *mut f64, delays: *mut f64) -> i32;
    // Shared by every filter
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankBars(bank: *const SeriesFilterBank, symbol: i32) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankGetStream(bank: *const SeriesFilterBank, symbol: i32, stream: *mut SeriesFilterStream) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankNanPolicy(bank: *const SeriesFilterBank) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankPeek(bank: *const SeriesFilterBank, bars: *const f32, present: *const u8, values: *mut f32, written: *mut u8) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankReset(bank: *mut SeriesFilterBank, symbol: i32) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankRestore(bank: *mut SeriesFilterBank, bytes: *const u8, size: i64) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankSave(bank: *const SeriesFilterBank, bytes: *mut u8, size: i64) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankSavedBytes(bank: *const SeriesFilterBank) -> i64;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankSetNanPolicy(bank: *mut SeriesFilterBank, policy: i32) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankSetStream(bank: *mut SeriesFilterBank, symbol: i32, stream: *const SeriesFilterStream) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankStatusText(status: i32) -> *const c_char;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankSymbols(bank: *const SeriesFilterBank) -> i32;
    /// See include/seriesfilters_bank.h.
    pub fn SeriesFilterBankUpdate(bank: *mut SeriesFilterBank, bars: *const f32, present: *const u8, values: *mut f32, written: *mut u8) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamBars(stream: *const SeriesFilterStream) -> i64;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamNanPolicy(stream: *const SeriesFilterStream) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamPeek(stream: *const SeriesFilterStream, x: f32, y: *mut f32) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamRestore(stream: *mut SeriesFilterStream, bytes: *const u8, size: i32) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamSave(stream: *const SeriesFilterStream, bytes: *mut u8, size: i32) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamSetNanPolicy(stream: *mut SeriesFilterStream, policy: i32) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamStatusText(status: i32) -> *const c_char;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamUpdate(stream: *mut SeriesFilterStream, x: f32, y: *mut f32) -> i32;
    /// See include/seriesfilters_stream.h.
    pub fn SeriesFilterStreamUpdateMany(stream: *mut SeriesFilterStream, input: *const f32, count: i32, output: *mut f32) -> i32;
    /// See include/seriesfilters_ext.h.
    pub fn SeriesFiltersVersion() -> i32;
    /// See include/seriesfilters_ext.h.
    pub fn SeriesFiltersVersionString() -> *const c_char;
}

/// Every function declared above, by name: the headers' functions.
pub const FUNCTION_NAMES: &[&str] = &[
    "BandPass",
    "BandPassStreamInit",
    "BandPassMany",
    "BandPassManySkipNaN",
    "BandPassBankBytes",
    "BandPassBankInit",
    "BandPassSkipNaN",
    "BandPassFromDouble",
    "BandPassSkipNaNFromDouble",
    "BandPassSettlingBars",
    "BandPassResponse",
    "CyberneticOscillator",
    "CyberneticOscillatorStreamInit",
    "CyberneticOscillatorMany",
    "CyberneticOscillatorManySkipNaN",
    "CyberneticOscillatorBankBytes",
    "CyberneticOscillatorBankInit",
    "CyberneticOscillatorSkipNaN",
    "CyberneticOscillatorFromDouble",
    "CyberneticOscillatorSkipNaNFromDouble",
    "CyberneticOscillatorSettlingBars",
    "CyberneticOscillatorResponse",
    "HighPass",
    "HighPassStreamInit",
    "HighPassMany",
    "HighPassManySkipNaN",
    "HighPassBankBytes",
    "HighPassBankInit",
    "HighPassSkipNaN",
    "HighPassFromDouble",
    "HighPassSkipNaNFromDouble",
    "HighPassSettlingBars",
    "HighPassResponse",
    "LaguerreFilter",
    "LaguerreFilterStreamInit",
    "LaguerreFilterMany",
    "LaguerreFilterManySkipNaN",
    "LaguerreFilterBankBytes",
    "LaguerreFilterBankInit",
    "LaguerreFilterSkipNaN",
    "LaguerreFilterFromDouble",
    "LaguerreFilterSkipNaNFromDouble",
    "LaguerreFilterSettlingBars",
    "LaguerreFilterResponse",
    "LaguerreOscillator",
    "LaguerreOscillatorStreamInit",
    "LaguerreOscillatorMany",
    "LaguerreOscillatorManySkipNaN",
    "LaguerreOscillatorBankBytes",
    "LaguerreOscillatorBankInit",
    "LaguerreOscillatorSkipNaN",
    "LaguerreOscillatorFromDouble",
    "LaguerreOscillatorSkipNaNFromDouble",
    "LaguerreOscillatorSettlingBars",
    "LaguerreOscillatorResponse",
    "OneEuroFilter",
    "OneEuroFilterStreamInit",
    "OneEuroFilterMany",
    "OneEuroFilterManySkipNaN",
    "OneEuroFilterBankBytes",
    "OneEuroFilterBankInit",
    "OneEuroFilterSkipNaN",
    "OneEuroFilterFromDouble",
    "OneEuroFilterSkipNaNFromDouble",
    "OneEuroFilterSettlingBars",
    "OneEuroFilterResponse",
    "SuperSmoother",
    "SuperSmootherStreamInit",
    "SuperSmootherMany",
    "SuperSmootherManySkipNaN",
    "SuperSmootherBankBytes",
    "SuperSmootherBankInit",
    "SuperSmootherSkipNaN",
    "SuperSmootherFromDouble",
    "SuperSmootherSkipNaNFromDouble",
    "SuperSmootherSettlingBars",
    "SuperSmootherResponse",
    "UltimateSmoother",
    "UltimateSmootherStreamInit",
    "UltimateSmootherMany",
    "UltimateSmootherManySkipNaN",
    "UltimateSmootherBankBytes",
    "UltimateSmootherBankInit",
    "UltimateSmootherSkipNaN",
    "UltimateSmootherFromDouble",
    "UltimateSmootherSkipNaNFromDouble",
    "UltimateSmootherSettlingBars",
    "UltimateSmootherResponse",
    "SeriesFilterBankBars",
    "SeriesFilterBankGetStream",
    "SeriesFilterBankNanPolicy",
    "SeriesFilterBankPeek",
    "SeriesFilterBankReset",
    "SeriesFilterBankRestore",
    "SeriesFilterBankSave",
    "SeriesFilterBankSavedBytes",
    "SeriesFilterBankSetNanPolicy",
    "SeriesFilterBankSetStream",
    "SeriesFilterBankStatusText",
    "SeriesFilterBankSymbols",
    "SeriesFilterBankUpdate",
    "SeriesFilterStreamBars",
    "SeriesFilterStreamNanPolicy",
    "SeriesFilterStreamPeek",
    "SeriesFilterStreamRestore",
    "SeriesFilterStreamSave",
    "SeriesFilterStreamSetNanPolicy",
    "SeriesFilterStreamStatusText",
    "SeriesFilterStreamUpdate",
    "SeriesFilterStreamUpdateMany",
    "SeriesFiltersVersion",
    "SeriesFiltersVersionString",
];

/// Pointer types for binding the per-filter functions at run time.
pub mod pointers {
    /// A pointer to `BandPass`.
    pub type BandPassFn = unsafe extern "C" fn(*const f32, i32, i32, i32, *mut f32);
    /// A pointer to `BandPassMany`.
    pub type BandPassManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const i32, *const i32, *const *mut f32);
    /// A pointer to `BandPassSkipNaN`.
    pub type BandPassSkipNaNFn = unsafe extern "C" fn(*const f32, i32, i32, i32, *mut f32);
    /// A pointer to `BandPassFromDouble`.
    pub type BandPassFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, i32, *mut f32);
    /// A pointer to `BandPassSkipNaNFromDouble`.
    pub type BandPassSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, i32, *mut f32);
    /// A pointer to `BandPassSettlingBars`.
    pub type BandPassSettlingBarsFn = unsafe extern "C" fn(i32, i32, f64) -> i32;
    /// A pointer to `BandPassResponse`.
    pub type BandPassResponseFn = unsafe extern "C" fn(i32, i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `CyberneticOscillator`.
    pub type CyberneticOscillatorFn = unsafe extern "C" fn(*const f32, i32, i32, i32, *mut f32);
    /// A pointer to `CyberneticOscillatorMany`.
    pub type CyberneticOscillatorManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const i32, *const i32, *const *mut f32);
    /// A pointer to `CyberneticOscillatorSkipNaN`.
    pub type CyberneticOscillatorSkipNaNFn = unsafe extern "C" fn(*const f32, i32, i32, i32, *mut f32);
    /// A pointer to `CyberneticOscillatorFromDouble`.
    pub type CyberneticOscillatorFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, i32, *mut f32);
    /// A pointer to `CyberneticOscillatorSkipNaNFromDouble`.
    pub type CyberneticOscillatorSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, i32, *mut f32);
    /// A pointer to `CyberneticOscillatorSettlingBars`.
    pub type CyberneticOscillatorSettlingBarsFn = unsafe extern "C" fn(i32, i32, f64) -> i32;
    /// A pointer to `CyberneticOscillatorResponse`.
    pub type CyberneticOscillatorResponseFn = unsafe extern "C" fn(i32, i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `HighPass`.
    pub type HighPassFn = unsafe extern "C" fn(*const f32, i32, i32, *mut f32);
    /// A pointer to `HighPassMany`.
    pub type HighPassManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const i32, *const *mut f32);
    /// A pointer to `HighPassSkipNaN`.
    pub type HighPassSkipNaNFn = unsafe extern "C" fn(*const f32, i32, i32, *mut f32);
    /// A pointer to `HighPassFromDouble`.
    pub type HighPassFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, *mut f32);
    /// A pointer to `HighPassSkipNaNFromDouble`.
    pub type HighPassSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, *mut f32);
    /// A pointer to `HighPassSettlingBars`.
    pub type HighPassSettlingBarsFn = unsafe extern "C" fn(i32, f64) -> i32;
    /// A pointer to `HighPassResponse`.
    pub type HighPassResponseFn = unsafe extern "C" fn(i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `LaguerreFilter`.
    pub type LaguerreFilterFn = unsafe extern "C" fn(*const f32, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreFilterMany`.
    pub type LaguerreFilterManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const f32, *const i32, *const *mut f32);
    /// A pointer to `LaguerreFilterSkipNaN`.
    pub type LaguerreFilterSkipNaNFn = unsafe extern "C" fn(*const f32, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreFilterFromDouble`.
    pub type LaguerreFilterFromDoubleFn = unsafe extern "C" fn(*const f64, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreFilterSkipNaNFromDouble`.
    pub type LaguerreFilterSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreFilterSettlingBars`.
    pub type LaguerreFilterSettlingBarsFn = unsafe extern "C" fn(f32, i32, f64) -> i32;
    /// A pointer to `LaguerreFilterResponse`.
    pub type LaguerreFilterResponseFn = unsafe extern "C" fn(f32, i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `LaguerreOscillator`.
    pub type LaguerreOscillatorFn = unsafe extern "C" fn(*const f32, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreOscillatorMany`.
    pub type LaguerreOscillatorManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const f32, *const i32, *const *mut f32);
    /// A pointer to `LaguerreOscillatorSkipNaN`.
    pub type LaguerreOscillatorSkipNaNFn = unsafe extern "C" fn(*const f32, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreOscillatorFromDouble`.
    pub type LaguerreOscillatorFromDoubleFn = unsafe extern "C" fn(*const f64, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreOscillatorSkipNaNFromDouble`.
    pub type LaguerreOscillatorSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, f32, i32, i32, *mut f32);
    /// A pointer to `LaguerreOscillatorSettlingBars`.
    pub type LaguerreOscillatorSettlingBarsFn = unsafe extern "C" fn(f32, i32, f64) -> i32;
    /// A pointer to `LaguerreOscillatorResponse`.
    pub type LaguerreOscillatorResponseFn = unsafe extern "C" fn(f32, i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `OneEuroFilter`.
    pub type OneEuroFilterFn = unsafe extern "C" fn(*const f32, i32, f32, i32, *mut f32);
    /// A pointer to `OneEuroFilterMany`.
    pub type OneEuroFilterManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const i32, *const f32, *const *mut f32);
    /// A pointer to `OneEuroFilterSkipNaN`.
    pub type OneEuroFilterSkipNaNFn = unsafe extern "C" fn(*const f32, i32, f32, i32, *mut f32);
    /// A pointer to `OneEuroFilterFromDouble`.
    pub type OneEuroFilterFromDoubleFn = unsafe extern "C" fn(*const f64, i32, f32, i32, *mut f32);
    /// A pointer to `OneEuroFilterSkipNaNFromDouble`.
    pub type OneEuroFilterSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, i32, f32, i32, *mut f32);
    /// A pointer to `OneEuroFilterSettlingBars`.
    pub type OneEuroFilterSettlingBarsFn = unsafe extern "C" fn(i32, f32, f64) -> i32;
    /// A pointer to `OneEuroFilterResponse`.
    pub type OneEuroFilterResponseFn = unsafe extern "C" fn(i32, f32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `SuperSmoother`.
    pub type SuperSmootherFn = unsafe extern "C" fn(*const f32, i32, i32, *mut f32);
    /// A pointer to `SuperSmootherMany`.
    pub type SuperSmootherManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const i32, *const *mut f32);
    /// A pointer to `SuperSmootherSkipNaN`.
    pub type SuperSmootherSkipNaNFn = unsafe extern "C" fn(*const f32, i32, i32, *mut f32);
    /// A pointer to `SuperSmootherFromDouble`.
    pub type SuperSmootherFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, *mut f32);
    /// A pointer to `SuperSmootherSkipNaNFromDouble`.
    pub type SuperSmootherSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, *mut f32);
    /// A pointer to `SuperSmootherSettlingBars`.
    pub type SuperSmootherSettlingBarsFn = unsafe extern "C" fn(i32, f64) -> i32;
    /// A pointer to `SuperSmootherResponse`.
    pub type SuperSmootherResponseFn = unsafe extern "C" fn(i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
    /// A pointer to `UltimateSmoother`.
    pub type UltimateSmootherFn = unsafe extern "C" fn(*const f32, i32, i32, *mut f32);
    /// A pointer to `UltimateSmootherMany`.
    pub type UltimateSmootherManyFn = unsafe extern "C" fn(i32, *const *const f32, *const i32, *const i32, *const *mut f32);
    /// A pointer to `UltimateSmootherSkipNaN`.
    pub type UltimateSmootherSkipNaNFn = unsafe extern "C" fn(*const f32, i32, i32, *mut f32);
    /// A pointer to `UltimateSmootherFromDouble`.
    pub type UltimateSmootherFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, *mut f32);
    /// A pointer to `UltimateSmootherSkipNaNFromDouble`.
    pub type UltimateSmootherSkipNaNFromDoubleFn = unsafe extern "C" fn(*const f64, i32, i32, *mut f32);
    /// A pointer to `UltimateSmootherSettlingBars`.
    pub type UltimateSmootherSettlingBarsFn = unsafe extern "C" fn(i32, f64) -> i32;
    /// A pointer to `UltimateSmootherResponse`.
    pub type UltimateSmootherResponseFn = unsafe extern "C" fn(i32, i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32;
}
