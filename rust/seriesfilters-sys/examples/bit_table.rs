//! Writes the table of bits of fixed cases that the C tests' table program writes
//! (tests/support/bit_table.h), from this crate's build of the library, one line per call and
//! series, for a byte-for-byte comparison of the two tables' lines.

use seriesfilters_sys as sys;

/// What an element the export leaves unwritten shows.
const UNTOUCHED: u32 = 0x7FA5_A5A5;

const PERIODS: [i32; 11] = [0, 1, 2, -1, 10, 48, 2599, 12802, -153, i32::MAX, i32::MIN];
const FACTORS: [f32; 10] = [
    0.5,
    0.8,
    0.0,
    -0.0,
    1.0,
    -0.5,
    2.0,
    1e30,
    f32::INFINITY,
    f32::NAN,
];

/// A parameter's value in a call.
#[derive(Clone, Copy, PartialEq)]
enum Value {
    Period(i32),
    Factor(f32),
}

impl Value {
    fn text(self, name: &str) -> String {
        match self {
            Value::Period(value) => format!(" {name}={value}"),
            Value::Factor(value) => format!(" {name}={:08X}", value.to_bits()),
        }
    }
}

/// A walk around 100 from a fixed integer generator, as the C table makes it.
fn walk(count: usize, scale: f64) -> Vec<f32> {
    let mut state: u64 = 0x9E37_79B9_7F4A_7C15;
    let mut level: i64 = 0;
    (0..count)
        .map(|_| {
            state = state
                .wrapping_mul(6_364_136_223_846_793_005)
                .wrapping_add(1_442_695_040_888_963_407);
            level += (state >> 59) as i64 - 15;
            ((700.0 + level as f64) / 7.0 * scale) as f32
        })
        .collect()
}

fn with(mut series: Vec<f32>, index: usize, value: f32) -> Vec<f32> {
    series[index] = value;
    series
}

fn series() -> Vec<(&'static str, Vec<f32>)> {
    let mut all = vec![
        ("walk", walk(200, 1.0)),
        ("constant", vec![100.0; 110]),
        ("empty", vec![]),
        ("one", walk(1, 1.0)),
        ("two", walk(2, 1.0)),
        ("three", walk(3, 1.0)),
        ("nan at 60", with(walk(110, 1.0), 60, f32::NAN)),
        ("+inf at 60", with(walk(110, 1.0), 60, f32::INFINITY)),
        ("-inf at 60", with(walk(110, 1.0), 60, f32::NEG_INFINITY)),
        ("subnormal", walk(110, 1e-41)),
        ("near FLT_MAX", walk(110, 3.3e36)),
    ];
    let mut start = walk(110, 1.0);
    for (i, bits) in [
        0x7FC1_2345u32,
        0xFFC0_0000,
        0x7FA0_0001,
        0x8000_0000,
        0x0000_0001,
    ]
    .iter()
    .enumerate()
    {
        start[i] = f32::from_bits(*bits);
    }
    all.push(("odd start", start));
    let mut specials = walk(110, 1.0);
    let values = [
        0.0f32,
        -0.0,
        1e-45,
        -3e-39,
        f32::MIN_POSITIVE,
        3.4e38,
        -3.4e38,
    ];
    for (i, value) in values.iter().enumerate() {
        specials[10 + 13 * i] = *value;
    }
    all.push(("specials", specials));
    all
}

/// Each parameter over the periods or the factors in turn, the others typical; the call with
/// all of them typical once.
fn calls(typical: &[Value]) -> Vec<Vec<Value>> {
    let mut all = Vec::new();
    for k in 0..typical.len() {
        let values: Vec<Value> = match typical[k] {
            Value::Period(_) => PERIODS.iter().map(|&p| Value::Period(p)).collect(),
            Value::Factor(_) => FACTORS.iter().map(|&f| Value::Factor(f)).collect(),
        };
        for value in values {
            if k > 0 && value == typical[k] {
                continue;
            }
            let mut call = typical.to_vec();
            call[k] = value;
            all.push(call);
        }
    }
    all
}

fn period(values: &[Value], k: usize) -> i32 {
    match values[k] {
        Value::Period(value) => value,
        Value::Factor(_) => unreachable!("a factor where a period belongs"),
    }
}

fn factor(values: &[Value], k: usize) -> f32 {
    match values[k] {
        Value::Factor(value) => value,
        Value::Period(_) => unreachable!("a period where a factor belongs"),
    }
}

/// A filter of the table: its C name, its parameters' names and typical values, and its export.
struct Filter {
    name: &'static str,
    parameters: &'static [&'static str],
    typical: Vec<Value>,
    call: fn(&[f32], &[Value], &mut [f32]),
}

#[rustfmt::skip]
fn filters() -> Vec<Filter> {
    vec![
        // BEGIN GENERATED bit-table-filters
        Filter {
            name: "BandPass",
            parameters: &["hpPeriod", "lpPeriod"],
            typical: vec![Value::Period(48), Value::Period(10)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::BandPass(x.as_ptr(), period(v, 0), period(v, 1), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "CyberneticOscillator",
            parameters: &["hpPeriod", "lpPeriod"],
            typical: vec![Value::Period(48), Value::Period(10)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::CyberneticOscillator(x.as_ptr(), period(v, 0), period(v, 1), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "HighPass",
            parameters: &["period"],
            typical: vec![Value::Period(20)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::HighPass(x.as_ptr(), period(v, 0), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "LaguerreFilter",
            parameters: &["gamma", "period"],
            typical: vec![Value::Factor(0.8), Value::Period(20)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::LaguerreFilter(x.as_ptr(), factor(v, 0), period(v, 1), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "LaguerreOscillator",
            parameters: &["gamma", "period"],
            typical: vec![Value::Factor(0.8), Value::Period(20)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::LaguerreOscillator(x.as_ptr(), factor(v, 0), period(v, 1), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "OneEuroFilter",
            parameters: &["minPeriod", "beta"],
            typical: vec![Value::Period(10), Value::Factor(0.5)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::OneEuroFilter(x.as_ptr(), period(v, 0), factor(v, 1), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "SuperSmoother",
            parameters: &["period"],
            typical: vec![Value::Period(20)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::SuperSmoother(x.as_ptr(), period(v, 0), x.len() as i32, y.as_mut_ptr()) },
        },
        Filter {
            name: "UltimateSmoother",
            parameters: &["period"],
            typical: vec![Value::Period(20)],
            // SAFETY: y is as long as x, whose length is passed.
            call: |x, v, y| unsafe { sys::UltimateSmoother(x.as_ptr(), period(v, 0), x.len() as i32, y.as_mut_ptr()) },
        },
        // END GENERATED bit-table-filters
    ]
}

fn main() {
    let series = series();
    let mut table = String::new();
    for filter in filters() {
        for call in calls(&filter.typical) {
            let mut text = filter.name.to_owned();
            for (name, value) in filter.parameters.iter().zip(&call) {
                text += &value.text(name);
            }
            for (name, values) in &series {
                let mut output = vec![f32::from_bits(UNTOUCHED); values.len()];
                (filter.call)(values, &call, &mut output);
                table += &format!("{text} on {name}:");
                for y in output {
                    table += &format!(" {:08X}", y.to_bits());
                }
                table.push('\n');
            }
        }
    }
    print!("{table}");
}
