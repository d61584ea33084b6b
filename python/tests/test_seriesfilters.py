"""The binding against the real library: documented examples, unwritten elements, argument
errors, pandas, and many series at once."""

import math
import subprocess
import sys
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf


def ramp(n):
    return [100.0 + i for i in range(n)]


ZIGZAG = [100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110]
SINE = [100 + 5 * math.sin(2 * math.pi * i / 40) + 0.05 * i for i in range(100)]
NAN = float("nan")

# (function, arguments, input, expected prefix; NaN marks an element the library leaves unwritten)
WORKED_EXAMPLES = [
    (sf.super_smoother, (10,), ramp(12),
     [100, 101, 101.537865, 102.00264, 102.572838, 103.295189, 104.150406, 105.096916]),
    (sf.super_smoother, (10,), ZIGZAG, [100, 101, 101.664429, 102.149216, 102.690536, 103.371216]),
    (sf.high_pass, (10,), ZIGZAG,
     [0, 0, 0, 0, 2.56945729, 0.406388074, 2.62567639, -0.338011354, -1.47140229, 1.00435925,
      1.12602758, -1.03606081]),
    (sf.ultimate_smoother, (10,), ZIGZAG,
     [100, 101, 103, 102, 102.430542, 103.593613, 105.374329, 107.33802, 107.471413]),
    (sf.band_pass, (10, 10), ZIGZAG,
     [0, 0, 0, 0, 0.325210005, 0.75329113, 1.12243593, 1.27968001, 0.791408777]),
    (sf.cybernetic_oscillator, (48, 10), SINE,
     [0, 0, 0, 0, -0.00229954463, -0.0121143246, -0.0348901786, -0.0748378709]),
    (sf.laguerre_filter, (0.8, 10), [100.0] * 12,
     [NAN, 11.25, 16.75, 22.5499992, 28.4699993, 34.3599968, 40.1023979]),
    (sf.laguerre_filter, (0.0, 10), ramp(12), [NAN, 31.3125, 69.125, 94.8125, 95.75, 102.9375]),
    (sf.laguerre_filter, (1.0, 10), ramp(12), [NAN, 6.3125, 6.375]),
    (sf.laguerre_oscillator, (0.8, 10), SINE, [5.81031609, 4.69660425, 3.80451679, 3.08863568]),
    (sf.one_euro_filter, (10, 0.5), [100.0] * 12,
     [NAN, 27.8431263, 47.9338531, 62.4306984, 72.8911667]),
    (sf.one_euro_filter, (10, 0.5), ramp(12),
     [NAN, 27.9491348, 48.3505325, 63.3590469, 74.4949112]),
]


def bits(array):
    return np.asarray(array, dtype=np.float32).view(np.uint32)


@pytest.mark.parametrize("function, arguments, series, expected", WORKED_EXAMPLES,
                         ids=lambda x: getattr(x, "__name__", None))
def test_worked_examples_to_the_bit(function, arguments, series, expected):
    result = function(series, *arguments)
    assert result.dtype == np.float32 and result.shape == (len(series),)
    head = result[: len(expected)]
    # The expected values are floats written to nine digits: as float32 they are exact.
    expected = np.asarray(expected, dtype=np.float32)
    unwritten = np.isnan(expected)
    assert np.isnan(head[unwritten]).all()
    assert (bits(head[~unwritten]) == bits(expected[~unwritten])).all()


def test_cybernetic_oscillator_last_element():
    assert bits(sf.cybernetic_oscillator(SINE, 48, 10)[99]) == bits(np.float32(-1.10989547))


def test_unwritten_elements_are_nan():
    assert np.isnan(sf.cybernetic_oscillator([42.0] * 150, 48, 10)).all()
    assert np.isnan(sf.laguerre_oscillator(np.zeros(150), 0.8, 10)).all()
    assert np.isnan(sf.one_euro_filter([5.0], 10, 0.5)).all()
    assert sf.super_smoother([], 10).shape == (0,)


@pytest.mark.parametrize("dtype", [np.float16, np.float32, np.float64, np.int32, np.int64])
def test_any_real_dtype_is_converted_to_float32(dtype):
    series = np.asarray(ZIGZAG, dtype=dtype)
    assert (bits(sf.high_pass(series, 10)) == bits(sf.high_pass(ZIGZAG, 10))).all()


def test_non_contiguous_input():
    wide = np.repeat(np.asarray(ZIGZAG, dtype=np.float64), 2)
    assert (bits(sf.ultimate_smoother(wide[::2], 10)) == bits(sf.ultimate_smoother(ZIGZAG, 10))).all()


def test_pandas_series_keeps_its_index_and_name():
    index = pd.date_range("2024-01-01", periods=12, freq="D")
    prices = pd.Series(ZIGZAG, index=index, name="close")
    result = sf.super_smoother(prices, 10)
    assert isinstance(result, pd.Series)
    assert result.index.equals(index) and result.name == "close"
    assert (bits(result.to_numpy()) == bits(sf.super_smoother(ZIGZAG, 10))).all()


@pytest.mark.parametrize("call, error", [
    (lambda: sf.super_smoother(ZIGZAG, 10.0), TypeError),
    (lambda: sf.super_smoother(ZIGZAG, "10"), TypeError),
    (lambda: sf.super_smoother(ZIGZAG, True), TypeError),
    (lambda: sf.band_pass(ZIGZAG, 48, 2**31), ValueError),
    (lambda: sf.laguerre_filter(ZIGZAG, "0.8", 10), TypeError),
    (lambda: sf.one_euro_filter(ZIGZAG, 10, None), TypeError),
    (lambda: sf.high_pass(["a", "b", "c"], 10), TypeError),
    (lambda: sf.high_pass([1 + 2j, 3j], 10), TypeError),
    (lambda: sf.high_pass(5.0, 10), ValueError),
    (lambda: sf.high_pass(np.zeros((2, 2, 2)), 10), ValueError),
    (lambda: sf.high_pass(pd.DataFrame({"a": ZIGZAG}), 10), ValueError),
    (lambda: sf.high_pass(np.zeros((3, 20)), 10, workers=0), ValueError),
])
def test_bad_arguments_raise_before_any_call(call, error):
    with pytest.raises(error):
        call()


@pytest.mark.parametrize("function, arguments", [
    (sf.super_smoother, (20,)), (sf.high_pass, (48,)), (sf.ultimate_smoother, (20,)),
    (sf.band_pass, (48, 10)), (sf.cybernetic_oscillator, (48, 10)),
    (sf.laguerre_filter, (0.8, 20)), (sf.laguerre_oscillator, (0.8, 20)),
    (sf.one_euro_filter, (10, 0.5)),
])
def test_rows_on_many_workers_equal_rows_one_at_a_time(function, arguments):
    rng = np.random.default_rng(7)
    rows = 1000 + np.cumsum(rng.normal(size=(37, 500)), axis=1)
    rows[5] = 3.0  # a constant row: an oscillator leaves it all NaN
    together = function(rows, *arguments, workers=8)
    one_by_one = np.stack([function(row, *arguments) for row in rows])
    assert together.shape == rows.shape
    assert (bits(together) == bits(one_by_one)).all()


def test_library_is_named_in_the_error_when_missing(tmp_path):
    script = "import seriesfilters as sf; sf.super_smoother([1.0], 3)"
    environment = {"SERIESFILTERS_LIBRARY": str(tmp_path / "absent.so"), "PATH": "/usr/bin:/bin"}
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         env=environment, cwd=Path(__file__).resolve().parents[1])
    assert run.returncode != 0
    assert "SERIESFILTERS_LIBRARY" in run.stderr and "absent.so" in run.stderr
