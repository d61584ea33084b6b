//! The safe API against the raw C calls, bit for bit, and its refusals of bad input.

mod support;

use seriesfilters::{Error, NanPolicy};
use support::filters::cases;
use support::{bits, series, walk, with_gaps};

const POLICIES: [NanPolicy; 2] = [NanPolicy::Skip, NanPolicy::Propagate];

/// The raw call into an output of NaN: what the safe API must give, unwritten elements NaN.
fn expected(raw: fn(&[f32], NanPolicy, &mut [f32]), x: &[f32], nan: NanPolicy) -> Vec<f32> {
    let mut output = vec![f32::NAN; x.len()];
    raw(x, nan, &mut output);
    output
}

#[test]
fn whole_series_are_the_raw_calls() {
    for case in cases() {
        for (name, x) in series() {
            for nan in POLICIES {
                let want = bits(&expected(case.raw, &x, nan));
                let got = (case.safe)(&x, case.typical, nan).expect("typical parameters");
                assert_eq!(bits(&got), want, "{} on {name}, {nan:?}", case.name);
                // _into writes over whatever the output held.
                let mut into = vec![12345.0f32; x.len()];
                (case.into)(&x, nan, &mut into).expect("typical parameters");
                assert_eq!(bits(&into), want, "{}_into on {name}, {nan:?}", case.name);
            }
        }
    }
}

#[test]
fn streams_are_the_whole_series_calls() {
    for case in cases() {
        for (name, x) in series() {
            for nan in POLICIES {
                // Saved and restored half way, the stream goes on as if it never stopped; bar
                // k is element k of the whole-series call on bars 0 to k.
                let streamed = (case.stream)(&x, nan, x.len() / 2).expect("a stream");
                for (k, value) in streamed.iter().enumerate() {
                    let prefix = (case.safe)(&x[..=k], case.typical, nan).unwrap();
                    assert_eq!(
                        value.to_bits(),
                        prefix[k].to_bits(),
                        "{} stream at bar {k} of {name}, {nan:?}",
                        case.name
                    );
                }
            }
        }
    }
}

#[test]
fn banks_are_streams_of_the_bars_present() {
    let symbols = 3;
    let columns: Vec<Vec<f32>> = (0..symbols)
        .map(|s| with_gaps(walk(150, 10 + s as u64), &[5 * s + 1, 80]))
        .collect();
    let ticks: Vec<Vec<f32>> = (0..150)
        .map(|t| columns.iter().map(|c| c[t]).collect())
        .collect();
    // Symbol s is absent every (s + 2)-th tick.
    let present: Vec<Vec<bool>> = (0..150)
        .map(|t| (0..symbols).map(|s| t % (s + 2) != 1).collect())
        .collect();
    for case in cases() {
        for nan in POLICIES {
            let values = (case.bank)(&ticks, &present, nan).expect("a bank");
            for s in 0..symbols {
                let bars: Vec<f32> = (0..150)
                    .filter(|&t| present[t][s])
                    .map(|t| ticks[t][s])
                    .collect();
                let streamed = (case.stream)(&bars, nan, usize::MAX).unwrap();
                let mut next = streamed.iter();
                for t in 0..150 {
                    let want = if present[t][s] {
                        *next.next().unwrap()
                    } else {
                        f32::NAN
                    };
                    assert_eq!(
                        values[t][s].to_bits(),
                        want.to_bits(),
                        "{} symbol {s} tick {t}, {nan:?}",
                        case.name
                    );
                }
            }
        }
    }
}

#[test]
fn many_series_are_the_single_calls() {
    let all: Vec<Vec<f32>> = series().into_iter().map(|(_, x)| x).collect();
    for case in cases() {
        for nan in POLICIES {
            let many = (case.many)(&all, nan).expect("many series");
            for (x, got) in all.iter().zip(&many) {
                let want = (case.safe)(x, case.typical, nan).unwrap();
                assert_eq!(bits(got), bits(&want), "{} many, {nan:?}", case.name);
            }
        }
    }
}

#[test]
fn settling_is_the_raw_figure() {
    for case in cases() {
        let raw = (case.raw_settling)();
        assert_eq!(
            (case.settling)(case.typical).ok().map(|b| b as i32),
            Some(raw),
            "{}",
            case.name
        );
    }
}

/// The argument an error names.
fn argument(error: &Error) -> String {
    match error {
        Error::Parameter { argument, .. }
        | Error::Length { argument, .. }
        | Error::Argument { argument, .. } => argument.clone(),
        other => format!("{other:?}"),
    }
}

#[test]
fn parameters_outside_the_domain_are_refused_by_name() {
    let x = walk(50, 5);
    for case in cases() {
        for (k, parameter) in case.parameters.iter().enumerate() {
            let mut bad: Vec<f64> = Vec::new();
            if let Some(low) = parameter.low {
                bad.push(if parameter.is_period {
                    low - 1.0
                } else {
                    low - 1e-6
                });
            }
            if let Some(high) = parameter.high {
                bad.push(if parameter.is_period {
                    high + 1.0
                } else {
                    high + 1e-6
                });
            }
            if parameter.is_period {
                bad.extend([2f64.powi(31), -(2f64.powi(31)) - 1.0]);
            } else {
                bad.extend([f64::NAN, f64::INFINITY, f64::NEG_INFINITY, 1e39]);
            }
            for value in bad {
                let mut values = case.typical.to_vec();
                values[k] = value;
                for nan in POLICIES {
                    let refused = (case.safe)(&x, &values, nan).expect_err("a refusal");
                    assert_eq!(argument(&refused), parameter.name, "{} {value}", case.name);
                    assert!(refused.to_string().contains(parameter.name), "{refused}");
                }
                let refused = (case.settling)(&values).expect_err("a refusal");
                assert_eq!(
                    argument(&refused),
                    parameter.name,
                    "{} settling {value}",
                    case.name
                );
            }
        }
    }
}

#[test]
fn bad_lengths_and_arguments_are_errors() {
    use seriesfilters::*;
    let x = walk(20, 6);
    let cases: Vec<(&str, Result<(), Error>, &str)> = vec![
        (
            "short output",
            super_smoother_into(&x, 10, NanPolicy::Skip, &mut [0.0; 19]),
            "output",
        ),
        (
            "long output",
            laguerre_filter_into(&x, 0.8, 10, NanPolicy::Skip, &mut [0.0; 21]),
            "output",
        ),
        (
            "many: periods",
            high_pass_many(&[&x, &x], &[10], NanPolicy::Skip).map(drop),
            "periods",
        ),
        (
            "many: bad element",
            one_euro_filter_many(&[&x, &x], &[10, 10], &[0.5, f32::NAN], NanPolicy::Skip).map(drop),
            "betas[1]",
        ),
        (
            "bank: no symbol",
            SuperSmootherBank::new(&[]).map(drop),
            "symbols",
        ),
        (
            "bank: unequal",
            BandPassBank::new(&[48, 48], &[10]).map(drop),
            "lp_periods",
        ),
        (
            "bank: element",
            HighPassBank::new(&[10, 0, 10]).map(drop),
            "periods[1]",
        ),
        (
            "tolerance",
            super_smoother_settling_bars(20, 1.0).map(drop),
            "tolerance",
        ),
        (
            "response",
            high_pass_response(20, &[10.0, 1.5]).map(drop),
            "periods[1]",
        ),
        (
            "response NaN",
            high_pass_response(20, &[f64::NAN]).map(drop),
            "periods[0]",
        ),
        (
            "stream",
            LaguerreFilterStream::new(1.5, 10).map(drop),
            "gamma",
        ),
        (
            "stream: output",
            UltimateSmootherStream::new(10).and_then(|mut s| s.update_many(&x, &mut [0.0; 3])),
            "output",
        ),
    ];
    for (name, result, named) in cases {
        let error = result.expect_err(name);
        assert_eq!(argument(&error), named, "{name}: {error}");
    }
    let mut bank = SuperSmootherBank::new(&[10, 20]).unwrap();
    let tick_cases: Vec<(&str, Result<usize, Error>, &str)> = vec![
        ("bars", bank.update(&[1.0], None).map(|v| v.len()), "bars"),
        (
            "present",
            bank.update(&[1.0, 2.0], Some(&[true])).map(|v| v.len()),
            "present",
        ),
        (
            "values",
            bank.update_into(&[1.0, 2.0], None, &mut [0.0; 3]),
            "values",
        ),
        (
            "peek",
            bank.peek(&[1.0, 2.0, 3.0], None).map(|v| v.len()),
            "bars",
        ),
        ("reset", bank.reset(2).map(|_| 0), "symbol"),
        ("bars of", bank.bars(5).map(|b| b as usize), "symbol"),
        ("stream of", bank.stream(2).map(|_| 0), "symbol"),
    ];
    for (name, result, named) in tick_cases {
        let error = result.expect_err(name);
        assert_eq!(argument(&error), named, "bank {name}: {error}");
    }
    assert_eq!(bank.bars(0).unwrap(), 0, "a refused tick changes nothing");
}

#[test]
fn saved_states_that_do_not_belong_are_refused() {
    use seriesfilters::*;
    let mut stream = SuperSmootherStream::new(20).unwrap();
    for x in walk(30, 7) {
        stream.update(x);
    }
    let saved = stream.save().unwrap();
    let mut damaged = saved.clone();
    damaged[100] ^= 1;
    let cases: Vec<(&str, Vec<u8>, SuperSmootherStream, i32)> = vec![
        (
            "damaged",
            damaged,
            SuperSmootherStream::new(20).unwrap(),
            sys::SERIESFILTERS_SAVED_DAMAGED,
        ),
        (
            "short",
            saved[..100].to_vec(),
            SuperSmootherStream::new(20).unwrap(),
            sys::SERIESFILTERS_SAVED_WRONG_SIZE,
        ),
        (
            "empty",
            Vec::new(),
            SuperSmootherStream::new(20).unwrap(),
            sys::SERIESFILTERS_SAVED_WRONG_SIZE,
        ),
        (
            "other period",
            saved.clone(),
            SuperSmootherStream::new(21).unwrap(),
            sys::SERIESFILTERS_SAVED_OTHER_PARAMETERS,
        ),
        (
            "other policy",
            saved.clone(),
            SuperSmootherStream::with_nan(20, NanPolicy::Propagate).unwrap(),
            sys::SERIESFILTERS_SAVED_OTHER_PARAMETERS,
        ),
    ];
    for (name, bytes, mut target, status) in cases {
        let before = target.save().unwrap();
        match target.restore(&bytes) {
            Err(Error::Saved {
                status: got,
                message,
            }) => {
                assert_eq!(got, status, "{name}: {message}");
                assert!(!message.is_empty(), "{name}");
            }
            other => panic!("{name}: {other:?}"),
        }
        assert_eq!(
            target.save().unwrap(),
            before,
            "{name}: a refused restore changes nothing"
        );
    }
    // A high-pass stream refuses a smoother's state.
    let mut other = HighPassStream::new(20).unwrap();
    assert!(
        matches!(other.restore(&saved), Err(Error::Saved { status, .. }) if status == sys::SERIESFILTERS_SAVED_OTHER_FILTER)
    );

    // Banks, likewise.
    let mut bank = LaguerreFilterBank::new(&[0.8, 0.5], &[20, 10]).unwrap();
    bank.update(&[100.0, 101.0], None).unwrap();
    let saved = bank.save().unwrap();
    let mut damaged = saved.clone();
    let last = damaged.len() - 1;
    damaged[last] ^= 0x40;
    let mut fresh = LaguerreFilterBank::new(&[0.8, 0.5], &[20, 10]).unwrap();
    assert!(matches!(fresh.restore(&damaged), Err(Error::Saved { .. })));
    assert!(matches!(
        LaguerreFilterBank::new(&[0.8, 0.5], &[20, 11])
            .unwrap()
            .restore(&saved),
        Err(Error::Saved { .. })
    ));
    fresh.restore(&saved).unwrap();
    assert_eq!(fresh.bars(1).unwrap(), 1);
}

#[test]
fn a_bank_symbol_and_its_stream_go_on_alike() {
    use seriesfilters::*;
    let mut bank = OneEuroFilterBank::new(&[10, 5], &[0.5, 0.0]).unwrap();
    let x = walk(40, 8);
    for &bar in &x[..20] {
        bank.update(&[bar, bar], None).unwrap();
    }
    let mut stream = bank.stream(1).unwrap();
    assert_eq!((stream.min_period(), stream.beta()), (5, 0.0));
    for &bar in &x[20..] {
        let values = bank.update(&[bar, bar], None).unwrap();
        assert_eq!(values[1].to_bits(), stream.update(bar).to_bits());
    }
    let mut other = OneEuroFilterBank::new(&[10, 10], &[0.5, 0.5]).unwrap();
    other.set_stream(0, &stream).unwrap();
    let a = other.update(&[120.0, 120.0], None).unwrap();
    assert_eq!(a[0].to_bits(), stream.update(120.0).to_bits());
}

#[test]
fn states_cross_threads() {
    fn send_sync<T: Send + Sync + Clone + 'static>() {}
    send_sync::<seriesfilters::SuperSmootherStream>();
    send_sync::<seriesfilters::SuperSmootherBank>();
    send_sync::<seriesfilters::Error>();
    let mut bank = seriesfilters::HighPassBank::new(&[10, 20]).unwrap();
    let handle = std::thread::spawn(move || {
        bank.update(&[1.0, 2.0], None).unwrap();
        bank
    });
    assert_eq!(handle.join().unwrap().bars(1).unwrap(), 1);
}
