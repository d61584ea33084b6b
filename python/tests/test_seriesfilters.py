"""The binding against the real library: documented examples, unwritten elements, argument
errors, pandas, and many series at once."""

import csv
import inspect
import re
import subprocess
import sys
from fractions import Fraction
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf

ZIGZAG = [100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110]
EXAMPLES_FILE = Path(__file__).resolve().parents[2] / "tests" / "data" / "worked_examples.csv"


def bits(array):
    return np.asarray(array, dtype=np.float32).view(np.uint32)


def snake_case(name):
    """SuperSmoother -> super_smoother, hpPeriod -> hp_period."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


def nearest_float32(text):
    """The float nearest to the decimal text, ties to even, as strtof gives it (going through
    a double first could round twice)."""
    exact = Fraction(text)
    near = np.float32(float(exact))
    candidates = [np.nextafter(near, np.float32(-np.inf)), near,
                  np.nextafter(near, np.float32(np.inf))]
    return min(candidates, key=lambda f: (abs(Fraction(float(f)) - exact), int(bits(f)) & 1))


def worked_examples():
    """Each row of the examples file as the binding's function, its keyword arguments, the input
    and the expected elements: (index, float32 value, or None where the export writes nothing),
    with the example's name as the test's id."""
    with open(EXAMPLES_FILE, newline="") as file:
        rows = list(csv.DictReader(file))
    examples = []
    for row in rows:
        function = getattr(sf, snake_case(row["export"]))
        annotations = inspect.signature(function).parameters
        arguments = {}
        for parameter in row["parameters"].split():
            name, value = parameter.split("=")
            name = snake_case(name)
            # Periods are whole numbers; factors are floats, passed as the float the file means.
            is_period = annotations[name].annotation == "int"
            arguments[name] = int(value) if is_period else float(nearest_float32(value))
        series = np.array([nearest_float32(value) for value in row["input"].split()],
                          dtype=np.float32)
        expected, index = [], 0
        for token in row["expected"].split():
            if token.startswith("@"):
                index = int(token[1:])
                continue
            expected.append((index, None if token == "-" else nearest_float32(token)))
            index += 1
        examples.append(pytest.param(function, arguments, series, expected, id=row["name"]))
    return examples


@pytest.mark.parametrize("function, arguments, series, expected", worked_examples())
def test_worked_examples_to_the_bit(function, arguments, series, expected):
    result = function(series, **arguments)
    assert result.dtype == np.float32 and result.shape == series.shape
    wrong = [(index, float(result[index]), value) for index, value in expected
             if not (np.isnan(result[index]) if value is None
                     else bits(result[index]) == bits(value))]
    assert not wrong, f"(index, got, expected; None: left unwritten, so NaN): {wrong}"


def test_unwritten_elements_are_nan():
    assert np.isnan(sf.cybernetic_oscillator([42.0] * 150, 48, 10)).all()
    assert np.isnan(sf.laguerre_oscillator(np.zeros(150), 0.8, 10)).all()
    assert np.isnan(sf.one_euro_filter([5.0], 10, 0.5)).all()
    assert sf.super_smoother([], 10).shape == (0,)
    assert sf.super_smoother(np.zeros((3, 0)), 10, workers=2).shape == (3, 0)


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
    # float64 and in column order: each worker converts strided rows of its own
    rows = (1000 + np.cumsum(rng.normal(size=(500, 37)), axis=0)).T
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
