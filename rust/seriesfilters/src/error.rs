//! The crate's one error type.

use std::fmt;

/// Why a call was refused. Every variant names the argument at fault; nothing is computed or
/// changed when a call returns one.
///
/// ```
/// use seriesfilters::{super_smoother, Error};
///
/// match super_smoother(&[1.0, 2.0], 0) {
///     Err(Error::Parameter { argument, .. }) => assert_eq!(argument, "period"),
///     other => panic!("expected a refusal, got {other:?}"),
/// }
/// ```
#[derive(Clone, Debug, PartialEq, Eq)]
#[non_exhaustive]
pub enum Error {
    /// A parameter outside the filter's domain, outside 32 bits, or a factor that is NaN or not
    /// finite as an `f32`.
    Parameter {
        /// The function or type refusing it, such as `super_smoother`.
        function: &'static str,
        /// The argument, such as `period` or `periods[3]`.
        argument: String,
        /// What is wrong with it.
        message: String,
    },
    /// A slice of the wrong length, or too long for the library's 32-bit counts.
    Length {
        /// The argument, such as `output` or `bars`.
        argument: String,
        /// What it must hold, in elements.
        expected: usize,
        /// What it holds.
        found: usize,
    },
    /// Another argument that the call refuses (a symbol outside the bank, a tolerance outside
    /// (0, 1), a series longer than 2^31 - 1 elements).
    Argument {
        /// The argument.
        argument: String,
        /// What is wrong with it.
        message: String,
    },
    /// A saved state that `restore` refuses (damaged, of another version, platform, filter or
    /// set of parameters), with the library's status and its sentence.
    Saved {
        /// The library's status, one of the `SERIESFILTERS_SAVED_*` constants.
        status: i32,
        /// What it means.
        message: String,
    },
    /// No settling figure for these parameters: the filter never settles, its float recursion
    /// stops short of the tolerance, or it hardly moves (see the `*_settling_bars` functions).
    NoSettling {
        /// The function asked.
        function: &'static str,
        /// Which of the three.
        reason: NoSettling,
    },
    /// Another call holds the bank (a bank takes one call at a time).
    Busy,
    /// A status the library gives for a state it does not accept, with its sentence.
    Library {
        /// The library's status.
        status: i32,
        /// What it means.
        message: String,
    },
}

/// Why a filter has no settling figure.
///
/// ```
/// use seriesfilters::{super_smoother_settling_bars, Error, NoSettling};
///
/// let refused = super_smoother_settling_bars(5000, 0.01).unwrap_err();
/// assert!(matches!(refused, Error::NoSettling { reason: NoSettling::StopsShort, .. }));
/// ```
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub enum NoSettling {
    /// It does not settle within 2^20 bars, or settles to no number.
    NeverSettles,
    /// Its float recursion comes to rest farther than the tolerance from where it should settle.
    StopsShort,
    /// No value of the test leaves the tolerance: met without settling.
    HardlyMoves,
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Error::Parameter {
                function,
                argument,
                message,
            } => {
                write!(f, "{function}: {argument} {message}")
            }
            Error::Length {
                argument,
                expected,
                found,
            } => {
                write!(f, "{argument}: {expected} elements needed, {found} given")
            }
            Error::Argument { argument, message } => write!(f, "{argument}: {message}"),
            Error::Saved { message, .. } | Error::Library { message, .. } => f.write_str(message),
            Error::NoSettling { function, reason } => {
                let why = match reason {
                    NoSettling::NeverSettles => "the filter never settles with these parameters",
                    NoSettling::StopsShort => {
                        "the filter's float recursion stops short of the tolerance"
                    }
                    NoSettling::HardlyMoves => {
                        "the step hardly moves the filter: the tolerance is met without settling"
                    }
                };
                write!(f, "{function}: {why}")
            }
            Error::Busy => f.write_str("the bank is in use by another call"),
        }
    }
}

impl std::error::Error for Error {}
