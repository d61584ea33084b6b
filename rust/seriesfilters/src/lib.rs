//! Digital filters and oscillators for evenly sampled series: the seriesfilters library's safe
//! Rust API, with the bits of its C exports.
//!
//! Each filter comes as
//! - a function on a whole series (`super_smoother(&closes, 20)`), returning a new `Vec<f32>`,
//!   with a `_with` form taking a [`NanPolicy`] and an `_into` form writing a `&mut [f32]`;
//! - a function on many series at once (`super_smoother_many`), one parameter value per series;
//! - a stream, one bar at a time (`SuperSmootherStream`), which can be saved and restored;
//! - a bank, the streams of many symbols moved on by one tick in one call
//!   (`SuperSmootherBank`);
//! - its settling, in bars (`super_smoother_settling_bars`), and, for the linear filters, its
//!   frequency response (`super_smoother_response`).
//!
//! Elements the filter leaves unwritten are NaN. By default a NaN element is a gap
//! ([`NanPolicy::Skip`]): it gets NaN, leaves the filter's state untouched, and every other
//! element is, bit for bit, the filter's on the series with the gaps taken out.
//! [`NanPolicy::Propagate`] is the C exports' own behaviour, where a NaN enters the recursion.
//!
//! Parameters outside a filter's domain, periods outside 32 bits, factors that are NaN or not
//! finite as `f32`, and slices of the wrong length are refused with an [`Error`] naming the
//! argument, before the library is called; nothing panics.
//!
//! ```
//! let closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0];
//! let smoothed = seriesfilters::super_smoother(&closes, 20)?;
//! assert_eq!(smoothed[..2], closes[..2]); // SuperSmoother copies its first two elements
//!
//! let mut stream = seriesfilters::SuperSmootherStream::new(20)?;
//! let last = closes.iter().map(|&x| stream.update(x)).last();
//! assert_eq!(last.map(f32::to_bits), smoothed.last().map(|y| y.to_bits()));
//! # Ok::<(), seriesfilters::Error>(())
//! ```
#![deny(missing_docs)]

mod bank;
mod check;
mod error;
#[rustfmt::skip]
#[allow(clippy::all)]
mod generated;
mod series;
mod stream;

use std::ffi::CStr;
use std::os::raw::c_char;

pub use error::{Error, NoSettling};
pub use generated::*;
pub use seriesfilters_sys as sys;

/// What a NaN element does.
///
/// ```
/// use seriesfilters::{super_smoother_with, NanPolicy};
///
/// let series = [1.0, 2.0, f32::NAN, 3.0, 4.0];
/// let skipped = super_smoother_with(&series, 10, NanPolicy::Skip)?;
/// let propagated = super_smoother_with(&series, 10, NanPolicy::Propagate)?;
/// assert!(skipped[2].is_nan() && !skipped[4].is_nan());
/// assert!(propagated[4].is_nan());
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq, Hash)]
pub enum NanPolicy {
    /// A NaN element is a gap: it gets NaN and leaves the filter's state untouched.
    #[default]
    Skip,
    /// A NaN element enters the recursion, and every later value is NaN (the C exports).
    Propagate,
}

impl NanPolicy {
    fn code(self) -> i32 {
        match self {
            NanPolicy::Skip => sys::SERIESFILTERS_NAN_SKIP,
            NanPolicy::Propagate => sys::SERIESFILTERS_NAN_PROPAGATE,
        }
    }

    fn from_code(code: i32) -> Self {
        if code == sys::SERIESFILTERS_NAN_PROPAGATE {
            NanPolicy::Propagate
        } else {
            NanPolicy::Skip
        }
    }
}

/// The frequency response of a linear filter at the cycles asked for: one element per period.
///
/// ```
/// let response = seriesfilters::super_smoother_response(20, &[2.0, 20.0, f64::INFINITY])?;
/// assert!(response.gains[0] < 1e-9 && (response.gains[2] - 1.0).abs() < 1e-12);
/// # Ok::<(), seriesfilters::Error>(())
/// ```
#[derive(Clone, Debug, PartialEq)]
pub struct Response {
    /// Output amplitude over input amplitude.
    pub gains: Vec<f64>,
    /// The phase in radians, in (-pi, pi].
    pub phases: Vec<f64>,
    /// The group delay in bars (NaN where the gain is exactly 0).
    pub delays: Vec<f64>,
}

fn text(pointer: *const c_char) -> String {
    if pointer.is_null() {
        return String::new();
    }
    // SAFETY: the library's status texts are static NUL-terminated strings.
    unsafe { CStr::from_ptr(pointer) }
        .to_string_lossy()
        .into_owned()
}

fn stream_status_text(status: i32) -> String {
    // SAFETY: takes any status and returns a static string.
    text(unsafe { sys::SeriesFilterStreamStatusText(status) })
}

fn bank_status_text(status: i32) -> String {
    // SAFETY: takes any status and returns a static string.
    text(unsafe { sys::SeriesFilterBankStatusText(status) })
}

/// The version of the library linked, such as `"1.1.0"`.
///
/// ```
/// assert_eq!(seriesfilters::library_version(), seriesfilters::sys::SERIESFILTERS_VERSION_STRING);
/// ```
pub fn library_version() -> String {
    // SAFETY: returns a static NUL-terminated string.
    text(unsafe { sys::SeriesFiltersVersionString() })
}

fn settling(function: &'static str, status: i32) -> Result<u32, Error> {
    match status {
        sys::SERIESFILTERS_NEVER_SETTLES => Err(Error::NoSettling {
            function,
            reason: NoSettling::NeverSettles,
        }),
        sys::SERIESFILTERS_STOPS_SHORT => Err(Error::NoSettling {
            function,
            reason: NoSettling::StopsShort,
        }),
        sys::SERIESFILTERS_HARDLY_MOVES => Err(Error::NoSettling {
            function,
            reason: NoSettling::HardlyMoves,
        }),
        bars => u32::try_from(bars).map_err(|_| Error::Library {
            status: bars,
            message: format!("{function}: the library refused the arguments ({bars})"),
        }),
    }
}

/// Checks the cycles' periods and runs a `<Name>Response` call.
fn response(
    periods: &[f64],
    call: impl FnOnce(i32, *const f64, *mut f64, *mut f64, *mut f64) -> i32,
) -> Result<Response, Error> {
    let count = check::count("periods", periods.len())?;
    for (index, &period) in periods.iter().enumerate() {
        if period.is_nan() || period < 2.0 {
            return Err(Error::Argument {
                argument: format!("periods[{index}]"),
                message: format!("must be 2 bars or more (or infinity), got {period}"),
            });
        }
    }
    let mut result = Response {
        gains: vec![0.0; periods.len()],
        phases: vec![0.0; periods.len()],
        delays: vec![0.0; periods.len()],
    };
    let status = call(
        count,
        periods.as_ptr(),
        result.gains.as_mut_ptr(),
        result.phases.as_mut_ptr(),
        result.delays.as_mut_ptr(),
    );
    if status != 0 {
        return Err(Error::Library {
            status,
            message: "the library refused the periods".into(),
        });
    }
    Ok(result)
}

/// The pointers and counts of many series, checked, for a `<Name>Many` call.
struct Lanes {
    inputs: Vec<*const f32>,
    counts: Vec<i32>,
    outputs: Vec<Vec<f32>>,
}

impl Lanes {
    fn new<S: AsRef<[f32]>>(
        series: &[S],
        unwritten: series::Unwritten,
        nan: NanPolicy,
    ) -> Result<Self, Error> {
        check::count("series", series.len())?;
        let mut lanes = Lanes {
            inputs: Vec::with_capacity(series.len()),
            counts: Vec::with_capacity(series.len()),
            outputs: Vec::with_capacity(series.len()),
        };
        for (index, one) in series.iter().enumerate() {
            let one = one.as_ref();
            lanes
                .counts
                .push(check::count(&format!("series[{index}]"), one.len())?);
            lanes.inputs.push(one.as_ptr());
            let mut output = series::zeroed(one.len());
            series::prepare(unwritten, nan, &mut output);
            lanes.outputs.push(output);
        }
        Ok(lanes)
    }

    fn output_pointers(&mut self) -> Vec<*mut f32> {
        self.outputs
            .iter_mut()
            .map(|output| output.as_mut_ptr())
            .collect()
    }
}
