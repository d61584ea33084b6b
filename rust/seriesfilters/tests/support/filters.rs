// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// Every filter, in listing order, for the tests.

use seriesfilters::*;
use seriesfilters::sys;

/// A parameter: its name, whether it is a period, and its domain.
pub struct Parameter {
    pub name: &'static str,
    pub is_period: bool,
    pub low: Option<f64>,
    pub high: Option<f64>,
}

/// One filter: every form of it, the parameters given as f64 or typical.
pub struct Case {
    pub name: &'static str,
    pub parameters: &'static [Parameter],
    pub typical: &'static [f64],
    pub safe: fn(&[f32], &[f64], NanPolicy) -> Result<Vec<f32>, Error>,
    pub into: fn(&[f32], NanPolicy, &mut [f32]) -> Result<(), Error>,
    pub raw: fn(&[f32], NanPolicy, &mut [f32]),
    pub stream: fn(&[f32], NanPolicy, usize) -> Result<Vec<f32>, Error>,
    pub bank: fn(&[Vec<f32>], &[Vec<bool>], NanPolicy) -> Result<Vec<Vec<f32>>, Error>,
    pub many: fn(&[Vec<f32>], NanPolicy) -> Result<Vec<Vec<f32>>, Error>,
    pub settling: fn(&[f64]) -> Result<u32, Error>,
    pub raw_settling: fn() -> i32,
}

#[rustfmt::skip]
pub fn cases() -> Vec<Case> {
    vec![
        Case {
            name: "BandPass",
            parameters: &[Parameter { name: "hp_period", is_period: true, low: Some(1.0), high: None }, Parameter { name: "lp_period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[48.0, 10.0],
            safe: |x, v, nan| band_pass_with(x, v[0] as i64, v[1] as i64, nan),
            into: |x, nan, y| band_pass_into(x, 48, 10, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::BandPassSkipNaN(x.as_ptr(), 48, 10, x.len() as i32, y.as_mut_ptr()),
                _ => sys::BandPass(x.as_ptr(), 48, 10, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = BandPassStream::with_nan(48, 10, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = BandPassStream::with_nan(48, 10, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = BandPassBank::with_nan(&vec![48; n], &vec![10; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                band_pass_many(series, &vec![48; n], &vec![10; n], nan)
            },
            settling: |v| band_pass_settling_bars(v[0] as i64, v[1] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::BandPassSettlingBars(48, 10, 0.01) },
        },
        Case {
            name: "CyberneticOscillator",
            parameters: &[Parameter { name: "hp_period", is_period: true, low: Some(1.0), high: None }, Parameter { name: "lp_period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[48.0, 10.0],
            safe: |x, v, nan| cybernetic_oscillator_with(x, v[0] as i64, v[1] as i64, nan),
            into: |x, nan, y| cybernetic_oscillator_into(x, 48, 10, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::CyberneticOscillatorSkipNaN(x.as_ptr(), 48, 10, x.len() as i32, y.as_mut_ptr()),
                _ => sys::CyberneticOscillator(x.as_ptr(), 48, 10, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = CyberneticOscillatorStream::with_nan(48, 10, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = CyberneticOscillatorStream::with_nan(48, 10, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = CyberneticOscillatorBank::with_nan(&vec![48; n], &vec![10; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                cybernetic_oscillator_many(series, &vec![48; n], &vec![10; n], nan)
            },
            settling: |v| cybernetic_oscillator_settling_bars(v[0] as i64, v[1] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::CyberneticOscillatorSettlingBars(48, 10, 0.01) },
        },
        Case {
            name: "HighPass",
            parameters: &[Parameter { name: "period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[20.0],
            safe: |x, v, nan| high_pass_with(x, v[0] as i64, nan),
            into: |x, nan, y| high_pass_into(x, 20, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::HighPassSkipNaN(x.as_ptr(), 20, x.len() as i32, y.as_mut_ptr()),
                _ => sys::HighPass(x.as_ptr(), 20, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = HighPassStream::with_nan(20, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = HighPassStream::with_nan(20, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = HighPassBank::with_nan(&vec![20; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                high_pass_many(series, &vec![20; n], nan)
            },
            settling: |v| high_pass_settling_bars(v[0] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::HighPassSettlingBars(20, 0.01) },
        },
        Case {
            name: "LaguerreFilter",
            parameters: &[Parameter { name: "gamma", is_period: false, low: Some(0.0), high: Some(1.0) }, Parameter { name: "period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[0.8, 20.0],
            safe: |x, v, nan| laguerre_filter_with(x, v[0], v[1] as i64, nan),
            into: |x, nan, y| laguerre_filter_into(x, 0.8, 20, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::LaguerreFilterSkipNaN(x.as_ptr(), 0.8, 20, x.len() as i32, y.as_mut_ptr()),
                _ => sys::LaguerreFilter(x.as_ptr(), 0.8, 20, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = LaguerreFilterStream::with_nan(0.8, 20, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = LaguerreFilterStream::with_nan(0.8, 20, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = LaguerreFilterBank::with_nan(&vec![0.8; n], &vec![20; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                laguerre_filter_many(series, &vec![0.8; n], &vec![20; n], nan)
            },
            settling: |v| laguerre_filter_settling_bars(v[0], v[1] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::LaguerreFilterSettlingBars(0.8, 20, 0.01) },
        },
        Case {
            name: "LaguerreOscillator",
            parameters: &[Parameter { name: "gamma", is_period: false, low: Some(0.0), high: Some(1.0) }, Parameter { name: "period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[0.8, 20.0],
            safe: |x, v, nan| laguerre_oscillator_with(x, v[0], v[1] as i64, nan),
            into: |x, nan, y| laguerre_oscillator_into(x, 0.8, 20, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::LaguerreOscillatorSkipNaN(x.as_ptr(), 0.8, 20, x.len() as i32, y.as_mut_ptr()),
                _ => sys::LaguerreOscillator(x.as_ptr(), 0.8, 20, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = LaguerreOscillatorStream::with_nan(0.8, 20, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = LaguerreOscillatorStream::with_nan(0.8, 20, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = LaguerreOscillatorBank::with_nan(&vec![0.8; n], &vec![20; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                laguerre_oscillator_many(series, &vec![0.8; n], &vec![20; n], nan)
            },
            settling: |v| laguerre_oscillator_settling_bars(v[0], v[1] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::LaguerreOscillatorSettlingBars(0.8, 20, 0.01) },
        },
        Case {
            name: "OneEuroFilter",
            parameters: &[Parameter { name: "min_period", is_period: true, low: Some(0.0), high: None }, Parameter { name: "beta", is_period: false, low: Some(0.0), high: None }, ],
            typical: &[10.0, 0.5],
            safe: |x, v, nan| one_euro_filter_with(x, v[0] as i64, v[1], nan),
            into: |x, nan, y| one_euro_filter_into(x, 10, 0.5, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::OneEuroFilterSkipNaN(x.as_ptr(), 10, 0.5, x.len() as i32, y.as_mut_ptr()),
                _ => sys::OneEuroFilter(x.as_ptr(), 10, 0.5, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = OneEuroFilterStream::with_nan(10, 0.5, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = OneEuroFilterStream::with_nan(10, 0.5, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = OneEuroFilterBank::with_nan(&vec![10; n], &vec![0.5; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                one_euro_filter_many(series, &vec![10; n], &vec![0.5; n], nan)
            },
            settling: |v| one_euro_filter_settling_bars(v[0] as i64, v[1], 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::OneEuroFilterSettlingBars(10, 0.5, 0.01) },
        },
        Case {
            name: "SuperSmoother",
            parameters: &[Parameter { name: "period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[20.0],
            safe: |x, v, nan| super_smoother_with(x, v[0] as i64, nan),
            into: |x, nan, y| super_smoother_into(x, 20, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::SuperSmootherSkipNaN(x.as_ptr(), 20, x.len() as i32, y.as_mut_ptr()),
                _ => sys::SuperSmoother(x.as_ptr(), 20, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = SuperSmootherStream::with_nan(20, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = SuperSmootherStream::with_nan(20, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = SuperSmootherBank::with_nan(&vec![20; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                super_smoother_many(series, &vec![20; n], nan)
            },
            settling: |v| super_smoother_settling_bars(v[0] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::SuperSmootherSettlingBars(20, 0.01) },
        },
        Case {
            name: "UltimateSmoother",
            parameters: &[Parameter { name: "period", is_period: true, low: Some(1.0), high: None }, ],
            typical: &[20.0],
            safe: |x, v, nan| ultimate_smoother_with(x, v[0] as i64, nan),
            into: |x, nan, y| ultimate_smoother_into(x, 20, nan, y),
            // SAFETY: y is as long as x.
            raw: |x, nan, y| unsafe { match nan {
                NanPolicy::Skip => sys::UltimateSmootherSkipNaN(x.as_ptr(), 20, x.len() as i32, y.as_mut_ptr()),
                _ => sys::UltimateSmoother(x.as_ptr(), 20, x.len() as i32, y.as_mut_ptr()),
            } },
            stream: |x, nan, saved_at| {
                let mut stream = UltimateSmootherStream::with_nan(20, nan)?;
                let mut values = Vec::new();
                for (i, &bar) in x.iter().enumerate() {
                    if i == saved_at {
                        let saved = stream.save()?;
                        stream = UltimateSmootherStream::with_nan(20, nan)?;
                        stream.restore(&saved)?;
                    }
                    let peeked = stream.peek(bar);
                    let value = stream.update(bar);
                    assert_eq!(peeked.to_bits(), value.to_bits(), "peek and update differ");
                    values.push(value);
                }
                Ok(values)
            },
            bank: |ticks, present, nan| {
                let n = ticks[0].len();
                let mut bank = UltimateSmootherBank::with_nan(&vec![20; n], nan)?;
                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()
            },
            many: |series, nan| {
                let n = series.len();
                ultimate_smoother_many(series, &vec![20; n], nan)
            },
            settling: |v| ultimate_smoother_settling_bars(v[0] as i64, 0.01),
            // SAFETY: takes numbers only.
            raw_settling: || unsafe { sys::UltimateSmootherSettlingBars(20, 0.01) },
        },
    ]
}
