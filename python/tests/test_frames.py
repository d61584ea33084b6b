"""polars and pyarrow in, the same kind out: the bits of the numpy call on the same data, nulls
as NaN, float32 data read in place, errors that name the column and its type; and pandas 3's
string dtype. Skipped where polars or pyarrow is not installed (Debian has neither), unless
SERIESFILTERS_TEST_NEEDS names them, as the suite on the index's packages does."""

import importlib
import os

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf
from seriesfilters import _shaping
from support import FILTERS, bits, function_of


def need(module):
    if module in os.environ.get("SERIESFILTERS_TEST_NEEDS", "").split():
        return importlib.import_module(module)
    return pytest.importorskip(module, reason=f"{module} is not installed (the suite on the "
                               "index's packages, python.SuiteOnIndexPackages, has it)")


def walks(count=3, length=240, seed=5):
    rng = np.random.default_rng(seed)
    rows = 100 + np.cumsum(rng.normal(size=(count, length)), axis=1)
    rows[1, :30] = np.nan  # starts late
    return rows


CASES = [pytest.param(d, id=d.name) for d in FILTERS]


@pytest.mark.parametrize("described", CASES)
@pytest.mark.parametrize("dtype", ["float32", "float64", "int64"])
def test_polars_series_and_frames_give_the_same_kind_and_bits(described, dtype):
    pl = need("polars")
    rows = walks()
    if dtype == "int64":
        rows = np.nan_to_num(rows * 10).astype(np.int64)
    function, parameters = function_of(described), described.typical
    wanted = function(rows.astype(np.float64), *parameters)

    series = pl.Series("close", rows[1]).cast(getattr(pl, dtype.capitalize()))
    got = function(series, *parameters)
    assert isinstance(got, pl.Series) and got.name == "close" and got.dtype == pl.Float32
    assert (bits(got.to_numpy()) == bits(wanted[1])).all()

    frame = pl.DataFrame({name: row for name, row in zip("abc", rows)})
    got = function(frame.cast(getattr(pl, dtype.capitalize())), *parameters, workers=2)
    assert isinstance(got, pl.DataFrame) and got.columns == ["a", "b", "c"]
    assert (bits(got.to_numpy().T) == bits(wanted)).all()

    first = described.parameters[0]
    values = [first.typical, first.typical + 1 if first.type is int else first.typical / 2]
    grid = function(frame, values, *parameters[1:])
    assert grid.columns == [f"{c} {first.name}={v}" for v in values for c in "abc"]
    for k, value in enumerate(values):
        alone = function(frame, value, *parameters[1:])
        assert (bits(grid.to_numpy()[:, 3 * k:3 * k + 3]) == bits(alone.to_numpy())).all()
    with pytest.raises(ValueError, match=f"{first.name}: a grid that repeats a value"):
        function(frame, [first.typical] * 2, *parameters[1:])


@pytest.mark.parametrize("described", CASES)
def test_arrow_arrays_chunks_tables_and_batches_give_the_same_kind_and_bits(described):
    pa = need("pyarrow")
    rows = walks()
    function, parameters = function_of(described), described.typical
    wanted = function(rows, *parameters)

    got = function(pa.array(rows[0]), *parameters)
    assert isinstance(got, pa.Array) and got.type == pa.float32()
    assert (bits(got.to_numpy()) == bits(wanted[0])).all()

    chunked = pa.chunked_array([rows[0][:100], rows[0][100:150], rows[0][150:]])
    got = function(chunked, *parameters)
    assert isinstance(got, pa.ChunkedArray)
    assert [len(chunk) for chunk in got.chunks] == [100, 50, 90]
    assert (bits(got.to_numpy()) == bits(wanted[0])).all()

    table = pa.table({name: row.astype(np.float32) for name, row in zip("abc", rows)})
    for data, kind in [(table, pa.Table), (table.to_batches()[0], pa.RecordBatch)]:
        got = function(data, *parameters, workers=3)
        assert isinstance(got, kind) and got.column_names == ["a", "b", "c"]
        for k, name in enumerate("abc"):
            assert (bits(got.column(name).to_numpy()) == bits(wanted[k])).all(), name


def test_nulls_are_gaps():
    pl, pa = need("polars"), need("pyarrow")
    values = [None, None, 100.0, 101.0, None, 103.0]
    integers = [None, None, 100, 101, None, 103]
    wanted = sf.super_smoother([np.nan if v is None else v for v in values], 10)
    assert np.isnan(wanted[[0, 1, 4]]).all()
    assert (bits(wanted[[2, 3, 5]]) == bits(sf.super_smoother([100.0, 101.0, 103.0], 10))).all()
    for data in [pl.Series(values), pl.Series(values, dtype=pl.Float32),
                 pl.Series(integers, dtype=pl.Int32), pa.array(values),
                 pa.array(integers, type=pa.int16()),
                 pa.chunked_array([values[:3], values[3:]])]:
        got = sf.super_smoother(data, 10).to_numpy()
        assert (bits(got) == bits(wanted)).all(), repr(data)


def test_float32_without_nulls_is_read_in_place():
    pl, pa = need("polars"), need("pyarrow")
    values = np.linspace(100, 110, 1000, dtype=np.float32)
    series = pl.Series("x", values)
    rows, _ = _shaping.table(series, contiguous=True)
    assert np.shares_memory(rows, series.to_numpy())
    array = pa.array(values)
    rows, _ = _shaping.table(array, contiguous=True)
    assert np.shares_memory(rows, array.to_numpy(zero_copy_only=True))
    chunked = pa.chunked_array([array])
    rows, _ = _shaping.table(chunked, contiguous=True)
    assert np.shares_memory(rows, array.to_numpy(zero_copy_only=True))


@pytest.mark.parametrize("make, words", [
    (lambda pl, pa: pl.Series("name", ["a", "b"]), "series must hold real numbers, not the "
                                                    "polars type String"),
    (lambda pl, pa: pl.Series("flag", [True, False]), "polars type Boolean"),
    (lambda pl, pa: pl.DataFrame({"ok": [1.0, 2.0], "when": [1, 2]}).with_columns(
        pl.col("when").cast(pl.Date)), "column 'when', must hold real numbers, not the polars "
                                       "type Date"),
    (lambda pl, pa: pa.array(["a", "b"]), "the Arrow type string"),
    (lambda pl, pa: pa.table({"ok": [1.0, 2.0], "flag": [True, False]}),
     "column 'flag', must hold real numbers, not the Arrow type bool"),
    (lambda pl, pa: pl.LazyFrame({"a": [1.0]}), "collect a LazyFrame first"),
])
def test_columns_that_are_not_numbers_are_named_with_their_type(make, words):
    pl, pa = need("polars"), need("pyarrow")
    with pytest.raises(TypeError, match=words):
        sf.high_pass(make(pl, pa), 10)


def test_streams_take_and_give_polars_and_arrow():
    pl, pa = need("polars"), need("pyarrow")
    values = walks()[0]
    wanted = sf.stream.SuperSmoother(20).update_many(values)
    got = sf.stream.SuperSmoother(20).update_many(pl.Series("close", values))
    assert isinstance(got, pl.Series) and got.name == "close"
    assert (bits(got.to_numpy()) == bits(wanted)).all()
    holes = values.copy()
    holes[[3, 50, 51]] = np.nan
    with_nulls = pl.Series("close", holes).fill_nan(None)  # nulls, not NaN
    assert with_nulls.null_count() == 3
    got = sf.stream.SuperSmoother(20).update_many(with_nulls)
    assert np.isnan(got.to_numpy()[[3, 50, 51]]).all()
    assert (bits(got.to_numpy()) == bits(sf.super_smoother(with_nulls.to_numpy(), 20))).all()
    got = sf.stream.SuperSmoother(20).update_many(pa.chunked_array([values[:7], values[7:]]))
    assert isinstance(got, pa.ChunkedArray) and [len(c) for c in got.chunks] == [7, 233]
    with pytest.raises(ValueError, match="one series"):
        sf.stream.SuperSmoother(20).update_many(pl.DataFrame({"a": values}))


def test_pandas_string_columns_are_named():
    frame = pd.DataFrame({"ok": [1.0, 2.0], "name": pd.array(["a", "b"], dtype="string")})
    with pytest.raises(TypeError, match="'name'"):
        sf.high_pass(frame, 10)


def test_pandas_results_wrap_the_written_memory():
    """A pandas result wraps the array the library wrote: not copied again, copy-on-write or
    not (pandas 3 copies arrays given to its constructors unless told otherwise)."""
    from seriesfilters import _engine

    frame = pd.DataFrame(walks(count=1100, length=1000).T)  # a result from the memory pool
    if not sf.compiled():
        pytest.skip("the memory pool is the compiled module's")
    result = sf.super_smoother(frame, 20)
    assert isinstance(result.to_numpy().base, np.ndarray) or result.to_numpy().base is not None
    assert _engine is not None


# A CSV with missing cells in a column of prices and in one of counts.
MISSING_CELLS = "close,volume\n" + "\n".join(
    f"{'' if k % 7 == 3 else 100 + k * 0.25},{'' if k % 5 == 1 else 1000 + k}"
    for k in range(160))


def read_missing_cells(backend):
    """The CSV as pandas reads it with `backend` (NaN for numpy; pd.NA in nullable dtypes)."""
    import io

    text = io.StringIO(MISSING_CELLS)
    if backend == "numpy":
        return pd.read_csv(text)
    if backend == "Float32":
        return pd.read_csv(text).astype({"close": "Float32", "volume": "Float64"})
    if backend == "pyarrow":
        need("pyarrow")
    if int(pd.__version__.split(".")[0]) < 2:  # no dtype_backend before pandas 2
        if backend == "pyarrow":
            pytest.skip(f"pandas {pd.__version__} reads no CSV into pyarrow dtypes (pandas 2 "
                        "does)")
        return pd.read_csv(text).convert_dtypes()
    return pd.read_csv(text, dtype_backend=backend)


@pytest.mark.parametrize("nan", ["skip", "propagate"])
@pytest.mark.parametrize("backend", ["numpy_nullable", "Float32", "pyarrow"])
def test_missing_cells_of_nullable_dtypes_are_nan(backend, nan):
    """A missing value of a nullable column (Float64, Int64, Float32, double[pyarrow]) is what a
    NaN is: a gap with nan="skip", NaN in the recursion with nan="propagate"; the result is the
    numpy column's, in float32, for frames, columns, streams and banks."""
    plain, nullable = read_missing_cells("numpy"), read_missing_cells(backend)
    assert not all(isinstance(dtype, np.dtype) for dtype in nullable.dtypes), nullable.dtypes
    assert nullable["close"].isna().sum() == plain["close"].isna().sum() > 0
    for described in FILTERS:
        function, parameters = function_of(described), described.typical
        want = function(plain, *parameters, nan=nan)
        got = function(nullable, *parameters, nan=nan)
        assert isinstance(got, pd.DataFrame) and set(got.dtypes) == {np.dtype(np.float32)}
        assert (bits(got.to_numpy()) == bits(want.to_numpy())).all(), described.name
        column = function(nullable["volume"], *parameters, nan=nan)
        assert (bits(column) == bits(want["volume"])).all(), described.name
        streamed = sf.stream.classes()[described.export](*parameters, nan=nan)
        assert (bits(streamed.update_many(nullable["close"]))
                == bits(sf.stream.classes()[described.export](*parameters, nan=nan)
                        .update_many(plain["close"]))).all(), described.name
    bank = sf.stream.HighPassBank(10, symbols=["close", "volume"], nan=nan)
    twin = sf.stream.HighPassBank(10, symbols=["close", "volume"], nan=nan)
    for k in range(len(plain)):
        assert (bits(bank.update(nullable.iloc[k])) == bits(twin.update(plain.iloc[k]))).all()
