//! What the tests share: the table of filters and the series they run on.

#![allow(dead_code)]

#[rustfmt::skip]
#[allow(clippy::type_complexity)]
pub mod filters;

/// A walk around 100 from a fixed integer generator.
pub fn walk(count: usize, seed: u64) -> Vec<f32> {
    let mut state = seed;
    let mut level = 0i64;
    (0..count)
        .map(|_| {
            state = state
                .wrapping_mul(6_364_136_223_846_793_005)
                .wrapping_add(1_442_695_040_888_963_407);
            level += (state >> 59) as i64 - 15;
            ((700.0 + level as f64) / 7.0) as f32
        })
        .collect()
}

/// `series` with NaN at each of `gaps`.
pub fn with_gaps(mut series: Vec<f32>, gaps: &[usize]) -> Vec<f32> {
    for &gap in gaps {
        series[gap] = f32::NAN;
    }
    series
}

/// The named series every whole-series check runs on: gaps at the start, inside the first 100
/// elements (the oscillators' window) and later, a constant (an oscillator's scale of zero), and
/// the shortest ones.
pub fn series() -> Vec<(&'static str, Vec<f32>)> {
    vec![
        ("walk", walk(300, 1)),
        (
            "gaps",
            with_gaps(walk(300, 2), &[0, 1, 7, 60, 61, 150, 299]),
        ),
        ("all gaps", vec![f32::NAN; 5]),
        ("constant", vec![100.0; 130]),
        ("zeros", vec![0.0; 130]),
        ("empty", vec![]),
        ("one", walk(1, 3)),
        (
            "infinity",
            with_gaps(walk(120, 4), &[10])
                .iter()
                .map(|&x| if x.is_nan() { f32::INFINITY } else { x })
                .collect(),
        ),
    ]
}

/// The bits of a series, for comparisons that see every NaN payload.
pub fn bits(values: &[f32]) -> Vec<u32> {
    values.iter().map(|value| value.to_bits()).collect()
}
