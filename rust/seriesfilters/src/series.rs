//! What every whole-series function does around its library call: unwritten elements made NaN.

use crate::NanPolicy;

/// The output elements a filter's export may leave as the caller supplied them.
#[derive(Clone, Copy)]
pub(crate) enum Unwritten {
    /// It writes every element.
    None,
    /// It never writes element 0 (with gaps skipped, the first element that is not NaN).
    First,
    /// It writes nothing when the scale is zero.
    AllWhenScaleZero,
}

/// A zeroed output of `length` elements: fresh zeroed memory, which costs no pass over it.
pub(crate) fn zeroed(length: usize) -> Vec<f32> {
    vec![0.0; length]
}

/// Before the call: NaN wherever the library may write nothing without saying so.
pub(crate) fn prepare(unwritten: Unwritten, output: &mut [f32]) {
    if let Unwritten::AllWhenScaleZero = unwritten {
        output.fill(f32::NAN);
    }
}

/// After the call: NaN for the elements the call left alone, the gaps and the unwritten first.
pub(crate) fn finish(unwritten: Unwritten, nan: NanPolicy, input: &[f32], output: &mut [f32]) {
    if let Unwritten::AllWhenScaleZero = unwritten {
        return; // every element left alone is NaN already
    }
    let skip = matches!(nan, NanPolicy::Skip);
    // Most series have no gap: one pass that the compiler vectorises finds out, and only a
    // series with gaps is passed over again to write them.
    if skip && any_nan(input) {
        for (y, x) in output.iter_mut().zip(input) {
            if x.is_nan() {
                *y = f32::NAN;
            }
        }
    }
    if let Unwritten::First = unwritten {
        let first = if skip {
            input.iter().position(|x| !x.is_nan())
        } else {
            Some(0)
        };
        if let Some(y) = first.and_then(|index| output.get_mut(index)) {
            *y = f32::NAN;
        }
    }
}

/// Whether any element is NaN, without an early exit, so that the loop runs on vector lanes.
fn any_nan(values: &[f32]) -> bool {
    let mut chunks = values.chunks_exact(16);
    let mut found = false;
    for chunk in &mut chunks {
        let mut lanes = false;
        for x in chunk {
            lanes |= x.is_nan();
        }
        found |= lanes;
    }
    found || chunks.remainder().iter().any(|x| x.is_nan())
}
