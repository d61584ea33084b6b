//! Checks of the arguments, before the library is called.

use crate::Error;

/// The smallest magnitude that rounds to infinity as an `f32`: halfway between `f32::MAX` and
/// 2^128, where the tie goes to 2^128.
const F32_LIMIT: f64 = (2.0 - 1.0 / 16_777_216.0) * 1.701_411_834_604_692_3e38;

fn refuse(function: &'static str, argument: &str, message: String) -> Error {
    Error::Parameter {
        function,
        argument: argument.to_owned(),
        message,
    }
}

/// A period: 32 bits, inside `[low, high]` (either end open when `None`). The test that passes
/// is inlined into the call; the refusal is made out of line, off the path of every call.
#[inline]
pub(crate) fn period(
    function: &'static str,
    argument: &str,
    value: i64,
    low: Option<i64>,
    high: Option<i64>,
) -> Result<i32, Error> {
    match i32::try_from(value) {
        Ok(narrow)
            if low.map_or(true, |low| value >= low) && high.map_or(true, |high| value <= high) =>
        {
            Ok(narrow)
        }
        _ => Err(period_refused(function, argument, value, low, high)),
    }
}

#[cold]
#[inline(never)]
fn period_refused(
    function: &'static str,
    argument: &str,
    value: i64,
    low: Option<i64>,
    high: Option<i64>,
) -> Error {
    let message = if i32::try_from(value).is_err() {
        format!("must fit in 32 bits, got {value}")
    } else if let Some(low) = low.filter(|&low| value < low) {
        format!("must be at least {low}, got {value}")
    } else {
        format!("must be at most {}, got {value}", high.unwrap_or(i64::MAX))
    };
    refuse(function, argument, message)
}

/// A factor: a number, finite once rounded to `f32`, inside `[low, high]`.
pub(crate) fn factor(
    function: &'static str,
    argument: &str,
    value: f64,
    low: Option<f64>,
    high: Option<f64>,
) -> Result<f32, Error> {
    if value.is_nan() {
        return Err(refuse(
            function,
            argument,
            "must be a number, not NaN".to_owned(),
        ));
    }
    if !(-F32_LIMIT < value && value < F32_LIMIT) {
        return Err(refuse(
            function,
            argument,
            format!(
                "must be finite as an f32 (at most {:e} in magnitude), got {value:e}",
                f32::MAX
            ),
        ));
    }
    if let Some(low) = low.filter(|&low| value < low) {
        return Err(refuse(
            function,
            argument,
            format!("must be at least {low}, got {value}"),
        ));
    }
    if let Some(high) = high.filter(|&high| value > high) {
        return Err(refuse(
            function,
            argument,
            format!("must be at most {high}, got {value}"),
        ));
    }
    Ok(value as f32)
}

/// Every element of a parameter's slice, as `period` checks one, naming `argument[i]`.
pub(crate) fn periods(
    function: &'static str,
    argument: &str,
    values: &[i32],
    low: Option<i64>,
    high: Option<i64>,
) -> Result<(), Error> {
    for (index, &value) in values.iter().enumerate() {
        period(
            function,
            &format!("{argument}[{index}]"),
            value.into(),
            low,
            high,
        )?;
    }
    Ok(())
}

/// Every element of a factor's slice, as `factor` checks one.
pub(crate) fn factors(
    function: &'static str,
    argument: &str,
    values: &[f32],
    low: Option<f64>,
    high: Option<f64>,
) -> Result<(), Error> {
    for (index, &value) in values.iter().enumerate() {
        factor(
            function,
            &format!("{argument}[{index}]"),
            value.into(),
            low,
            high,
        )?;
    }
    Ok(())
}

/// A slice's length as the library's count: at most 2^31 - 1 elements.
#[inline]
pub(crate) fn count(argument: &str, length: usize) -> Result<i32, Error> {
    i32::try_from(length).map_err(|_| too_long(argument, length))
}

#[cold]
#[inline(never)]
fn too_long(argument: &str, length: usize) -> Error {
    Error::Argument {
        argument: argument.to_owned(),
        message: format!("at most 2^31 - 1 elements, got {length}"),
    }
}

/// A slice that must hold `expected` elements.
#[inline]
pub(crate) fn length(argument: &str, expected: usize, found: usize) -> Result<(), Error> {
    if expected == found {
        Ok(())
    } else {
        Err(wrong_length(argument, expected, found))
    }
}

#[cold]
#[inline(never)]
fn wrong_length(argument: &str, expected: usize, found: usize) -> Error {
    Error::Length {
        argument: argument.to_owned(),
        expected,
        found,
    }
}

/// A settling tolerance: a fraction in (0, 1).
pub(crate) fn tolerance(value: f64) -> Result<f64, Error> {
    if value > 0.0 && value < 1.0 {
        Ok(value)
    } else {
        Err(Error::Argument {
            argument: "tolerance".to_owned(),
            message: format!("must lie in (0, 1) (0.01 is 1%), got {value}"),
        })
    }
}
