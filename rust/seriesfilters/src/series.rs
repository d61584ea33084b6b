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

/// Before the call: NaN wherever the library may write nothing without saying so. With gaps
/// skipped, that is any element (the gaps, and the first number where the filter leaves its
/// first element unwritten), so the whole output starts as NaN: one pass of stores, cheaper than
/// finding the gaps afterwards. Otherwise only what the filter may leave unwritten.
pub(crate) fn prepare(unwritten: Unwritten, nan: NanPolicy, output: &mut [f32]) {
    match (unwritten, nan) {
        (Unwritten::AllWhenScaleZero, _) | (_, NanPolicy::Skip) => output.fill(f32::NAN),
        (Unwritten::First, NanPolicy::Propagate) => {
            if let Some(first) = output.first_mut() {
                *first = f32::NAN;
            }
        }
        (Unwritten::None, NanPolicy::Propagate) => {}
    }
}
