//! The seriesfilters filters as polars expressions: one plugin function per filter
//! (generated.rs), each running the `seriesfilters` crate's whole-series call on the series
//! polars hands over (a whole column, or one group of it).

use std::borrow::Cow;
use std::collections::BTreeMap;

use polars::prelude::*;
use pyo3_polars::export::polars_arrow::bitmap::{Bitmap, MutableBitmap};
use pyo3_polars::PolarsAllocator;
use serde_pickle::{HashableValue, Value};
use seriesfilters::{Error, NanPolicy};

// Written by tools/catalogue/expand.py, in its own layout.
#[rustfmt::skip]
mod generated;

/// The Python module the library is imported as; the plugin functions are found by name.
#[pyo3::pymodule]
fn _lib(_module: &pyo3::Bound<'_, pyo3::types::PyModule>) -> pyo3::PyResult<()> {
    Ok(())
}

// Memory handed to polars is allocated by polars' own allocator.
#[global_allocator]
static ALLOC: PolarsAllocator = PolarsAllocator::new();

/// The keyword arguments the Python side pickles: the filter's parameters and `nan`.
type Kwargs = Value;

/// The output elements a filter may leave unwritten: made null.
#[derive(Clone, Copy)]
enum Unwritten {
    None,
    First,
    AllWhenScaleZero,
}

/// One call's parameters, read from its keyword arguments, with the names for its errors.
struct Arguments<'a> {
    function: &'static str,
    column: &'a str,
    values: BTreeMap<String, Value>,
    nan: NanPolicy,
}

fn refusal(function: &str, column: &str, argument: &str, message: &str) -> PolarsError {
    polars_err!(InvalidOperation: "{function} on column \"{column}\": {argument} {message}")
}

fn type_name(value: &Value) -> String {
    match value {
        Value::None => "None".into(),
        Value::Bool(_) => "bool".into(),
        Value::I64(_) | Value::Int(_) => "int".into(),
        Value::F64(_) => "float".into(),
        Value::String(_) => "str".into(),
        // The Python side sends an object pickle cannot carry as a tuple of its type's name.
        Value::Tuple(items) => match items.first() {
            Some(Value::String(name)) => name.clone(),
            _ => "tuple".into(),
        },
        Value::List(_) => "list".into(),
        Value::Dict(_) => "dict".into(),
        _ => "object".into(),
    }
}

impl<'a> Arguments<'a> {
    fn new(function: &'static str, column: &'a str, kwargs: &Kwargs) -> PolarsResult<Self> {
        let mut values = BTreeMap::new();
        if let Value::Dict(entries) = kwargs {
            for (key, value) in entries {
                if let HashableValue::String(key) = key {
                    values.insert(key.clone(), value.clone());
                }
            }
        }
        let mut arguments = Arguments {
            function,
            column,
            values,
            nan: NanPolicy::Skip,
        };
        arguments.nan = match arguments.values.get("nan") {
            None => NanPolicy::Skip,
            Some(Value::String(name)) if name == "skip" => NanPolicy::Skip,
            Some(Value::String(name)) if name == "propagate" => NanPolicy::Propagate,
            Some(Value::String(name)) => {
                let message = format!("must be 'skip' or 'propagate', not '{name}'");
                return Err(arguments.refused("nan", &message));
            }
            Some(other) => {
                let message = format!("must be 'skip' or 'propagate', not {}", type_name(other));
                return Err(arguments.refused("nan", &message));
            }
        };
        Ok(arguments)
    }

    fn refused(&self, argument: &str, message: &str) -> PolarsError {
        refusal(self.function, self.column, argument, message)
    }

    fn get(&self, name: &str) -> PolarsResult<&Value> {
        self.values
            .get(name)
            .ok_or_else(|| self.refused(name, "is missing"))
    }

    /// An integer parameter; the crate checks its range.
    fn int(&self, name: &str) -> PolarsResult<i64> {
        match self.get(name)? {
            Value::I64(value) => Ok(*value),
            Value::Int(_) => Err(self.refused(name, "is outside 32 bits")),
            other => Err(self.refused(name, &format!("must be an int, not {}", type_name(other)))),
        }
    }

    /// A factor: a float or an int; the crate checks its range and that it is finite.
    fn float(&self, name: &str) -> PolarsResult<f64> {
        match self.get(name)? {
            Value::F64(value) => Ok(*value),
            Value::I64(value) => Ok(*value as f64),
            other => Err(self.refused(name, &format!("must be a float, not {}", type_name(other)))),
        }
    }

    /// A refusal by the crate, as a polars error naming the column and the argument.
    fn library(&self, error: Error) -> PolarsError {
        match error {
            Error::Parameter {
                argument, message, ..
            }
            | Error::Argument { argument, message } => self.refused(&argument, &message),
            other => {
                polars_err!(ComputeError: "{} on column \"{}\": {other}", self.function, self.column)
            }
        }
    }
}

/// A filter's call: its parameters read from the arguments, run on `series` into `output`.
type Call = fn(&Arguments, &[f32], &mut [f32]) -> PolarsResult<()>;

fn input_checked<'a>(
    function: &str,
    name: &'a PlSmallStr,
    dtype: &DataType,
) -> PolarsResult<&'a str> {
    match dtype {
        DataType::Float32 | DataType::Float64 => Ok(name.as_str()),
        other => Err(polars_err!(
            InvalidOperation: "{function} on column \"{name}\": the column is {other}; the filters take Float32 or Float64 (cast it first)"
        )),
    }
}

/// The output field, worked out when polars plans the query: the input's type and the
/// parameters are checked here, so that a bad call fails before any data is read.
fn output_field(
    function: &'static str,
    fields: &[Field],
    kwargs: &Kwargs,
    call: Call,
) -> PolarsResult<Field> {
    let field = fields
        .first()
        .ok_or_else(|| polars_err!(InvalidOperation: "{function}: no input column"))?;
    let column = input_checked(function, field.name(), field.dtype())?;
    let arguments = Arguments::new(function, column, kwargs)?;
    // An empty series: the crate checks every parameter before it calls the library.
    call(&arguments, &[], &mut [])?;
    Ok(Field::new(field.name().clone(), DataType::Float32))
}

/// The filter run on one whole series: nulls go in as NaN; the output is null where the
/// input is null, at unwritten elements, and under skip wherever the filter gives NaN (gaps).
fn filtered(
    function: &'static str,
    inputs: &[Series],
    kwargs: &Kwargs,
    unwritten: Unwritten,
    call: Call,
) -> PolarsResult<Series> {
    let input = inputs
        .first()
        .ok_or_else(|| polars_err!(InvalidOperation: "{function}: no input column"))?;
    let column = input_checked(function, input.name(), input.dtype())?;
    let arguments = Arguments::new(function, column, kwargs)?;
    // Float64 is rounded to float, as the library takes it.
    let input = input.cast(&DataType::Float32)?.rechunk();
    let values = input.f32()?;
    let series: Cow<[f32]> = match values.cont_slice() {
        Ok(slice) => Cow::Borrowed(slice),
        Err(_) => Cow::Owned(values.iter().map(|x| x.unwrap_or(f32::NAN)).collect()),
    };
    let mut output = vec![0.0f32; series.len()];
    call(&arguments, &series, &mut output)?;

    let validity = match arguments.nan {
        NanPolicy::Skip => {
            // A count, not an early exit, so that the pass runs on vector lanes.
            if output.iter().filter(|y| y.is_nan()).count() > 0 {
                Some(Bitmap::from_iter(output.iter().map(|y| !y.is_nan())))
            } else {
                None
            }
        }
        NanPolicy::Propagate => {
            let nulls = values
                .downcast_iter()
                .next()
                .and_then(|a| a.validity().cloned());
            match unwritten {
                Unwritten::None => nulls,
                Unwritten::First if output.is_empty() => nulls,
                Unwritten::First => {
                    let mut valid = match nulls {
                        Some(bitmap) => bitmap.make_mut(),
                        None => MutableBitmap::from_len_set(output.len()),
                    };
                    valid.set(0, false);
                    Some(valid.freeze())
                }
                Unwritten::AllWhenScaleZero => {
                    if output.iter().filter(|y| y.is_nan()).count() == output.len() {
                        Some(Bitmap::new_zeroed(output.len()))
                    } else {
                        nulls
                    }
                }
            }
        }
    };
    let name = input.name().clone();
    Ok(Float32Chunked::from_vec_validity(name, output, validity).into_series())
}
