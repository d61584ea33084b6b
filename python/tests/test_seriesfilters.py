"""The binding against the real library: documented examples, unwritten elements, argument
errors, pandas, many series, grids and gaps (nan="skip": the export on the series without its
NaN elements), on the compiled module and on the ctypes path; the functions, their docstrings
and type stubs made from the catalogue."""

import ast
import csv
import ctypes
import doctest
import inspect
import itertools
import re
import subprocess
import sys
from fractions import Fraction
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf
from seriesfilters import _engine
from support import (CATALOGUE, FILTERS, NAN32, bits, export, filter_named, function_of,
                     python_environment, with_gaps)

ZIGZAG = [100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110]
EXAMPLES_FILE = Path(__file__).resolve().parents[2] / "tests" / "data" / "worked_examples.csv"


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
        described = filter_named(row["export"])
        function = function_of(described)
        by_c_name = {p.c_name: p for p in described.parameters}
        arguments = {}
        for parameter in row["parameters"].split():
            c_name, value = parameter.split("=")
            p = by_c_name[c_name]
            # Periods are whole numbers; factors are floats, passed as the float the file means.
            arguments[p.name] = int(value) if p.type is int else float(nearest_float32(value))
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


# (function, export, typical parameters) for every filter of the catalogue.
FUNCTIONS = [pytest.param(function_of(d), d.export, d.typical, id=d.name) for d in FILTERS]
NAN = NAN32


@pytest.fixture(params=["compiled", "ctypes"])
def path(request):
    """Runs a test on the compiled module and on the ctypes path."""
    if request.param == "compiled":
        if not sf.compiled():
            pytest.fail("the compiled module is not in use")
        yield request.param
    else:
        with _engine.ctypes_path():
            yield request.param


def universe(count=37, length=300, seed=7):
    """float64 random walks in column order (each row strided), with a constant row, rows that
    start late (one all NaN) and NaN inside a row."""
    rng = np.random.default_rng(seed)
    rows = (1000 + np.cumsum(rng.normal(size=(length, count)), axis=0)).T
    rows[5] = 3.0
    rows[6, :length // 7] = np.nan
    rows[7, :] = np.nan
    rows[8, 0] = np.frombuffer(np.uint64(0x7FF8000000012345).tobytes(), np.float64)[0]  # payload
    # A negative NaN whose payload survives the rounding to float32 (0xFFC00001), as arithmetic
    # on x86 makes them: a gap all the same, whose result is the quiet NaN.
    rows[9, length // 2] = np.frombuffer(np.uint64(0xFFF8000020000000).tobytes(), np.float64)[0]
    rows[10, :] = np.arange(length)  # lengths differ after the skip: 0, 260, 299, 300
    rows[11, :-1] = np.nan
    for k in range(12, min(count, 17)):  # random gaps, more of them in each row
        rows[k] = with_gaps(rng, rows[k], share=0.05 * (k - 11))
    return rows


@pytest.mark.parametrize("function, name, parameters", FUNCTIONS)
@pytest.mark.parametrize("nan", ["skip", "propagate"])
def test_every_series_equals_the_export(path, function, name, parameters, nan):
    """With gaps: each series' result is the export's on the series without its NaN elements."""
    rows = universe()
    expected = np.stack([export(name, row, parameters, nan) for row in rows])
    for label, table in (("float64, strided", rows), ("float64", np.ascontiguousarray(rows)),
                         ("float32, strided", rows.astype(np.float32))):
        together = function(table, *parameters, workers=3, nan=nan)
        assert together.dtype == np.float32 and together.shape == rows.shape
        wrong = np.flatnonzero((bits(together) != bits(expected)).any(axis=1))
        assert not wrong.size, f"{label}: rows {wrong.tolist()} differ"
    for k in (0, 6, 8, 9, 11, 12, 16):
        row, wanted = rows[k], expected[k]
        alone = function(np.ascontiguousarray(row), *parameters, nan=nan)
        assert (bits(alone) == bits(wanted)).all(), f"row {k}, float64"
        as_float32 = function(row.astype(np.float32), *parameters, nan=nan)
        assert (bits(as_float32) == bits(wanted)).all(), f"row {k}, float32"
        as_list = function(row.tolist(), *parameters, nan=nan)  # the general path
        assert (bits(as_list) == bits(wanted)).all(), f"row {k}, list"


@pytest.mark.parametrize("series, skipped, propagated", [
    ([np.nan, np.nan, 100, 101, 103], [np.nan, np.nan, 100, 101, 101.66443], [np.nan] * 5),
    ([np.nan] * 3, [np.nan] * 3, [np.nan] * 3),
    ([100, np.nan, 101, 103], [100, np.nan, 101, 101.66443], [100, np.nan, np.nan, np.nan]),
    ([100, np.inf, 101], [100, np.inf, np.inf], [100, np.inf, np.inf]),  # infinity is data
    ([], [], []),
])
def test_a_nan_is_a_gap_unless_it_propagates(path, series, skipped, propagated):
    for nan, wanted in (("skip", skipped), ("propagate", propagated)):
        got = sf.super_smoother(series, 10, nan=nan)
        assert np.allclose(got, wanted, rtol=0, atol=1e-4, equal_nan=True), nan
        assert (bits(got) == bits(export("SuperSmoother", series, (10,), nan))).all(), nan
        rows = sf.super_smoother(np.asarray(series, dtype=np.float32)[np.newaxis], 10, nan=nan)
        assert (bits(rows[0]) == bits(got)).all(), nan


@pytest.mark.parametrize("described", FILTERS, ids=[d.name for d in FILTERS])
def test_hide_unsettled_hides_the_filters_first_bars(path, described):
    function, parameters = function_of(described), described.typical
    rng = np.random.default_rng(3)
    series = with_gaps(rng, 100 + np.cumsum(rng.normal(size=400)))
    bars = max(sf.settling_bars(described.name, *parameters), described.first_written)
    for nan in ("skip", "propagate"):
        shown = function(series, *parameters, nan=nan, hide_unsettled=True)
        full = function(series, *parameters, nan=nan)
        seen = np.cumsum(~np.isnan(series)) if nan == "skip" else np.arange(1, series.size + 1)
        assert np.isnan(shown[seen <= bars]).all(), nan
        assert (bits(shown[seen > bars]) == bits(full[seen > bars])).all(), nan
        other = parameters[0] + 1 if isinstance(parameters[0], int) else parameters[0] / 2
        grid = function(np.stack([series, series]), [parameters[0], other],
                        *parameters[1:], nan=nan, hide_unsettled=True)
        assert (bits(grid[0, 1]) == bits(shown)).all(), nan
    assert np.isnan(sf.super_smoother(np.arange(50.0), 5000, hide_unsettled=True)).all()


def test_unwritten_elements_are_nan(path):
    assert np.isnan(sf.cybernetic_oscillator([42.0] * 150, 48, 10)).all()
    assert np.isnan(sf.laguerre_oscillator(np.zeros(150), 0.8, 10)).all()
    assert np.isnan(sf.one_euro_filter([5.0], 10, 0.5)).all()
    assert sf.super_smoother([], 10).shape == (0,)
    assert sf.super_smoother(np.zeros((3, 0)), 10, workers=2).shape == (3, 0)
    assert sf.super_smoother(np.zeros((0, 5)), [10, 20]).shape == (2, 0, 5)


@pytest.mark.parametrize("dtype", [np.float16, np.float32, np.float64, np.int32, np.int64,
                                   np.uint8])
def test_any_real_dtype_is_rounded_to_float32(path, dtype):
    series = np.asarray(ZIGZAG, dtype=dtype)
    assert (bits(sf.high_pass(series, 10)) == bits(export("HighPass", ZIGZAG, (10,)))).all()


def test_float64_beyond_float32_precision_is_rounded():
    # 2**24 + 1 is not a float32: it rounds to 2**24, so the two series are the same series
    assert (bits(sf.super_smoother([2.0**24 + 1] * 4, 10))
            == bits(sf.super_smoother([2.0**24] * 4, 10))).all()


def doubles_that_are_no_floats(length=240):
    """A float64 walk (its values between two floats) with halfway values, values below the
    smallest subnormal, NaN with payloads (signalling ones too) and, last, since they take the
    filter to infinity, values at and beyond the float range."""
    def double(pattern):
        return np.uint64(pattern).view(np.float64)
    x = 100 + np.cumsum(np.random.default_rng(11).normal(size=length))
    x[10:20] = 100 + 2.0**-17 * (np.arange(10) + 0.5)  # halfway between floats: to the even one
    x[30:35] = [2.0**-150, 1.5 * 2.0**-149, -1e-50, 5e-324, -2.0**-151]
    x[40:44] = [double(p) for p in (0x7FF8000000012345, 0xFFF8000020000000, 0x7FF0000000000001,
                                    0xFFF4000000000000)]
    halfway = (2.0 - 2.0**-24) * 2.0**127  # between the largest float and 2**128: to infinity
    x[-5:] = [np.nextafter(halfway, 0), -np.nextafter(halfway, 0), halfway, 1e39, -1e300]
    return x


@pytest.mark.parametrize("described", FILTERS, ids=[d.name for d in FILTERS])
def test_float64_one_series_is_the_float32_call_on_it_rounded(path, described):
    function, parameters = function_of(described), described.typical
    x = doubles_that_are_no_floats()
    for nan in ("skip", "propagate"):
        with np.errstate(over="ignore", invalid="ignore"):  # numpy's casts beyond the range
            wanted = bits(export(described.export, x.astype(np.float32), parameters, nan))
            out = np.full(x.size, 7.0, dtype=np.float32)
            results = (("new", function(x, *parameters, nan=nan)),
                       ("out=", function(x, *parameters, nan=nan, out=out)),
                       ("pandas", function(pd.Series(x), *parameters, nan=nan).to_numpy()))
        for label, got in results:
            wrong = np.flatnonzero(bits(got) != wanted)
            assert not wrong.size, f"nan={nan}, {label}: elements {wrong.tolist()} differ"


def test_pandas_series_keeps_its_index_and_name(path):
    index = pd.date_range("2024-01-01", periods=12, freq="D")
    prices = pd.Series(ZIGZAG, index=index, name="close")
    result = sf.super_smoother(prices, 10)
    assert isinstance(result, pd.Series)
    assert result.index.equals(index) and result.name == "close"
    assert (bits(result.to_numpy()) == bits(export("SuperSmoother", ZIGZAG, (10,)))).all()


@pytest.mark.parametrize("make", [
    lambda rows: pd.DataFrame(rows.T, columns=[f"S{k}" for k in range(len(rows))]),
    lambda rows: pd.DataFrame(rows.T.astype(np.float32)),
    lambda rows: pd.DataFrame({"a": rows[0], "b": rows[6].astype(np.float32),
                               "c": pd.array(np.round(rows[1]), dtype="Int64"),
                               "d": pd.array(rows[2], dtype="Float64")}),
    lambda rows: pd.DataFrame(rows[:4].T, columns=pd.MultiIndex.from_product([["x", "y"],
                                                                               [1, 2]])),
])
def test_frame_in_frame_out(path, make):
    frame = make(universe())
    frame.index = pd.date_range("2020-01-01", periods=len(frame), freq="h")
    result = sf.laguerre_filter(frame, 0.8, 20, workers=4)
    assert isinstance(result, pd.DataFrame)
    assert result.index.equals(frame.index) and result.columns.equals(frame.columns)
    for label in frame.columns:
        column = frame[label].to_numpy(dtype=np.float64)
        wanted = export("LaguerreFilter", column.astype(np.float32), (0.8, 20))
        assert (bits(result[label].to_numpy()) == bits(wanted)).all(), label


@pytest.mark.parametrize("function, name, grid, scalars", [
    (sf.super_smoother, "SuperSmoother", {"period": [10, 20, 40]}, {}),
    (sf.band_pass, "BandPass", {"hp_period": [30, 48], "lp_period": (5, 10, 20)}, {}),
    (sf.laguerre_filter, "LaguerreFilter", {"gamma": np.array([0.5, 0.8])}, {"period": 20}),
    (sf.one_euro_filter, "OneEuroFilter", {"beta": [0.1, 0.5, 1]}, {"min_period": 10}),
])
def test_grids_equal_one_call_per_value(path, function, name, grid, scalars):
    rows = universe(count=13, length=120)
    names = list(inspect.signature(function).parameters)[1:-4]
    values = [list(grid[n]) if n in grid else [scalars[n]] for n in names]
    combos = list(itertools.product(*values))
    shape = tuple(len(grid[n]) for n in names if n in grid)

    result = function(rows, **grid, **scalars, workers=2)
    assert result.shape == shape + rows.shape
    expected = np.stack([np.stack([export(name, row, combo) for row in rows])
                         for combo in combos])
    assert (bits(result.reshape(expected.shape)) == bits(expected)).all()

    vector = function(rows[3], **grid, **scalars)
    assert (bits(vector.reshape(len(combos), -1)) == bits(expected[:, 3])).all()

    frame = pd.DataFrame(rows.T, columns=[f"S{k}" for k in range(len(rows))])
    table = function(frame, **grid, **scalars)
    grid_names = [n for n in names if n in grid]
    assert table.columns.names == grid_names + [None]
    for c, combo in enumerate(combos):
        key = tuple(value for n, value in zip(names, combo) if n in grid)
        assert (bits(table[key].to_numpy().T) == bits(expected[c])).all()
    named = function(pd.Series(rows[3], name="close"), **grid, **scalars)
    assert list(named.columns.names) == grid_names


KINDS = {d.unwritten: d for d in FILTERS}


@pytest.mark.parametrize("described", KINDS.values(), ids=list(KINDS))
def test_large_results_reusing_memory_hold_only_their_own_values(path, described):
    function, name, parameters = function_of(described), described.export, described.typical
    walks = universe(count=1100, length=1000, seed=11)  # 4.4 MB of results
    constant = np.full_like(walks, 5.0)  # an oscillator writes nothing there
    constant[::3, :200] = np.nan
    for rows in [walks, constant, walks]:
        result = function(rows, *parameters, workers=3)
        for k in range(0, len(rows), 37):
            assert (bits(result[k]) == bits(export(name, rows[k], parameters))).all(), k
        del result


@pytest.mark.parametrize("workers", [1, 3, 7])
def test_series_of_many_lengths_on_many_threads(path, workers):
    """Lanes of very different lengths (a long-form frame), enough of them for every worker to
    get a block: each symbol's result is the function's on its series alone."""
    rng = np.random.default_rng(17)
    lengths = [int(n) for n in rng.integers(0, 40_000, size=30)] + [90_000, 1, 0]
    frame = pd.DataFrame({
        "symbol": np.repeat([f"S{k}" for k in range(len(lengths))], lengths),
        "close": 100 + np.cumsum(rng.normal(size=sum(lengths)))})
    for described in FILTERS:
        result = sf.dask.filter_long(frame, described.name, described.typical, time=None,
                                     value="close", workers=workers)
        for symbol, rows in frame.groupby("symbol"):
            alone = function_of(described)(rows["close"].to_numpy(), *described.typical)
            assert (bits(result[rows.index].to_numpy()) == bits(alone)).all(), (described.name,
                                                                                 symbol)


@pytest.mark.parametrize("flaw", ["symbol", "time"])
@pytest.mark.parametrize("flawed, words", [
    ([3], "1 row has no"),
    ([3, 17], "2 rows have no"),  # in two partitions
    ([3, 4, 5, 17, 28], "5 rows have no"),  # in three
])
def test_dask_counts_the_rows_without_a_symbol_or_a_time_in_every_partition(flaw, flawed, words):
    """Partitions filtered where they are (no shuffle to gather the flawed rows): the error
    counts the flawed rows of all of them."""
    dd = pytest.importorskip("dask.dataframe", reason="needs Dask (Debian's python3-dask)")
    frame = pd.DataFrame({"symbol": np.repeat(["a", "b", "c"], 10).astype(object),
                          "time": np.tile(np.arange(10.0), 3), "value": np.arange(30.0)})
    frame.loc[flawed, flaw] = None if flaw == "symbol" else np.nan
    data = dd.from_pandas(frame, npartitions=3, sort=False)
    result = sf.dask.super_smoother(data, 5, partitioned=True)
    with pytest.raises(ValueError, match=f"^{flaw}: {words} {flaw} "):
        result.compute(scheduler="synchronous")


@pytest.mark.parametrize("partial", [False, True], ids=["compute", "head"])
def test_dask_column_form_pairs_each_row_with_its_own_value(partial):
    """A frame indexed by symbol after a shuffle (set_index), rows in no time order: the column
    form adds each row's own value, in a whole computation and in a partial one (head), where
    assigning a Series computed apart could pair rows of a symbol with each other's values."""
    dd = pytest.importorskip("dask.dataframe", reason="needs Dask (Debian's python3-dask)")
    rng = np.random.default_rng(5)
    frame = pd.DataFrame({"symbol": np.repeat([f"S{k}" for k in range(6)], 200),
                          "time": np.tile(np.arange(200), 6),
                          "close": 100 + rng.standard_normal(1200).cumsum()})
    frame = frame.sample(frac=1.0, random_state=3).reset_index(drop=True)
    data = dd.from_pandas(frame, npartitions=4).set_index("symbol")
    result = sf.dask.super_smoother(data, 20, value="close", column="smooth")
    got = result.head(len(frame), npartitions=-1) if partial else result.compute()
    assert len(got) == len(frame) and got["smooth"].dtype == np.float32
    for symbol, rows in got.groupby(level=0):
        rows = rows.sort_values("time")
        want = sf.super_smoother(rows["close"].to_numpy(np.float32), 20)
        assert (bits(rows["smooth"].to_numpy()) == bits(want)).all(), symbol


def test_more_workers_than_series_is_fine(path):
    rows = universe(count=12, length=60)
    want = sf.super_smoother(rows, 10)
    for workers in (12, 13, 2**40, 10**20):
        assert (bits(sf.super_smoother(rows, 10, workers=workers)) == bits(want)).all(), workers


def test_out_receives_the_result(path):
    rows = universe(count=12, length=50)
    out = np.full((2,) + rows.shape, 7.0, dtype=np.float32)
    assert sf.band_pass(rows, [30, 48], 10, out=out, workers=2) is out
    assert (bits(out) == bits(sf.band_pass(rows, [30, 48], 10))).all()


@pytest.mark.parametrize("described", FILTERS, ids=[d.name for d in FILTERS])
@pytest.mark.parametrize("dtype", [np.float32, np.float64])
def test_out_of_one_series_is_written_and_returned(path, described, dtype):
    series = universe(count=12, length=300)[0].astype(dtype)
    series[:3] = np.nan
    out = np.full(series.shape, 7.0, dtype=np.float32)
    result = function_of(described)(series, *described.typical, out=out)
    assert result is out
    assert (bits(out) == bits(export(described.export, series, described.typical))).all()
    with pytest.raises(ValueError, match="overlap"):
        function_of(described)(out, *described.typical, out=out)  # in place is refused


@pytest.mark.parametrize("call, error, words", [
    (lambda: sf.super_smoother(ZIGZAG, 10.0), TypeError, "period"),
    (lambda: sf.super_smoother(ZIGZAG, "10"), TypeError, "period"),
    (lambda: sf.super_smoother(ZIGZAG, True), TypeError, "period"),
    (lambda: sf.super_smoother(ZIGZAG, [10, 20.5]), TypeError, "period"),
    (lambda: sf.super_smoother(ZIGZAG, []), ValueError, "period"),
    (lambda: sf.super_smoother(ZIGZAG, [[10]]), TypeError, "period"),
    (lambda: sf.band_pass(ZIGZAG, 48, 2**31), ValueError, "lp_period"),
    (lambda: sf.band_pass(np.float32(ZIGZAG), 48, 2**31), ValueError, "lp_period"),
    (lambda: sf.laguerre_filter(ZIGZAG, "0.8", 10), TypeError, "gamma"),
    (lambda: sf.one_euro_filter(ZIGZAG, 10, None), TypeError, "beta"),
    (lambda: sf.laguerre_filter(ZIGZAG, 10**400, 10), ValueError, "gamma"),
    (lambda: sf.laguerre_filter(ZIGZAG, [0.5, 10**400], 10), ValueError, "gamma"),
    (lambda: sf.one_euro_filter(ZIGZAG, 10, np.bool_(True)), TypeError, "beta"),
    (lambda: sf.super_smoother(ZIGZAG, 10**400), ValueError, "period"),
    (lambda: sf.high_pass([1.0, None, 3.0], 10), TypeError, "None"),
    (lambda: sf.high_pass([[1.0, 2.0], [None, 3.0]], 10), TypeError, "None"),
    (lambda: sf.high_pass(np.array([1.0, None], dtype=object), 10), TypeError, "None"),
    (lambda: sf.high_pass([1.0, 10**400], 10), TypeError, "series"),
    (lambda: sf.high_pass(["a", "b", "c"], 10), TypeError, "series"),
    (lambda: sf.high_pass([1 + 2j, 3j], 10), TypeError, "series"),
    (lambda: sf.high_pass(np.array([True, False]), 10), TypeError, "series"),
    (lambda: sf.high_pass(5.0, 10), ValueError, "series"),
    (lambda: sf.high_pass(np.zeros((2, 2, 2)), 10), ValueError, "series"),
    (lambda: sf.high_pass(pd.DataFrame({"ok": [1.0, 2.0], "obj": [1.0, "x"]}), 10),
     TypeError, "'obj'"),
    (lambda: sf.high_pass(pd.DataFrame({"when": pd.date_range("2024", periods=2)}), 10),
     TypeError, "'when'"),
    (lambda: sf.high_pass(pd.Index([1.0, 2.0]), 10), TypeError, "series"),
    (lambda: sf.high_pass(np.zeros((3, 20)), 10, workers=0), ValueError, "workers"),
    (lambda: sf.high_pass(np.zeros(20), 10, nan="no"), ValueError, "'skip' or 'propagate'"),
    (lambda: sf.high_pass(np.zeros((2, 20)), 10, nan=None), TypeError, "nan"),
    (lambda: sf.high_pass(np.zeros(20), 10, hide_unsettled="yes"), TypeError, "hide_unsettled"),
    (lambda: sf.high_pass(np.zeros(20), 10, skip_leading_nan=True), TypeError,
     "skip_leading_nan"),
    (lambda: sf.high_pass(np.zeros(20), 10, out=np.zeros(20)), ValueError, "out"),
    (lambda: sf.high_pass(np.zeros(20, np.float32), 10, out=np.zeros(19, np.float32)), ValueError,
     "out"),
    (lambda: sf.high_pass(np.zeros(20, np.float32), 10, out=np.zeros(40, np.float32)[::2]),
     ValueError, "out"),
    (lambda: sf.high_pass(np.zeros(20, np.float32), 10, out=np.zeros(20, np.float32)[::-1]),
     ValueError, "out"),
    (lambda: sf.high_pass(np.zeros(20), [10, 20], out=np.zeros(20, np.float32)), ValueError,
     "(2, 20)"),
    (lambda: sf.high_pass(pd.Series(np.zeros(20)), 10, out=np.zeros(20, np.float32)),
     TypeError, "out"),
    (lambda: sf.band_pass(np.zeros((1000, 1), dtype=np.float32),
                          list(range(10, 10**5)), list(range(10, 10**5))),
     ValueError, "GiB"),
])
def test_bad_arguments_raise_before_any_call(path, call, error, words):
    with pytest.raises(error, match=re.escape(words)):
        call()


def test_version_is_the_library_version():
    root = Path(__file__).resolve().parents[2]
    project = re.search(r'#define SERIESFILTERS_VERSION_STRING "([^"]+)"',
                        (root / "include" / "seriesfilters.h").read_text()).group(1)
    assert sf.__version__ == project
    companion = ctypes.CDLL(sf.stream.library_path())
    companion.SeriesFiltersVersionString.restype = ctypes.c_char_p
    assert companion.SeriesFiltersVersionString().decode() == project


def test_the_package_holds_the_catalogue_in_listing_order():
    """sf.filters() is the project's catalogue in Python's names, in its listing order."""
    assert [(d.export, d.ordinal, d.name) for d in FILTERS] == [
        (f.name, f.ordinal, f.snake) for f in CATALOGUE.filters]
    for described, entry in zip(FILTERS, CATALOGUE.filters):
        assert (described.unwritten, described.linear) == (entry.unwritten, entry.linear)
        assert described.first_written == entry.first_written, described.name
        assert [(p.name, p.c_name, p.type.__name__, p.typical, p.domain, p.sensible)
                for p in described.parameters] == [
            (p.snake, p.name, "int" if p.is_period else "float", p.typical, p.domain, p.sensible)
            for p in entry.parameters], described.name
    assert [d.name for d in FILTERS if d.linear] == [f.snake for f in CATALOGUE.linear]
    assert list(sf.stream.classes()) == [f.name for f in CATALOGUE.filters]
    assert list(sf.stream.banks()) == [f.name + "Bank" for f in CATALOGUE.filters]


def test_the_catalogue_is_public_and_complete():
    for described in FILTERS:
        function = function_of(described)
        assert function.__name__ == described.name and function.__module__ == "seriesfilters"
        assert described.name in sf.__all__ and described.export in sf.stream.__all__
        assert getattr(sf.stream, described.export).filter is described
        assert getattr(sf.dask, described.name).__name__ == described.name
        names = [p.name for p in described.parameters]
        assert list(inspect.signature(function).parameters) == [
            "series", *names, "nan", "hide_unsettled", "workers", "out"]
        assert list(inspect.signature(getattr(sf.stream, described.export)).parameters) == [
            *names, "nan"]
        assert list(inspect.signature(getattr(sf.stream, described.export + "Bank")).parameters) \
            == [*names, "symbols", "nan"]
        assert described.summary and all(p.summary for p in described.parameters)
        assert all(isinstance(p.typical, p.type) for p in described.parameters)


def test_docstrings_read_like_reference_pages():
    for name in [n for n in sf.__all__ if callable(getattr(sf, n))]:
        doc = inspect.getdoc(getattr(sf, name))
        assert doc and len(doc.splitlines()) >= 1, name
    for described in FILTERS:
        function = function_of(described)
        doc = inspect.getdoc(function)
        assert doc.splitlines()[0] == (
            f"{described.name}(series, {', '.join(p.name for p in described.parameters)}, *, "
            'nan="skip", hide_unsettled=False, workers=None, out=None)')
        for section in ["Parameters", "Elements left NaN", "nan :", "hide_unsettled :",
                        "Example", "Raises", "workers", "float32"]:
            assert section in doc, (function.__name__, section)
        assert described.summary in " ".join(doc.split()), function.__name__
        for parameter in list(inspect.signature(function).parameters):
            assert f"{parameter} :" in doc, (function.__name__, parameter)
        for parameter in described.parameters:
            assert parameter.summary in " ".join(doc.split()), (function.__name__, parameter.name)
    streams = list(sf.stream.classes().values())
    banks = list(sf.stream.banks().values())
    assert [stream.__name__ for stream in streams] == [d.export for d in FILTERS]
    assert [bank.__name__ for bank in banks] == [d.export + "Bank" for d in FILTERS]
    for stream in streams + banks:
        doc = inspect.getdoc(stream)
        for section in ["Parameters", "nan :", "Example"]:
            assert section in doc, (stream.__name__, section)
        assert stream.filter.summary in " ".join(doc.split()), stream.__name__
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    documented = [function_of(d) for d in FILTERS] + streams + banks
    for item in documented:
        for test in finder.find(item, globs={}):
            runner.run(test)
    assert runner.summarize(verbose=False).attempted >= 3 * len(documented)
    assert runner.summarize(verbose=False).failed == 0


def stub_signatures(path):
    """The functions and classes of a stub file: {name: [parameter names]} (the overloads of a
    function must all agree), and the class bases."""
    tree = ast.parse(path.read_text())
    found = {}
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            arguments = node.args
            names = [a.arg for a in arguments.posonlyargs + arguments.args + arguments.kwonlyargs]
            assert found.setdefault(node.name, names) == names, (path.name, node.name)
        elif isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name == "__init__":
                    found[node.name] = [a.arg for a in item.args.args[1:]]
    return found


def test_type_stubs_match_the_functions():
    package = Path(sf.__file__).parent
    assert (package / "py.typed").exists()
    stubs = stub_signatures(package / "__init__.pyi")
    streams = stub_signatures(package / "stream.pyi")
    clusters = stub_signatures(package / "dask.pyi")
    for described in FILTERS:
        function = function_of(described)
        assert stubs[described.name] == list(inspect.signature(function).parameters)
        assert streams[described.export] == [p.name for p in described.parameters]
        assert clusters[described.name][0] == "data"
    for name in ("filters", "library_path", "compiled", "settling_bars", "response"):
        assert name in stubs
    for described in FILTERS:
        assert streams[described.export + "Bank"] == [p.name for p in described.parameters]
    publics = {n for n in sf.__all__ if n not in ("stream", "dask")}
    assert publics <= set(stubs) | {"Filter", "Parameter"}


def test_the_accessor_is_the_function_on_the_frame():
    frame = pd.DataFrame(universe(count=12, length=200)[:3].T, columns=["a", "b", "c"])
    for described in FILTERS:
        parameters = described.typical
        method = getattr(frame.sf, described.name)
        assert list(inspect.signature(method).parameters) == [
            *(p.name for p in described.parameters), "nan", "hide_unsettled", "workers", "out"]
        got = method(*parameters, workers=2)
        want = function_of(described)(frame, *parameters)
        assert got.columns.equals(frame.columns)
        assert (bits(got.to_numpy()) == bits(want.to_numpy())).all(), described.name
        column = getattr(frame["b"].sf, described.name)(*parameters)
        assert (bits(column.to_numpy()) == bits(want["b"].to_numpy())).all(), described.name
    grid = frame["a"].sf.band_pass([30, 48], lp_period=10)
    assert list(grid.columns) == [30, 48]
    assert "super_smoother" in dir(frame.sf)


ACCESSOR_AFTER = """
import sys
import seriesfilters as sf
assert "pandas" not in sys.modules, "importing the package imported pandas"
import pandas as pd
frame = pd.DataFrame({"a": [100.0, 101.0, 103.0]})
assert frame.sf.super_smoother(10).equals(sf.super_smoother(frame, 10))
"""


def test_the_accessor_comes_with_pandas_imported_later():
    run = subprocess.run([sys.executable, "-c", ACCESSOR_AFTER], capture_output=True, text=True,
                         env=python_environment())
    assert run.returncode == 0, run.stderr


FIRST_CALLS = """
import sys, threading
sys.setswitchinterval(1e-6)  # threads switch as often as they can, to open any race
import numpy as np
import seriesfilters as sf
series = np.linspace(100.0, 120.0, 64)
filters = sf.filters()
start, failures = threading.Barrier(32), []

def first_call(k):
    described = filters[k % len(filters)]
    start.wait()
    try:
        result = getattr(sf, described.name)(series, *described.typical)
        stream = getattr(sf.stream, described.export)(*described.typical)
        stream.update(1.0)
        if result.dtype != np.float32 or result.shape != series.shape:
            failures.append((described.name, result))
    except Exception as error:  # noqa: BLE001
        failures.append((described.name, repr(error)))

threads = [threading.Thread(target=first_call, args=(k,)) for k in range(32)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
assert not failures, failures
"""


@pytest.mark.parametrize("which", ["compiled", "ctypes"])
def test_first_calls_on_32_threads_at_once(which):
    """The libraries, the ctypes functions and the compiled module are each set up once and
    published only when complete, whichever thread comes first."""
    environment = python_environment(SERIESFILTERS_NO_NATIVE="1" if which == "ctypes" else "")
    for attempt in range(12):  # each in a fresh process: the first calls happen once per process
        run = subprocess.run([sys.executable, "-c", FIRST_CALLS],
                             capture_output=True, text=True, env=environment, timeout=120)
        assert run.returncode == 0, f"attempt {attempt}: exit {run.returncode}\n{run.stderr}"


def test_library_is_named_in_the_error_when_missing(tmp_path):
    script = "import seriesfilters as sf; sf.super_smoother([1.0], 3)"
    environment = python_environment(SERIESFILTERS_LIBRARY=str(tmp_path / "absent.so"))
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         env=environment, cwd=tmp_path)
    assert run.returncode != 0
    assert "SERIESFILTERS_LIBRARY" in run.stderr and "absent.so" in run.stderr
