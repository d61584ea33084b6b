//! The safe API's cost over the raw C call: SuperSmoother on 100 and 10^6 elements (the safe
//! `_into` form against the raw skip-gaps export on the same buffers), and a stream update
//! against the raw stream update. A plain harness: each round times both, alternately, and the
//! figure is the median over the rounds of the ratio safe / raw. Run it pinned:
//!
//!     taskset -c 2 cargo run --release --example overhead

use std::time::Instant;

use seriesfilters::{super_smoother_into, sys, NanPolicy, SuperSmootherStream};

/// `value`, through a volatile read that the optimiser cannot see through (std::hint::black_box
/// is newer than the crates' minimum Rust).
fn black_box<T: Copy>(value: T) -> T {
    // SAFETY: reads a live local of type T.
    unsafe { std::ptr::read_volatile(&value) }
}

fn walk(count: usize) -> Vec<f32> {
    let mut state = 0x9E37_79B9_7F4A_7C15u64;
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

/// Nanoseconds per call of `f`, over `calls` calls.
fn time(calls: u32, mut f: impl FnMut()) -> f64 {
    let start = Instant::now();
    for _ in 0..calls {
        f();
    }
    start.elapsed().as_nanos() as f64 / f64::from(calls)
}

fn median(mut values: Vec<f64>) -> f64 {
    values.sort_by(|a, b| a.partial_cmp(b).unwrap());
    values[values.len() / 2]
}

/// Paired rounds of (safe, raw); prints the medians and the median ratio.
fn compare(what: &str, rounds: usize, calls: u32, mut safe: impl FnMut(), mut raw: impl FnMut()) {
    let (mut safe_ns, mut raw_ns, mut ratios) = (Vec::new(), Vec::new(), Vec::new());
    for round in 0..rounds {
        // Alternate which goes first, so that neither always runs on a warmer cache.
        let (s, r) = if round % 2 == 0 {
            let s = time(calls, &mut safe);
            (s, time(calls, &mut raw))
        } else {
            let r = time(calls, &mut raw);
            (time(calls, &mut safe), r)
        };
        safe_ns.push(s);
        raw_ns.push(r);
        ratios.push(s / r);
    }
    let (s, r) = (median(safe_ns), median(raw_ns));
    println!(
        "{what}: safe {s:.1} ns, raw {r:.1} ns, median ratio {:.4} (difference of medians {:+.1} ns)",
        median(ratios),
        s - r
    );
}

fn main() {
    for (length, rounds, calls) in [(100usize, 101, 200_000u32), (1_000_000, 41, 20)] {
        let x = walk(length);
        let mut y = vec![0.0f32; length];
        let mut z = vec![0.0f32; length];
        compare(
            &format!("super_smoother_into, {length} elements"),
            rounds,
            calls,
            || {
                super_smoother_into(black_box(&x), 20, NanPolicy::Skip, &mut y).unwrap();
                black_box(&y);
            },
            || {
                // SAFETY: both buffers hold `length` elements.
                unsafe {
                    sys::SuperSmootherSkipNaN(
                        black_box(&x).as_ptr(),
                        20,
                        length as i32,
                        z.as_mut_ptr(),
                    )
                };
                black_box(&z);
            },
        );
    }
    let x = walk(4096);
    let mut stream = SuperSmootherStream::new(20).unwrap();
    let mut raw = sys::SeriesFilterStream::ZEROED;
    // SAFETY: a live state, the only memory written.
    unsafe {
        sys::SuperSmootherStreamInit(&mut raw, 20);
        sys::SeriesFilterStreamSetNanPolicy(&mut raw, sys::SERIESFILTERS_NAN_SKIP);
    }
    compare(
        "stream update, per 4096 bars",
        101,
        500,
        || {
            for &bar in &x {
                black_box(stream.update(black_box(bar)));
            }
        },
        || {
            for &bar in &x {
                let mut y = f32::NAN;
                // SAFETY: a live state and a live float.
                let status =
                    unsafe { sys::SeriesFilterStreamUpdate(&mut raw, black_box(bar), &mut y) };
                black_box((status, y));
            }
        },
    );
}
