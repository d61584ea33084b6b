// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// Every filter's functions, stream and bank, in listing order.

use seriesfilters_sys as sys;

use crate::bank::BankMemory;
use crate::series::{self, Unwritten};
use crate::stream::StreamState;
use crate::{check, response, settling, Error, Lanes, NanPolicy, Response};

/// The filters' names, in the order every listing shows them, as the C exports name them.
pub const FILTER_NAMES: &[&str] = &[
    "BandPass",
    "CyberneticOscillator",
    "HighPass",
    "LaguerreFilter",
    "LaguerreOscillator",
    "OneEuroFilter",
    "SuperSmoother",
    "UltimateSmoother",
];

// ---- BandPass ----

fn band_pass_parameters(function: &'static str, hp_period: i64, lp_period: i64) -> Result<(i32, i32,), Error> {
    Ok((
        check::period(function, "hp_period", hp_period, Some(1), None)?,
        check::period(function, "lp_period", lp_period, Some(1), None)?,
    ))
}

fn band_pass_slices(function: &'static str, count: usize, hp_periods: &[i32], lp_periods: &[i32]) -> Result<(), Error> {
    check::length("hp_periods", count, hp_periods.len())?;
    check::periods(function, "hp_periods", hp_periods, Some(1), None)?;
    check::length("lp_periods", count, lp_periods.len())?;
    check::periods(function, "lp_periods", lp_periods, Some(1), None)?;
    Ok(())
}

/// BandPass: HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Every element is written; with gaps skipped, the NaN elements are NaN.
///
/// - `hp_period`: The high-pass period in bars: slower swings are removed (typically 48). Domain: from 1.
/// - `lp_period`: The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::band_pass(&closes, 48, 10)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn band_pass(series: &[f32], hp_period: impl Into<i64>, lp_period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    band_pass_with(series, hp_period, lp_period, NanPolicy::Skip)
}

/// BandPass with the [`NanPolicy`] given: as [`band_pass`], which skips gaps.
///
/// ```
/// use seriesfilters::{band_pass_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = band_pass_with(&series, 48, 10, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn band_pass_with(series: &[f32], hp_period: impl Into<i64>, lp_period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    band_pass_into(series, hp_period, lp_period, nan, &mut output)?;
    Ok(output)
}

/// BandPass into `output`, which must be as long as `series`: as [`band_pass_with`], without allocating.
///
/// ```
/// use seriesfilters::{band_pass_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// band_pass_into(&closes, 48, 10, NanPolicy::Skip, &mut values)?;
/// assert!(band_pass_into(&closes, 48, 10, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn band_pass_into(series: &[f32], hp_period: impl Into<i64>, lp_period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (hp_period, lp_period,) = band_pass_parameters("band_pass", hp_period.into(), lp_period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::None;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::BandPassSkipNaN,
        NanPolicy::Propagate => sys::BandPass,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), hp_period, lp_period, count, output.as_mut_ptr()) };
    Ok(())
}

/// BandPass on many series at once, side by side in the vector lanes, with the bits of [`band_pass_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{band_pass_many, band_pass, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = band_pass_many(&[&a[..], &b[..]], &[48, 48], &[10, 10], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn band_pass_many<S: AsRef<[f32]>>(series: &[S], hp_periods: &[i32], lp_periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    band_pass_slices("band_pass_many", series.len(), hp_periods, lp_periods)?;
    let unwritten = Unwritten::None;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::BandPassManySkipNaN,
        NanPolicy::Propagate => sys::BandPassMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 hp_periods.as_ptr(), lp_periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars BandPass takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::band_pass_settling_bars(48, 10, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn band_pass_settling_bars(hp_period: impl Into<i64>, lp_period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "band_pass_settling_bars";
    let (hp_period, lp_period,) = band_pass_parameters(function, hp_period.into(), lp_period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::BandPassSettlingBars(hp_period, lp_period, tolerance) })
}

/// The frequency response of BandPass at cycles of `periods` bars (each 2 or more, or infinity for the trend), from the coefficients it runs with, in double precision.
///
/// # Errors
///
/// A parameter outside its domain, or a period below 2 or NaN, naming it.
///
/// ```
/// let response = seriesfilters::band_pass_response(48, 10, &[10.0, 50.0])?;
/// assert_eq!(response.gains.len(), 2);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn band_pass_response(hp_period: impl Into<i64>, lp_period: impl Into<i64>, periods: &[f64]) -> Result<Response, Error> {
    let (hp_period, lp_period,) = band_pass_parameters("band_pass_response", hp_period.into(), lp_period.into())?;
    response(periods, |count, periods, gains, phases, delays| {
        // SAFETY: `response` passes `count` periods and three outputs of `count`
        // elements each; the call touches nothing else.
        unsafe { sys::BandPassResponse(hp_period, lp_period, count, periods, gains, phases, delays) }
    })
}

/// BandPass one bar at a time: after bars `x[0..=k]`, [`update`](BandPassStream::update) gives element `k` of [`band_pass_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{band_pass, BandPassStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = BandPassStream::new(48, 10)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = band_pass(&closes, 48, 10)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = BandPassStream::new(48, 10)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct BandPassStream {
    hp_period: i32,
    lp_period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl BandPassStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(hp_period: impl Into<i64>, lp_period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(hp_period, lp_period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(hp_period: impl Into<i64>, lp_period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (hp_period, lp_period,) = band_pass_parameters("BandPassStream", hp_period.into(), lp_period.into())?;
        Ok(BandPassStream { hp_period, lp_period, nan, state: Self::initial(hp_period, lp_period, nan)? })
    }

    fn initial(hp_period: i32, lp_period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::BandPassStreamInit(state, hp_period, lp_period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.hp_period, self.lp_period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `hp_period` it was made with.
    pub fn hp_period(&self) -> i32 {
        self.hp_period
    }

    /// The `lp_period` it was made with.
    pub fn lp_period(&self) -> i32 {
        self.lp_period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The BandPass streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`BandPassStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::BandPassBank;
///
/// let mut bank = BandPassBank::new(&[48; 3], &[10; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct BandPassBank {
    hp_periods: Vec<i32>,
    lp_periods: Vec<i32>,
    memory: BankMemory,
}

impl BandPassBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(hp_periods: &[i32], lp_periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(hp_periods, lp_periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(hp_periods: &[i32], lp_periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        band_pass_slices("BandPassBank", hp_periods.len(), hp_periods, lp_periods)?;
        let memory = BankMemory::new(
            hp_periods.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::BandPassBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::BandPassBankInit(bank, symbols, hp_periods.as_ptr(), lp_periods.as_ptr()) },
            nan,
        )?;
        Ok(BandPassBank { hp_periods: hp_periods.to_vec(), lp_periods: lp_periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<BandPassStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(BandPassStream { hp_period: self.hp_periods[symbol], lp_period: self.lp_periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &BandPassStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.hp_periods[symbol] = stream.hp_period;
        self.lp_periods[symbol] = stream.lp_period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- CyberneticOscillator ----

fn cybernetic_oscillator_parameters(function: &'static str, hp_period: i64, lp_period: i64) -> Result<(i32, i32,), Error> {
    Ok((
        check::period(function, "hp_period", hp_period, Some(1), None)?,
        check::period(function, "lp_period", lp_period, Some(1), None)?,
    ))
}

fn cybernetic_oscillator_slices(function: &'static str, count: usize, hp_periods: &[i32], lp_periods: &[i32]) -> Result<(), Error> {
    check::length("hp_periods", count, hp_periods.len())?;
    check::periods(function, "hp_periods", hp_periods, Some(1), None)?;
    check::length("lp_periods", count, lp_periods.len())?;
    check::periods(function, "lp_periods", lp_periods, Some(1), None)?;
    Ok(())
}

/// CyberneticOscillator: BandPass divided by its root mean square over the first 100 elements.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Every element is NaN when the scale (the root mean square of the first 100 intermediate values) is zero, and so are the gaps.
///
/// - `hp_period`: The high-pass period in bars: slower swings are removed (typically 48). Domain: from 1.
/// - `lp_period`: The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10). Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::cybernetic_oscillator(&closes, 48, 10)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn cybernetic_oscillator(series: &[f32], hp_period: impl Into<i64>, lp_period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    cybernetic_oscillator_with(series, hp_period, lp_period, NanPolicy::Skip)
}

/// CyberneticOscillator with the [`NanPolicy`] given: as [`cybernetic_oscillator`], which skips gaps.
///
/// ```
/// use seriesfilters::{cybernetic_oscillator_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = cybernetic_oscillator_with(&series, 48, 10, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn cybernetic_oscillator_with(series: &[f32], hp_period: impl Into<i64>, lp_period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    cybernetic_oscillator_into(series, hp_period, lp_period, nan, &mut output)?;
    Ok(output)
}

/// CyberneticOscillator into `output`, which must be as long as `series`: as [`cybernetic_oscillator_with`], without allocating.
///
/// ```
/// use seriesfilters::{cybernetic_oscillator_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// cybernetic_oscillator_into(&closes, 48, 10, NanPolicy::Skip, &mut values)?;
/// assert!(cybernetic_oscillator_into(&closes, 48, 10, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn cybernetic_oscillator_into(series: &[f32], hp_period: impl Into<i64>, lp_period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (hp_period, lp_period,) = cybernetic_oscillator_parameters("cybernetic_oscillator", hp_period.into(), lp_period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::AllWhenScaleZero;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::CyberneticOscillatorSkipNaN,
        NanPolicy::Propagate => sys::CyberneticOscillator,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), hp_period, lp_period, count, output.as_mut_ptr()) };
    Ok(())
}

/// CyberneticOscillator on many series at once, side by side in the vector lanes, with the bits of [`cybernetic_oscillator_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{cybernetic_oscillator_many, cybernetic_oscillator, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = cybernetic_oscillator_many(&[&a[..], &b[..]], &[48, 48], &[10, 10], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn cybernetic_oscillator_many<S: AsRef<[f32]>>(series: &[S], hp_periods: &[i32], lp_periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    cybernetic_oscillator_slices("cybernetic_oscillator_many", series.len(), hp_periods, lp_periods)?;
    let unwritten = Unwritten::AllWhenScaleZero;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::CyberneticOscillatorManySkipNaN,
        NanPolicy::Propagate => sys::CyberneticOscillatorMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 hp_periods.as_ptr(), lp_periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars CyberneticOscillator takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::cybernetic_oscillator_settling_bars(48, 10, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn cybernetic_oscillator_settling_bars(hp_period: impl Into<i64>, lp_period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "cybernetic_oscillator_settling_bars";
    let (hp_period, lp_period,) = cybernetic_oscillator_parameters(function, hp_period.into(), lp_period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::CyberneticOscillatorSettlingBars(hp_period, lp_period, tolerance) })
}

/// CyberneticOscillator one bar at a time: after bars `x[0..=k]`, [`update`](CyberneticOscillatorStream::update) gives element `k` of [`cybernetic_oscillator_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{cybernetic_oscillator, CyberneticOscillatorStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = CyberneticOscillatorStream::new(48, 10)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = cybernetic_oscillator(&closes, 48, 10)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = CyberneticOscillatorStream::new(48, 10)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct CyberneticOscillatorStream {
    hp_period: i32,
    lp_period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl CyberneticOscillatorStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(hp_period: impl Into<i64>, lp_period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(hp_period, lp_period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(hp_period: impl Into<i64>, lp_period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (hp_period, lp_period,) = cybernetic_oscillator_parameters("CyberneticOscillatorStream", hp_period.into(), lp_period.into())?;
        Ok(CyberneticOscillatorStream { hp_period, lp_period, nan, state: Self::initial(hp_period, lp_period, nan)? })
    }

    fn initial(hp_period: i32, lp_period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::CyberneticOscillatorStreamInit(state, hp_period, lp_period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.hp_period, self.lp_period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `hp_period` it was made with.
    pub fn hp_period(&self) -> i32 {
        self.hp_period
    }

    /// The `lp_period` it was made with.
    pub fn lp_period(&self) -> i32 {
        self.lp_period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The CyberneticOscillator streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`CyberneticOscillatorStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::CyberneticOscillatorBank;
///
/// let mut bank = CyberneticOscillatorBank::new(&[48; 3], &[10; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct CyberneticOscillatorBank {
    hp_periods: Vec<i32>,
    lp_periods: Vec<i32>,
    memory: BankMemory,
}

impl CyberneticOscillatorBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(hp_periods: &[i32], lp_periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(hp_periods, lp_periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(hp_periods: &[i32], lp_periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        cybernetic_oscillator_slices("CyberneticOscillatorBank", hp_periods.len(), hp_periods, lp_periods)?;
        let memory = BankMemory::new(
            hp_periods.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::CyberneticOscillatorBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::CyberneticOscillatorBankInit(bank, symbols, hp_periods.as_ptr(), lp_periods.as_ptr()) },
            nan,
        )?;
        Ok(CyberneticOscillatorBank { hp_periods: hp_periods.to_vec(), lp_periods: lp_periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<CyberneticOscillatorStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(CyberneticOscillatorStream { hp_period: self.hp_periods[symbol], lp_period: self.lp_periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &CyberneticOscillatorStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.hp_periods[symbol] = stream.hp_period;
        self.lp_periods[symbol] = stream.lp_period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- HighPass ----

fn high_pass_parameters(function: &'static str, period: i64) -> Result<(i32,), Error> {
    Ok((
        check::period(function, "period", period, Some(1), None)?,
    ))
}

fn high_pass_slices(function: &'static str, count: usize, periods: &[i32]) -> Result<(), Error> {
    check::length("periods", count, periods.len())?;
    check::periods(function, "periods", periods, Some(1), None)?;
    Ok(())
}

/// HighPass: Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Every element is written; with gaps skipped, the NaN elements are NaN.
///
/// - `period`: The cutoff period in bars (typically 10 to 50). Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::high_pass(&closes, 20)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn high_pass(series: &[f32], period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    high_pass_with(series, period, NanPolicy::Skip)
}

/// HighPass with the [`NanPolicy`] given: as [`high_pass`], which skips gaps.
///
/// ```
/// use seriesfilters::{high_pass_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = high_pass_with(&series, 20, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn high_pass_with(series: &[f32], period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    high_pass_into(series, period, nan, &mut output)?;
    Ok(output)
}

/// HighPass into `output`, which must be as long as `series`: as [`high_pass_with`], without allocating.
///
/// ```
/// use seriesfilters::{high_pass_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// high_pass_into(&closes, 20, NanPolicy::Skip, &mut values)?;
/// assert!(high_pass_into(&closes, 20, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn high_pass_into(series: &[f32], period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (period,) = high_pass_parameters("high_pass", period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::None;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::HighPassSkipNaN,
        NanPolicy::Propagate => sys::HighPass,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), period, count, output.as_mut_ptr()) };
    Ok(())
}

/// HighPass on many series at once, side by side in the vector lanes, with the bits of [`high_pass_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{high_pass_many, high_pass, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = high_pass_many(&[&a[..], &b[..]], &[20, 20], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn high_pass_many<S: AsRef<[f32]>>(series: &[S], periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    high_pass_slices("high_pass_many", series.len(), periods)?;
    let unwritten = Unwritten::None;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::HighPassManySkipNaN,
        NanPolicy::Propagate => sys::HighPassMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars HighPass takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::high_pass_settling_bars(20, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn high_pass_settling_bars(period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "high_pass_settling_bars";
    let (period,) = high_pass_parameters(function, period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::HighPassSettlingBars(period, tolerance) })
}

/// The frequency response of HighPass at cycles of `periods` bars (each 2 or more, or infinity for the trend), from the coefficients it runs with, in double precision.
///
/// # Errors
///
/// A parameter outside its domain, or a period below 2 or NaN, naming it.
///
/// ```
/// let response = seriesfilters::high_pass_response(20, &[10.0, 50.0])?;
/// assert_eq!(response.gains.len(), 2);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn high_pass_response(period: impl Into<i64>, periods: &[f64]) -> Result<Response, Error> {
    let (period,) = high_pass_parameters("high_pass_response", period.into())?;
    response(periods, |count, periods, gains, phases, delays| {
        // SAFETY: `response` passes `count` periods and three outputs of `count`
        // elements each; the call touches nothing else.
        unsafe { sys::HighPassResponse(period, count, periods, gains, phases, delays) }
    })
}

/// HighPass one bar at a time: after bars `x[0..=k]`, [`update`](HighPassStream::update) gives element `k` of [`high_pass_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{high_pass, HighPassStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = HighPassStream::new(20)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = high_pass(&closes, 20)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = HighPassStream::new(20)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct HighPassStream {
    period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl HighPassStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (period,) = high_pass_parameters("HighPassStream", period.into())?;
        Ok(HighPassStream { period, nan, state: Self::initial(period, nan)? })
    }

    fn initial(period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::HighPassStreamInit(state, period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `period` it was made with.
    pub fn period(&self) -> i32 {
        self.period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The HighPass streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`HighPassStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::HighPassBank;
///
/// let mut bank = HighPassBank::new(&[20; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct HighPassBank {
    periods: Vec<i32>,
    memory: BankMemory,
}

impl HighPassBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        high_pass_slices("HighPassBank", periods.len(), periods)?;
        let memory = BankMemory::new(
            periods.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::HighPassBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::HighPassBankInit(bank, symbols, periods.as_ptr()) },
            nan,
        )?;
        Ok(HighPassBank { periods: periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<HighPassStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(HighPassStream { period: self.periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &HighPassStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.periods[symbol] = stream.period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- LaguerreFilter ----

fn laguerre_filter_parameters(function: &'static str, gamma: f64, period: i64) -> Result<(f32, i32,), Error> {
    Ok((
        check::factor(function, "gamma", gamma, Some(0.0), Some(1.0))?,
        check::period(function, "period", period, Some(1), None)?,
    ))
}

fn laguerre_filter_slices(function: &'static str, count: usize, gammas: &[f32], periods: &[i32]) -> Result<(), Error> {
    check::length("gammas", count, gammas.len())?;
    check::factors(function, "gammas", gammas, Some(0.0), Some(1.0))?;
    check::length("periods", count, periods.len())?;
    check::periods(function, "periods", periods, Some(1), None)?;
    Ok(())
}

/// LaguerreFilter: UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Element 0 is NaN (the filter never writes it; with gaps skipped, the first element that is not NaN), and so are the gaps.
///
/// - `gamma`: The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). Domain: from 0 to 1.
/// - `period`: The UltimateSmoother period in bars that feeds the Laguerre stages. Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::laguerre_filter(&closes, 0.8, 20)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_filter(series: &[f32], gamma: impl Into<f64>, period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    laguerre_filter_with(series, gamma, period, NanPolicy::Skip)
}

/// LaguerreFilter with the [`NanPolicy`] given: as [`laguerre_filter`], which skips gaps.
///
/// ```
/// use seriesfilters::{laguerre_filter_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = laguerre_filter_with(&series, 0.8, 20, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_filter_with(series: &[f32], gamma: impl Into<f64>, period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    laguerre_filter_into(series, gamma, period, nan, &mut output)?;
    Ok(output)
}

/// LaguerreFilter into `output`, which must be as long as `series`: as [`laguerre_filter_with`], without allocating.
///
/// ```
/// use seriesfilters::{laguerre_filter_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// laguerre_filter_into(&closes, 0.8, 20, NanPolicy::Skip, &mut values)?;
/// assert!(laguerre_filter_into(&closes, 0.8, 20, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_filter_into(series: &[f32], gamma: impl Into<f64>, period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (gamma, period,) = laguerre_filter_parameters("laguerre_filter", gamma.into(), period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::First;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::LaguerreFilterSkipNaN,
        NanPolicy::Propagate => sys::LaguerreFilter,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), gamma, period, count, output.as_mut_ptr()) };
    Ok(())
}

/// LaguerreFilter on many series at once, side by side in the vector lanes, with the bits of [`laguerre_filter_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{laguerre_filter_many, laguerre_filter, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = laguerre_filter_many(&[&a[..], &b[..]], &[0.8, 0.8], &[20, 20], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_filter_many<S: AsRef<[f32]>>(series: &[S], gammas: &[f32], periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    laguerre_filter_slices("laguerre_filter_many", series.len(), gammas, periods)?;
    let unwritten = Unwritten::First;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::LaguerreFilterManySkipNaN,
        NanPolicy::Propagate => sys::LaguerreFilterMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 gammas.as_ptr(), periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars LaguerreFilter takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::laguerre_filter_settling_bars(0.8, 20, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_filter_settling_bars(gamma: impl Into<f64>, period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "laguerre_filter_settling_bars";
    let (gamma, period,) = laguerre_filter_parameters(function, gamma.into(), period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::LaguerreFilterSettlingBars(gamma, period, tolerance) })
}

/// The frequency response of LaguerreFilter at cycles of `periods` bars (each 2 or more, or infinity for the trend), from the coefficients it runs with, in double precision.
///
/// # Errors
///
/// A parameter outside its domain, or a period below 2 or NaN, naming it.
///
/// ```
/// let response = seriesfilters::laguerre_filter_response(0.8, 20, &[10.0, 50.0])?;
/// assert_eq!(response.gains.len(), 2);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_filter_response(gamma: impl Into<f64>, period: impl Into<i64>, periods: &[f64]) -> Result<Response, Error> {
    let (gamma, period,) = laguerre_filter_parameters("laguerre_filter_response", gamma.into(), period.into())?;
    response(periods, |count, periods, gains, phases, delays| {
        // SAFETY: `response` passes `count` periods and three outputs of `count`
        // elements each; the call touches nothing else.
        unsafe { sys::LaguerreFilterResponse(gamma, period, count, periods, gains, phases, delays) }
    })
}

/// LaguerreFilter one bar at a time: after bars `x[0..=k]`, [`update`](LaguerreFilterStream::update) gives element `k` of [`laguerre_filter_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{laguerre_filter, LaguerreFilterStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = LaguerreFilterStream::new(0.8, 20)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = laguerre_filter(&closes, 0.8, 20)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = LaguerreFilterStream::new(0.8, 20)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct LaguerreFilterStream {
    gamma: f32,
    period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl LaguerreFilterStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(gamma: impl Into<f64>, period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(gamma, period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(gamma: impl Into<f64>, period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (gamma, period,) = laguerre_filter_parameters("LaguerreFilterStream", gamma.into(), period.into())?;
        Ok(LaguerreFilterStream { gamma, period, nan, state: Self::initial(gamma, period, nan)? })
    }

    fn initial(gamma: f32, period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::LaguerreFilterStreamInit(state, gamma, period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.gamma, self.period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `gamma` it was made with.
    pub fn gamma(&self) -> f32 {
        self.gamma
    }

    /// The `period` it was made with.
    pub fn period(&self) -> i32 {
        self.period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The LaguerreFilter streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`LaguerreFilterStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::LaguerreFilterBank;
///
/// let mut bank = LaguerreFilterBank::new(&[0.8; 3], &[20; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct LaguerreFilterBank {
    gammas: Vec<f32>,
    periods: Vec<i32>,
    memory: BankMemory,
}

impl LaguerreFilterBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(gammas: &[f32], periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(gammas, periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(gammas: &[f32], periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        laguerre_filter_slices("LaguerreFilterBank", gammas.len(), gammas, periods)?;
        let memory = BankMemory::new(
            gammas.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::LaguerreFilterBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::LaguerreFilterBankInit(bank, symbols, gammas.as_ptr(), periods.as_ptr()) },
            nan,
        )?;
        Ok(LaguerreFilterBank { gammas: gammas.to_vec(), periods: periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<LaguerreFilterStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(LaguerreFilterStream { gamma: self.gammas[symbol], period: self.periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &LaguerreFilterStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.gammas[symbol] = stream.gamma;
        self.periods[symbol] = stream.period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- LaguerreOscillator ----

fn laguerre_oscillator_parameters(function: &'static str, gamma: f64, period: i64) -> Result<(f32, i32,), Error> {
    Ok((
        check::factor(function, "gamma", gamma, Some(0.0), Some(1.0))?,
        check::period(function, "period", period, Some(1), None)?,
    ))
}

fn laguerre_oscillator_slices(function: &'static str, count: usize, gammas: &[f32], periods: &[i32]) -> Result<(), Error> {
    check::length("gammas", count, gammas.len())?;
    check::factors(function, "gammas", gammas, Some(0.0), Some(1.0))?;
    check::length("periods", count, periods.len())?;
    check::periods(function, "periods", periods, Some(1), None)?;
    Ok(())
}

/// LaguerreOscillator: UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Every element is NaN when the scale (the root mean square of the first 100 intermediate values) is zero, and so are the gaps.
///
/// - `gamma`: The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8). Domain: from 0 to 1.
/// - `period`: The UltimateSmoother period in bars that feeds the Laguerre stage. Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::laguerre_oscillator(&closes, 0.8, 20)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_oscillator(series: &[f32], gamma: impl Into<f64>, period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    laguerre_oscillator_with(series, gamma, period, NanPolicy::Skip)
}

/// LaguerreOscillator with the [`NanPolicy`] given: as [`laguerre_oscillator`], which skips gaps.
///
/// ```
/// use seriesfilters::{laguerre_oscillator_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = laguerre_oscillator_with(&series, 0.8, 20, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_oscillator_with(series: &[f32], gamma: impl Into<f64>, period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    laguerre_oscillator_into(series, gamma, period, nan, &mut output)?;
    Ok(output)
}

/// LaguerreOscillator into `output`, which must be as long as `series`: as [`laguerre_oscillator_with`], without allocating.
///
/// ```
/// use seriesfilters::{laguerre_oscillator_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// laguerre_oscillator_into(&closes, 0.8, 20, NanPolicy::Skip, &mut values)?;
/// assert!(laguerre_oscillator_into(&closes, 0.8, 20, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_oscillator_into(series: &[f32], gamma: impl Into<f64>, period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (gamma, period,) = laguerre_oscillator_parameters("laguerre_oscillator", gamma.into(), period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::AllWhenScaleZero;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::LaguerreOscillatorSkipNaN,
        NanPolicy::Propagate => sys::LaguerreOscillator,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), gamma, period, count, output.as_mut_ptr()) };
    Ok(())
}

/// LaguerreOscillator on many series at once, side by side in the vector lanes, with the bits of [`laguerre_oscillator_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{laguerre_oscillator_many, laguerre_oscillator, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = laguerre_oscillator_many(&[&a[..], &b[..]], &[0.8, 0.8], &[20, 20], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_oscillator_many<S: AsRef<[f32]>>(series: &[S], gammas: &[f32], periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    laguerre_oscillator_slices("laguerre_oscillator_many", series.len(), gammas, periods)?;
    let unwritten = Unwritten::AllWhenScaleZero;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::LaguerreOscillatorManySkipNaN,
        NanPolicy::Propagate => sys::LaguerreOscillatorMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 gammas.as_ptr(), periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars LaguerreOscillator takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::laguerre_oscillator_settling_bars(0.8, 20, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn laguerre_oscillator_settling_bars(gamma: impl Into<f64>, period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "laguerre_oscillator_settling_bars";
    let (gamma, period,) = laguerre_oscillator_parameters(function, gamma.into(), period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::LaguerreOscillatorSettlingBars(gamma, period, tolerance) })
}

/// LaguerreOscillator one bar at a time: after bars `x[0..=k]`, [`update`](LaguerreOscillatorStream::update) gives element `k` of [`laguerre_oscillator_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{laguerre_oscillator, LaguerreOscillatorStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = LaguerreOscillatorStream::new(0.8, 20)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = laguerre_oscillator(&closes, 0.8, 20)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = LaguerreOscillatorStream::new(0.8, 20)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct LaguerreOscillatorStream {
    gamma: f32,
    period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl LaguerreOscillatorStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(gamma: impl Into<f64>, period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(gamma, period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(gamma: impl Into<f64>, period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (gamma, period,) = laguerre_oscillator_parameters("LaguerreOscillatorStream", gamma.into(), period.into())?;
        Ok(LaguerreOscillatorStream { gamma, period, nan, state: Self::initial(gamma, period, nan)? })
    }

    fn initial(gamma: f32, period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::LaguerreOscillatorStreamInit(state, gamma, period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.gamma, self.period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `gamma` it was made with.
    pub fn gamma(&self) -> f32 {
        self.gamma
    }

    /// The `period` it was made with.
    pub fn period(&self) -> i32 {
        self.period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The LaguerreOscillator streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`LaguerreOscillatorStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::LaguerreOscillatorBank;
///
/// let mut bank = LaguerreOscillatorBank::new(&[0.8; 3], &[20; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct LaguerreOscillatorBank {
    gammas: Vec<f32>,
    periods: Vec<i32>,
    memory: BankMemory,
}

impl LaguerreOscillatorBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(gammas: &[f32], periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(gammas, periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(gammas: &[f32], periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        laguerre_oscillator_slices("LaguerreOscillatorBank", gammas.len(), gammas, periods)?;
        let memory = BankMemory::new(
            gammas.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::LaguerreOscillatorBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::LaguerreOscillatorBankInit(bank, symbols, gammas.as_ptr(), periods.as_ptr()) },
            nan,
        )?;
        Ok(LaguerreOscillatorBank { gammas: gammas.to_vec(), periods: periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<LaguerreOscillatorStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(LaguerreOscillatorStream { gamma: self.gammas[symbol], period: self.periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &LaguerreOscillatorStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.gammas[symbol] = stream.gamma;
        self.periods[symbol] = stream.period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- OneEuroFilter ----

fn one_euro_filter_parameters(function: &'static str, min_period: i64, beta: f64) -> Result<(i32, f32,), Error> {
    Ok((
        check::period(function, "min_period", min_period, Some(0), None)?,
        check::factor(function, "beta", beta, Some(0.0), None)?,
    ))
}

fn one_euro_filter_slices(function: &'static str, count: usize, min_periods: &[i32], betas: &[f32]) -> Result<(), Error> {
    check::length("min_periods", count, min_periods.len())?;
    check::periods(function, "min_periods", min_periods, Some(0), None)?;
    check::length("betas", count, betas.len())?;
    check::factors(function, "betas", betas, Some(0.0), None)?;
    Ok(())
}

/// OneEuroFilter: Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Element 0 is NaN (the filter never writes it; with gaps skipped, the first element that is not NaN), and so are the gaps.
///
/// - `min_period`: The smallest smoothing period in bars, when the series is still. Domain: from 0.
/// - `beta`: How fast the period grows with the smoothed change (typically 0 to 1). Domain: from 0.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::one_euro_filter(&closes, 10, 0.5)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn one_euro_filter(series: &[f32], min_period: impl Into<i64>, beta: impl Into<f64>) -> Result<Vec<f32>, Error> {
    one_euro_filter_with(series, min_period, beta, NanPolicy::Skip)
}

/// OneEuroFilter with the [`NanPolicy`] given: as [`one_euro_filter`], which skips gaps.
///
/// ```
/// use seriesfilters::{one_euro_filter_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = one_euro_filter_with(&series, 10, 0.5, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn one_euro_filter_with(series: &[f32], min_period: impl Into<i64>, beta: impl Into<f64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    one_euro_filter_into(series, min_period, beta, nan, &mut output)?;
    Ok(output)
}

/// OneEuroFilter into `output`, which must be as long as `series`: as [`one_euro_filter_with`], without allocating.
///
/// ```
/// use seriesfilters::{one_euro_filter_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// one_euro_filter_into(&closes, 10, 0.5, NanPolicy::Skip, &mut values)?;
/// assert!(one_euro_filter_into(&closes, 10, 0.5, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn one_euro_filter_into(series: &[f32], min_period: impl Into<i64>, beta: impl Into<f64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (min_period, beta,) = one_euro_filter_parameters("one_euro_filter", min_period.into(), beta.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::First;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::OneEuroFilterSkipNaN,
        NanPolicy::Propagate => sys::OneEuroFilter,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), min_period, beta, count, output.as_mut_ptr()) };
    Ok(())
}

/// OneEuroFilter on many series at once, side by side in the vector lanes, with the bits of [`one_euro_filter_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{one_euro_filter_many, one_euro_filter, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = one_euro_filter_many(&[&a[..], &b[..]], &[10, 10], &[0.5, 0.5], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn one_euro_filter_many<S: AsRef<[f32]>>(series: &[S], min_periods: &[i32], betas: &[f32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    one_euro_filter_slices("one_euro_filter_many", series.len(), min_periods, betas)?;
    let unwritten = Unwritten::First;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::OneEuroFilterManySkipNaN,
        NanPolicy::Propagate => sys::OneEuroFilterMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 min_periods.as_ptr(), betas.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars OneEuroFilter takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::one_euro_filter_settling_bars(10, 0.5, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn one_euro_filter_settling_bars(min_period: impl Into<i64>, beta: impl Into<f64>, tolerance: f64) -> Result<u32, Error> {
    let function = "one_euro_filter_settling_bars";
    let (min_period, beta,) = one_euro_filter_parameters(function, min_period.into(), beta.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::OneEuroFilterSettlingBars(min_period, beta, tolerance) })
}

/// OneEuroFilter one bar at a time: after bars `x[0..=k]`, [`update`](OneEuroFilterStream::update) gives element `k` of [`one_euro_filter_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{one_euro_filter, OneEuroFilterStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = OneEuroFilterStream::new(10, 0.5)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = one_euro_filter(&closes, 10, 0.5)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = OneEuroFilterStream::new(10, 0.5)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct OneEuroFilterStream {
    min_period: i32,
    beta: f32,
    nan: NanPolicy,
    state: StreamState,
}

impl OneEuroFilterStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(min_period: impl Into<i64>, beta: impl Into<f64>) -> Result<Self, Error> {
        Self::with_nan(min_period, beta, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(min_period: impl Into<i64>, beta: impl Into<f64>, nan: NanPolicy) -> Result<Self, Error> {
        let (min_period, beta,) = one_euro_filter_parameters("OneEuroFilterStream", min_period.into(), beta.into())?;
        Ok(OneEuroFilterStream { min_period, beta, nan, state: Self::initial(min_period, beta, nan)? })
    }

    fn initial(min_period: i32, beta: f32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::OneEuroFilterStreamInit(state, min_period, beta) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.min_period, self.beta, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `min_period` it was made with.
    pub fn min_period(&self) -> i32 {
        self.min_period
    }

    /// The `beta` it was made with.
    pub fn beta(&self) -> f32 {
        self.beta
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The OneEuroFilter streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`OneEuroFilterStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::OneEuroFilterBank;
///
/// let mut bank = OneEuroFilterBank::new(&[10; 3], &[0.5; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct OneEuroFilterBank {
    min_periods: Vec<i32>,
    betas: Vec<f32>,
    memory: BankMemory,
}

impl OneEuroFilterBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(min_periods: &[i32], betas: &[f32]) -> Result<Self, Error> {
        Self::with_nan(min_periods, betas, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(min_periods: &[i32], betas: &[f32], nan: NanPolicy) -> Result<Self, Error> {
        one_euro_filter_slices("OneEuroFilterBank", min_periods.len(), min_periods, betas)?;
        let memory = BankMemory::new(
            min_periods.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::OneEuroFilterBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::OneEuroFilterBankInit(bank, symbols, min_periods.as_ptr(), betas.as_ptr()) },
            nan,
        )?;
        Ok(OneEuroFilterBank { min_periods: min_periods.to_vec(), betas: betas.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<OneEuroFilterStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(OneEuroFilterStream { min_period: self.min_periods[symbol], beta: self.betas[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &OneEuroFilterStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.min_periods[symbol] = stream.min_period;
        self.betas[symbol] = stream.beta;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- SuperSmoother ----

fn super_smoother_parameters(function: &'static str, period: i64) -> Result<(i32,), Error> {
    Ok((
        check::period(function, "period", period, Some(1), None)?,
    ))
}

fn super_smoother_slices(function: &'static str, count: usize, periods: &[i32]) -> Result<(), Error> {
    check::length("periods", count, periods.len())?;
    check::periods(function, "periods", periods, Some(1), None)?;
    Ok(())
}

/// SuperSmoother: Two-pole low-pass filter; elements 0 and 1 are copies of the input.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Every element is written; with gaps skipped, the NaN elements are NaN.
///
/// - `period`: The cutoff period in bars (typically 10 to 50). Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::super_smoother(&closes, 20)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn super_smoother(series: &[f32], period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    super_smoother_with(series, period, NanPolicy::Skip)
}

/// SuperSmoother with the [`NanPolicy`] given: as [`super_smoother`], which skips gaps.
///
/// ```
/// use seriesfilters::{super_smoother_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = super_smoother_with(&series, 20, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn super_smoother_with(series: &[f32], period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    super_smoother_into(series, period, nan, &mut output)?;
    Ok(output)
}

/// SuperSmoother into `output`, which must be as long as `series`: as [`super_smoother_with`], without allocating.
///
/// ```
/// use seriesfilters::{super_smoother_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// super_smoother_into(&closes, 20, NanPolicy::Skip, &mut values)?;
/// assert!(super_smoother_into(&closes, 20, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn super_smoother_into(series: &[f32], period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (period,) = super_smoother_parameters("super_smoother", period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::None;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::SuperSmootherSkipNaN,
        NanPolicy::Propagate => sys::SuperSmoother,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), period, count, output.as_mut_ptr()) };
    Ok(())
}

/// SuperSmoother on many series at once, side by side in the vector lanes, with the bits of [`super_smoother_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{super_smoother_many, super_smoother, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = super_smoother_many(&[&a[..], &b[..]], &[20, 20], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn super_smoother_many<S: AsRef<[f32]>>(series: &[S], periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    super_smoother_slices("super_smoother_many", series.len(), periods)?;
    let unwritten = Unwritten::None;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::SuperSmootherManySkipNaN,
        NanPolicy::Propagate => sys::SuperSmootherMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars SuperSmoother takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::super_smoother_settling_bars(20, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn super_smoother_settling_bars(period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "super_smoother_settling_bars";
    let (period,) = super_smoother_parameters(function, period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::SuperSmootherSettlingBars(period, tolerance) })
}

/// The frequency response of SuperSmoother at cycles of `periods` bars (each 2 or more, or infinity for the trend), from the coefficients it runs with, in double precision.
///
/// # Errors
///
/// A parameter outside its domain, or a period below 2 or NaN, naming it.
///
/// ```
/// let response = seriesfilters::super_smoother_response(20, &[10.0, 50.0])?;
/// assert_eq!(response.gains.len(), 2);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn super_smoother_response(period: impl Into<i64>, periods: &[f64]) -> Result<Response, Error> {
    let (period,) = super_smoother_parameters("super_smoother_response", period.into())?;
    response(periods, |count, periods, gains, phases, delays| {
        // SAFETY: `response` passes `count` periods and three outputs of `count`
        // elements each; the call touches nothing else.
        unsafe { sys::SuperSmootherResponse(period, count, periods, gains, phases, delays) }
    })
}

/// SuperSmoother one bar at a time: after bars `x[0..=k]`, [`update`](SuperSmootherStream::update) gives element `k` of [`super_smoother_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{super_smoother, SuperSmootherStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = SuperSmootherStream::new(20)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = super_smoother(&closes, 20)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = SuperSmootherStream::new(20)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct SuperSmootherStream {
    period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl SuperSmootherStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (period,) = super_smoother_parameters("SuperSmootherStream", period.into())?;
        Ok(SuperSmootherStream { period, nan, state: Self::initial(period, nan)? })
    }

    fn initial(period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::SuperSmootherStreamInit(state, period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `period` it was made with.
    pub fn period(&self) -> i32 {
        self.period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The SuperSmoother streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`SuperSmootherStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::SuperSmootherBank;
///
/// let mut bank = SuperSmootherBank::new(&[20; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct SuperSmootherBank {
    periods: Vec<i32>,
    memory: BankMemory,
}

impl SuperSmootherBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        super_smoother_slices("SuperSmootherBank", periods.len(), periods)?;
        let memory = BankMemory::new(
            periods.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::SuperSmootherBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::SuperSmootherBankInit(bank, symbols, periods.as_ptr()) },
            nan,
        )?;
        Ok(SuperSmootherBank { periods: periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<SuperSmootherStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(SuperSmootherStream { period: self.periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &SuperSmootherStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.periods[symbol] = stream.period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}

// ---- UltimateSmoother ----

fn ultimate_smoother_parameters(function: &'static str, period: i64) -> Result<(i32,), Error> {
    Ok((
        check::period(function, "period", period, Some(1), None)?,
    ))
}

fn ultimate_smoother_slices(function: &'static str, count: usize, periods: &[i32]) -> Result<(), Error> {
    check::length("periods", count, periods.len())?;
    check::periods(function, "periods", periods, Some(1), None)?;
    Ok(())
}

/// UltimateSmoother: Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
///
/// Runs on `series` with NaN elements as gaps and returns a new series of its length. Every element is written; with gaps skipped, the NaN elements are NaN.
///
/// - `period`: The cutoff period in bars (typically 10 to 50). Domain: from 1.
///
/// # Errors
///
/// A parameter outside its domain (periods outside 32 bits, factors NaN or not finite as `f32`), or a series of 2^31 elements or more.
///
/// ```
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let values = seriesfilters::ultimate_smoother(&closes, 20)?;
/// assert_eq!(values.len(), closes.len());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn ultimate_smoother(series: &[f32], period: impl Into<i64>) -> Result<Vec<f32>, Error> {
    ultimate_smoother_with(series, period, NanPolicy::Skip)
}

/// UltimateSmoother with the [`NanPolicy`] given: as [`ultimate_smoother`], which skips gaps.
///
/// ```
/// use seriesfilters::{ultimate_smoother_with, NanPolicy};
///
/// let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];
/// let values = ultimate_smoother_with(&series, 20, NanPolicy::Propagate)?;
/// assert!(values[5].is_nan()); // the NaN entered the recursion
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn ultimate_smoother_with(series: &[f32], period: impl Into<i64>, nan: NanPolicy) -> Result<Vec<f32>, Error> {
    let mut output = series::zeroed(series.len());
    ultimate_smoother_into(series, period, nan, &mut output)?;
    Ok(output)
}

/// UltimateSmoother into `output`, which must be as long as `series`: as [`ultimate_smoother_with`], without allocating.
///
/// ```
/// use seriesfilters::{ultimate_smoother_into, NanPolicy};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut values = [0.0; 8];
/// ultimate_smoother_into(&closes, 20, NanPolicy::Skip, &mut values)?;
/// assert!(ultimate_smoother_into(&closes, 20, NanPolicy::Skip, &mut [0.0; 3]).is_err());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn ultimate_smoother_into(series: &[f32], period: impl Into<i64>, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {
    let (period,) = ultimate_smoother_parameters("ultimate_smoother", period.into())?;
    check::length("output", series.len(), output.len())?;
    let count = check::count("series", series.len())?;
    let unwritten = Unwritten::None;
    series::prepare(unwritten, nan, output);
    let function = match nan {
        NanPolicy::Skip => sys::UltimateSmootherSkipNaN,
        NanPolicy::Propagate => sys::UltimateSmoother,
    };
    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the
    // call reads series[0..count] and writes output[0..count] only.
    unsafe { function(series.as_ptr(), period, count, output.as_mut_ptr()) };
    Ok(())
}

/// UltimateSmoother on many series at once, side by side in the vector lanes, with the bits of [`ultimate_smoother_with`] on each: series `i` with element `i` of each parameter's slice (one value per series). The series need not share a length.
///
/// # Errors
///
/// A parameter's slice of another length than `series`, or an element of it outside the domain.
///
/// ```
/// use seriesfilters::{ultimate_smoother_many, ultimate_smoother, NanPolicy};
///
/// let a = [100.0, 101.0, 103.0, 102.0, 105.0];
/// let b = [10.0, 11.0, 12.0];
/// let both = ultimate_smoother_many(&[&a[..], &b[..]], &[20, 20], NanPolicy::Skip)?;
/// assert_eq!(both[1].len(), 3);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn ultimate_smoother_many<S: AsRef<[f32]>>(series: &[S], periods: &[i32], nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {
    ultimate_smoother_slices("ultimate_smoother_many", series.len(), periods)?;
    let unwritten = Unwritten::None;
    let mut lanes = Lanes::new(series, unwritten, nan)?;
    let outputs = lanes.output_pointers();
    let function = match nan {
        NanPolicy::Skip => sys::UltimateSmootherManySkipNaN,
        NanPolicy::Propagate => sys::UltimateSmootherMany,
    };
    // SAFETY: every array holds one element per series (checked above); inputs[i] and
    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the
    // call touches nothing else.
    unsafe {
        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),
                 periods.as_ptr(), outputs.as_ptr())
    };
    Ok(lanes.outputs)
}

/// The bars UltimateSmoother takes to settle with these parameters, within `tolerance` (a fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 and from the start of a series at 100 (the larger figure).
///
/// # Errors
///
/// A parameter outside its domain, a tolerance outside (0, 1), or [`Error::NoSettling`] where no figure says how fast it settles.
///
/// ```
/// let bars = seriesfilters::ultimate_smoother_settling_bars(20, 0.01)?;
/// assert!(bars > 0);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn ultimate_smoother_settling_bars(period: impl Into<i64>, tolerance: f64) -> Result<u32, Error> {
    let function = "ultimate_smoother_settling_bars";
    let (period,) = ultimate_smoother_parameters(function, period.into())?;
    let tolerance = check::tolerance(tolerance)?;
    // SAFETY: takes any values and touches no memory of the caller's.
    settling(function, unsafe { sys::UltimateSmootherSettlingBars(period, tolerance) })
}

/// The frequency response of UltimateSmoother at cycles of `periods` bars (each 2 or more, or infinity for the trend), from the coefficients it runs with, in double precision.
///
/// # Errors
///
/// A parameter outside its domain, or a period below 2 or NaN, naming it.
///
/// ```
/// let response = seriesfilters::ultimate_smoother_response(20, &[10.0, 50.0])?;
/// assert_eq!(response.gains.len(), 2);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
pub fn ultimate_smoother_response(period: impl Into<i64>, periods: &[f64]) -> Result<Response, Error> {
    let (period,) = ultimate_smoother_parameters("ultimate_smoother_response", period.into())?;
    response(periods, |count, periods, gains, phases, delays| {
        // SAFETY: `response` passes `count` periods and three outputs of `count`
        // elements each; the call touches nothing else.
        unsafe { sys::UltimateSmootherResponse(period, count, periods, gains, phases, delays) }
    })
}

/// UltimateSmoother one bar at a time: after bars `x[0..=k]`, [`update`](UltimateSmootherStream::update) gives element `k` of [`ultimate_smoother_with`] on them, bit for bit. Gaps are skipped by default.
///
/// A plain value of 256 bytes that holds no pointers: cloning it copies the filter, to try what-if bars on the copy.
///
/// ```
/// use seriesfilters::{ultimate_smoother, UltimateSmootherStream};
///
/// let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
/// let mut stream = UltimateSmootherStream::new(20)?;
/// let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();
/// let whole = ultimate_smoother(&closes, 20)?;
/// // The latest bar's value is the last element of the call on the bars so far.
/// assert_eq!(values[7].to_bits(), whole[7].to_bits());
///
/// let saved = stream.save()?;
/// let mut again = UltimateSmootherStream::new(20)?;
/// again.restore(&saved)?;
/// assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());
/// assert_eq!(again.bars(), 8);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct UltimateSmootherStream {
    period: i32,
    nan: NanPolicy,
    state: StreamState,
}

impl UltimateSmootherStream {
    /// A stream that has seen no bar, skipping gaps.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn new(period: impl Into<i64>) -> Result<Self, Error> {
        Self::with_nan(period, NanPolicy::Skip)
    }

    /// A stream that has seen no bar, with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// A parameter outside its domain, naming it.
    pub fn with_nan(period: impl Into<i64>, nan: NanPolicy) -> Result<Self, Error> {
        let (period,) = ultimate_smoother_parameters("UltimateSmootherStream", period.into())?;
        Ok(UltimateSmootherStream { period, nan, state: Self::initial(period, nan)? })
    }

    fn initial(period: i32, nan: NanPolicy) -> Result<StreamState, Error> {
        // SAFETY: the pointer is to a live stream state, the only memory written.
        StreamState::new(|state| unsafe { sys::UltimateSmootherStreamInit(state, period) }, nan)
    }

    /// Commits bar `x` and returns its value (NaN where the filter leaves it unwritten, and for a gap).
    #[inline]
    pub fn update(&mut self, x: f32) -> f32 {
        self.state.update(x)
    }

    /// The value that [`update`](Self::update) would give for `x` now, committing nothing: for the bar still forming.
    #[inline]
    pub fn peek(&self, x: f32) -> f32 {
        self.state.peek(x)
    }

    /// Commits `input` in order, writing each bar's value into `output`, which must be as long: the same as [`update`](Self::update) on each bar in turn.
    ///
    /// # Errors
    ///
    /// An `output` of another length than `input`.
    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        self.state.update_many(input, output)
    }

    /// Makes this a stream that has seen no bar, with its parameters and NaN policy.
    pub fn reset(&mut self) {
        if let Ok(state) = Self::initial(self.period, self.nan) {
            self.state = state;
        }
    }

    /// The bars committed so far (gaps skipped not counted).
    pub fn bars(&self) -> u64 {
        self.state.bars()
    }

    /// What a NaN bar does in this stream.
    pub fn nan_policy(&self) -> NanPolicy {
        self.state.nan_policy()
    }

    /// The `period` it was made with.
    pub fn period(&self) -> i32 {
        self.period
    }

    /// The saved form of the stream: bytes that [`restore`](Self::restore) takes back, in this or another process of the same library version and platform.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own state.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.state.save()
    }

    /// Gives this stream the state saved in `bytes`, which must be of this filter, its parameters and its NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes that are damaged, of the wrong size, or of another version, platform, filter, parameters or policy; the stream is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.state.restore(bytes)
    }
}

/// The UltimateSmoother streams of many symbols, moved on by one tick in one call, side by side in the vector lanes: symbol `s` gives, bit for bit, what a [`UltimateSmootherStream`] gives on the bars of the ticks it was present in. Gaps are skipped by default.
///
/// ```
/// use seriesfilters::UltimateSmootherBank;
///
/// let mut bank = UltimateSmootherBank::new(&[20; 3])?;
/// let values = bank.update(&[100.0, 50.0, 10.0], None)?;
/// assert_eq!(values.len(), 3);
/// let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;
/// assert!(later[1].is_nan()); // symbol 1 was absent
/// assert_eq!(bank.bars(1)?, 1);
/// assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone)]
pub struct UltimateSmootherBank {
    periods: Vec<i32>,
    memory: BankMemory,
}

impl UltimateSmootherBank {
    /// A bank of one symbol per element of the parameters' slices (which must be as long as each other), none of which has seen a bar; gaps are skipped.
    ///
    /// # Errors
    ///
    /// Empty or unequal slices, or an element outside its domain, naming it.
    pub fn new(periods: &[i32]) -> Result<Self, Error> {
        Self::with_nan(periods, NanPolicy::Skip)
    }

    /// A bank with the [`NanPolicy`] given.
    ///
    /// # Errors
    ///
    /// As [`new`](Self::new).
    pub fn with_nan(periods: &[i32], nan: NanPolicy) -> Result<Self, Error> {
        ultimate_smoother_slices("UltimateSmootherBank", periods.len(), periods)?;
        let memory = BankMemory::new(
            periods.len(),
            // SAFETY: takes any count and touches no memory.
            |symbols| unsafe { sys::UltimateSmootherBankBytes(symbols) },
            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library
            // needs, and every parameter slice one element per symbol.
            |bank, symbols| unsafe { sys::UltimateSmootherBankInit(bank, symbols, periods.as_ptr()) },
            nan,
        )?;
        Ok(UltimateSmootherBank { periods: periods.to_vec(), memory })
    }

    /// The number of symbols.
    pub fn symbols(&self) -> usize {
        self.memory.symbols()
    }

    /// One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) marks the symbols that have one, the others keeping their state. Returns each symbol's value, NaN where none is stored (absent, a gap, or unwritten).
    ///
    /// # Errors
    ///
    /// `bars` or `present` not one element per symbol.
    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.update(bars, present, &mut values)?;
        Ok(values)
    }

    /// [`update`](Self::update) into `values` (one per symbol), without allocating; returns the number of values stored.
    ///
    /// # Errors
    ///
    /// A slice that is not one element per symbol.
    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {
        self.memory.update(bars, present, values)
    }

    /// What [`update`](Self::update) would give for the tick, committing nothing.
    ///
    /// # Errors
    ///
    /// As [`update`](Self::update).
    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {
        let mut values = vec![f32::NAN; self.symbols()];
        self.memory.peek(bars, present, &mut values)?;
        Ok(values)
    }

    /// Makes symbol `symbol` a filter that has seen no bar, with its parameters.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        self.memory.reset(symbol)
    }

    /// The bars symbol `symbol` has seen.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {
        self.memory.bars(symbol)
    }

    /// What a NaN bar does in this bank.
    pub fn nan_policy(&self) -> NanPolicy {
        self.memory.nan_policy()
    }

    /// Symbol `symbol` as a stream of its own: the same parameters, state and NaN policy, going on as the symbol would.
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn stream(&self, symbol: usize) -> Result<UltimateSmootherStream, Error> {
        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);
        Ok(UltimateSmootherStream { period: self.periods[symbol], nan: self.nan_policy(), state })
    }

    /// Gives symbol `symbol` the stream's state and parameters (the bank keeps its own NaN policy).
    ///
    /// # Errors
    ///
    /// A symbol outside the bank.
    pub fn set_stream(&mut self, symbol: usize, stream: &UltimateSmootherStream) -> Result<(), Error> {
        self.memory.set_stream(symbol, stream.state.raw())?;
        self.periods[symbol] = stream.period;
        Ok(())
    }

    /// The saved form of the bank, which [`restore`](Self::restore) takes back.
    ///
    /// # Errors
    ///
    /// Only if the library refuses its own bank.
    pub fn save(&self) -> Result<Vec<u8>, Error> {
        self.memory.save()
    }

    /// Gives the bank the state saved in `bytes`, which must be of this filter, number of symbols, parameters and NaN policy.
    ///
    /// # Errors
    ///
    /// [`Error::Saved`] for bytes it refuses; the bank is left as it was.
    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        self.memory.restore(bytes)
    }
}
