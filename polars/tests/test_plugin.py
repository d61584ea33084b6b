"""The plugin against the C export, bit for bit, in every way polars runs an expression."""

from __future__ import annotations

import ctypes
import os

import numpy as np
import polars as pl
import pytest

import seriesfilters_polars as sfp
from filters import FILTERS

# The C library's exports, and the companion's <Name>SkipNaN.
LIBRARY = ctypes.CDLL(os.environ["SERIESFILTERS_LIBRARY"])
COMPANION = ctypes.CDLL(os.environ["SERIESFILTERS_EXT_LIBRARY"])
POLICIES = ["skip", "propagate"]
CASES = [(name, c_name, unwritten, params, nan)
         for name, c_name, unwritten, params in FILTERS for nan in POLICIES]
IDS = [f"{case[0]}-{case[4]}" for case in CASES]


def typical(params):
    return {name: value for name, _, value, _ in params}


def c_export(c_name, series: np.ndarray, params, nan) -> np.ndarray:
    """The C export on one series (float32, NaN for null), unwritten elements left NaN."""
    series = np.ascontiguousarray(series, dtype=np.float32)
    output = np.full(series.size, np.nan, dtype=np.float32)
    function = getattr(COMPANION, c_name + "SkipNaN") if nan == "skip" else getattr(LIBRARY, c_name)
    values = [ctypes.c_float(v) if kind == "float" else ctypes.c_int32(v)
              for _, kind, v, _ in params]
    function(series.ctypes.data_as(ctypes.c_void_p), *values, ctypes.c_int32(series.size),
             output.ctypes.data_as(ctypes.c_void_p))
    return output


def expected(c_name, unwritten, series: pl.Series, params, nan):
    """(values, null mask) the plugin must give for one series."""
    values = series.cast(pl.Float32).fill_null(float("nan")).to_numpy()
    out = c_export(c_name, values, params, nan)
    if nan == "skip":
        nulls = np.isnan(out)
    else:
        nulls = series.is_null().to_numpy().copy()
        if unwritten == "first" and nulls.size:
            nulls[0] = True
        if unwritten == "all-when-scale-zero" and np.isnan(out).all():
            nulls[:] = True
    return out, nulls


def assert_bits(got: pl.Series, want: np.ndarray, want_nulls: np.ndarray, what: str):
    assert got.dtype == pl.Float32, what
    got_nulls = got.is_null().to_numpy()
    bad = np.flatnonzero(got_nulls != want_nulls)
    assert bad.size == 0, f"{what}: null at rows {bad[:5]} differs from the C export"
    values = got.fill_null(0.0).to_numpy().view(np.uint32)
    bad = np.flatnonzero((values != want.view(np.uint32)) & ~want_nulls)
    assert bad.size == 0, f"{what}: rows {bad[:5]}: {values[bad[:5]]} != {want.view(np.uint32)[bad[:5]]}"


def frame(rows=3000, symbols=7, seed=1, dtype=pl.Float64, chunks=4) -> pl.DataFrame:
    """Symbols interleaved at random, each a random walk with nulls and NaN here and there,
    one symbol flat at zero (a zero scale), in `chunks` chunks."""
    rng = np.random.default_rng(seed)
    symbol = rng.integers(0, symbols, rows)
    close = 100 + np.cumsum(rng.normal(0, 1, rows))
    close[symbol == 0] = 0.0
    close[rng.random(rows) < 0.02] = np.nan
    nulls = rng.random(rows) < 0.02
    df = pl.DataFrame({"symbol": [f"s{k}" for k in symbol],
                       "close": pl.Series(close).set(pl.Series(nulls), None).cast(dtype)})
    pieces = [df.slice(k * rows // chunks, rows // chunks + (rows if k == chunks - 1 else 0))
              for k in range(chunks)]
    out = pl.concat(pieces, rechunk=False)
    assert out["close"].n_chunks() == chunks
    return out


def expr(name, params, nan, column="close"):
    return getattr(pl.col(column).sf, name)(**typical(params), nan=nan)


@pytest.mark.parametrize("dtype", [pl.Float32, pl.Float64])
@pytest.mark.parametrize("name,c_name,unwritten,params,nan", CASES, ids=IDS)
def test_whole_column(name, c_name, unwritten, params, nan, dtype):
    df = frame(dtype=dtype)
    got = df.select(expr(name, params, nan))["close"]
    assert_bits(got, *expected(c_name, unwritten, df["close"], params, nan), f"{name} {dtype}")
    function_form = getattr(sfp, name)("close", **typical(params), nan=nan)
    assert df.select(function_form)["close"].equals(got)


def per_group(df, c_name, unwritten, params, nan):
    want = np.zeros(df.height, np.float32)
    nulls = np.zeros(df.height, bool)
    for (symbol,), rows in df.with_row_index().group_by("symbol"):
        index = rows["index"].to_numpy()
        want[index], nulls[index] = expected(c_name, unwritten, rows["close"], params, nan)
    return want, nulls


@pytest.mark.parametrize("name,c_name,unwritten,params,nan", CASES, ids=IDS)
def test_over_symbol_in_every_engine(name, c_name, unwritten, params, nan):
    df = frame(dtype=pl.Float64)
    want = per_group(df, c_name, unwritten, params, nan)
    query = df.lazy().with_columns(expr(name, params, nan).over("symbol").alias("out"))
    for engine in ["in-memory", "streaming"]:
        got = query.collect(engine=engine)["out"]
        assert_bits(got, *want, f"{name} over symbol, {engine}")


@pytest.mark.parametrize("name,c_name,unwritten,params,nan", CASES, ids=IDS)
def test_group_by_agg(name, c_name, unwritten, params, nan):
    df = frame(dtype=pl.Float32)
    for engine in ["in-memory", "streaming"]:
        got = (df.lazy().group_by("symbol").agg(expr(name, params, nan).alias("out"), "close")
               .collect(engine=engine))
        for symbol, out, close in got.iter_rows():
            series = pl.Series(close, dtype=pl.Float32)
            assert_bits(pl.Series(out, dtype=pl.Float32),
                        *expected(c_name, unwritten, series, params, nan),
                        f"{name} agg {symbol}, {engine}")


def test_streaming_sees_the_whole_column():
    """A long column in many chunks, streamed: one recursion over all of it, not per morsel."""
    df = frame(rows=400_000, symbols=1, chunks=40)
    name, c_name, unwritten, params = FILTERS[-1]
    want = expected(c_name, unwritten, df["close"], params, "skip")
    for engine in ["in-memory", "streaming"]:
        got = df.lazy().select(expr(name, params, "skip")).collect(engine=engine)["close"]
        assert_bits(got, *want, f"{name} streamed")


@pytest.mark.parametrize("values", [[], [None, None], [1.5], [None, 2.0, float("nan"), 3.0]],
                         ids=["empty", "all-null", "one", "short"])
def test_edge_series(values):
    series = pl.Series("close", values, dtype=pl.Float64)
    for name, c_name, unwritten, params in FILTERS:
        for nan in POLICIES:
            got = series.to_frame().select(expr(name, params, nan))["close"]
            assert_bits(got, *expected(c_name, unwritten, series, params, nan), f"{name} {values}")


BAD_COLUMNS = [("ints", pl.Int64, [1, 2, 3], "i64"), ("names", pl.String, ["a", "b", "c"], "str"),
               ("flags", pl.Boolean, [True, False, True], "bool")]


@pytest.mark.parametrize("column,dtype,values,shown", BAD_COLUMNS, ids=[c[0] for c in BAD_COLUMNS])
def test_refuses_other_columns_at_plan_time(column, dtype, values, shown):
    lf = pl.LazyFrame({column: pl.Series(values, dtype=dtype)})
    for name, _, _, params in FILTERS:
        with pytest.raises(pl.exceptions.PolarsError) as refusal:
            lf.select(expr(name, params, "skip", column)).collect_schema()
        assert f'{name} on column "{column}"' in str(refusal.value)
        assert shown in str(refusal.value)


def bad_values(params):
    """Per parameter: values outside its domain, and of the wrong type."""
    for position, (argument, kind, value, (low, high)) in enumerate(params):
        outside = [low - 1] if low is not None else []
        if high is not None:
            outside.append(high + 0.5 if kind == "float" else high + 1)
        if kind == "float":
            outside += [float("nan"), float("inf")]
        else:
            outside += [2**40]
        wrong = ["3", None, [1]] + ([2.5, True] if kind == "int" else [])
        for bad in outside + wrong:
            yield argument, bad


def test_refuses_bad_parameters_at_plan_time():
    lf = pl.LazyFrame({"close": [1.0, 2.0, 3.0]})
    for name, _, _, params in FILTERS:
        for argument, bad in list(bad_values(params)) + [("nan", "never"), ("nan", 1)]:
            arguments = {**typical(params), "nan": "skip", argument: bad}
            with pytest.raises(pl.exceptions.PolarsError) as refusal:
                lf.select(getattr(pl.col("close").sf, name)(**arguments)).collect_schema()
            message = str(refusal.value)
            assert f'{name} on column "close": {argument} ' in message, (name, argument, bad)
            assert "PANIC" not in message


def test_numpy_numbers_are_taken():
    df = frame()
    name, _, _, params = FILTERS[3]  # an int and a float parameter
    plain = df.select(expr(name, params, "skip"))
    numpy = {k: (np.float32(v) if isinstance(v, float) else np.int64(v))
             for k, v in typical(params).items()}
    assert df.select(getattr(pl.col("close").sf, name)(**numpy)).equals(plain)


def test_namespace_lists_the_catalogue():
    methods = [m for m in vars(sfp.SeriesFiltersNamespace) if not m.startswith("_")]
    assert methods == [name for name, *_ in FILTERS] == [n for n in sfp.__all__ if n != "SeriesFiltersNamespace"]


def test_refuses_another_polars(monkeypatch):
    from seriesfilters_polars import _plugin

    for version in ["1.44.2", "3.0.0"]:
        monkeypatch.setattr(pl, "__version__", version)
        with pytest.raises(ImportError, match=f"this is polars {version}"):
            _plugin.check_polars()
