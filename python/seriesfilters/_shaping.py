"""Shaping: the input (a list, numpy, pandas, polars or pyarrow) as rows of one series each, and
the result in the input's own kind, with one result per parameter set of a grid."""

from __future__ import annotations

import os

import numpy as np

from ._arguments import INT32_MAX, counted, real_array

__all__ = ["Shape", "table", "one_series", "result", "output"]

# Results of this size or more take their memory from the compiled module, which keeps the
# memory of results that have died (the most recent 256 MiB) for the next ones of the same size:
# their pages are already mapped, where fresh memory costs the kernel's zeroing of every page.
POOLED_BYTES = 4 << 20


class Shape:
    """What the result needs of the input: its kind, and its index, labels or chunks."""

    __slots__ = ("form", "index", "labels", "chunks")

    def __init__(self, form, index=None, labels=None, chunks=None):
        self.form, self.index, self.labels, self.chunks = form, index, labels, chunks


def _library(series) -> str:
    return type(series).__module__.partition(".")[0]


# ---- pandas ----

def pandas_column(column, label):
    """A pandas Series (a column, or the whole series) as a numpy array of a real dtype; errors
    name the column."""
    dtype = column.dtype
    where = "series" if label is None else f"series, column {label!r},"
    if isinstance(dtype, np.dtype):
        if dtype.kind in "fiu":
            return column.to_numpy()
        if dtype.kind == "O":
            raise TypeError(f"{where} holds Python objects (dtype object); convert it to a "
                            "numeric dtype first, e.g. with pd.to_numeric")
        raise TypeError(f"{where} must hold real numbers, not {dtype}")
    if getattr(dtype, "kind", "O") in "fiu" and getattr(dtype, "_is_numeric", False):
        # A nullable column (Float64, Int64, double[pyarrow], ...): a missing value is NaN, so a
        # gap, as a polars or Arrow null is.
        return column.to_numpy(dtype=np.float64, na_value=np.nan)
    raise TypeError(f"{where} must hold real numbers, not {dtype}")


def check_time_order(index) -> None:
    """Refuses an index of dates and times that does not increase, or that repeats a time: the
    filters take the bars in order, one per time."""
    import pandas as pd

    if not isinstance(index, (pd.DatetimeIndex, pd.PeriodIndex)):
        return
    if index.is_monotonic_increasing and index.is_unique:  # both cached by pandas
        return
    if index.hasnans:
        raise ValueError(f"series: the index of times has {int(index.isna().sum())} missing "
                         "times (NaT); drop those rows first")
    if not index.is_monotonic_increasing:
        codes = index.asi8
        k = int(np.flatnonzero(codes[1:] < codes[:-1])[0]) + 1
        raise ValueError(f"series: the index of times is not increasing ({index[k]} at position "
                         f"{k} comes after {index[k - 1]}); the filters take the bars in time "
                         "order: sort them first with sort_index()")
    repeated = index[index.duplicated()]
    raise ValueError(f"series: the index of times repeats {len(repeated)} times (the first: "
                     f"{repeated[0]}); the filters take one bar per time: drop or aggregate the "
                     "repeated rows first (for example series[~series.index.duplicated("
                     "keep='last')])")


def _pandas(series):
    import pandas as pd

    if isinstance(series, (pd.DataFrame, pd.Series)):
        check_time_order(series.index)
    if isinstance(series, pd.DataFrame):
        shape = Shape("pandas-frame", series.index, series.columns)
        dtypes = set(series.dtypes)
        plain = len(dtypes) == 1 and isinstance(next(iter(dtypes)), np.dtype)
        if plain and next(iter(dtypes)).kind in "fiu":
            return series.to_numpy().T, shape  # one block of one dtype: no copy
        if series.shape[1]:
            return np.stack([np.asarray(pandas_column(column, label), dtype=np.float32)
                             for label, column in series.items()]), shape
        return np.empty((0, len(series.index)), dtype=np.float32), shape
    if isinstance(series, pd.Series):
        return pandas_column(series, None)[np.newaxis], Shape("pandas-series", series.index,
                                                              series.name)
    raise TypeError(f"series: a pandas {type(series).__name__} is neither a Series nor a "
                    "DataFrame")


# ---- polars ----

def _polars_column(column, label):
    """A polars Series as numpy, nulls as NaN; read in place when it is float32 or float64 in one
    chunk without nulls."""
    dtype = column.dtype
    if not (dtype.is_integer() or dtype.is_float()):
        where = "series" if label is None else f"series, column {label!r},"
        raise TypeError(f"{where} must hold real numbers, not the polars type {dtype}")
    values = column.to_numpy()
    if values.dtype.kind not in "fiu":  # nulls in an integer column
        values = values.astype(np.float64)
    return values


def _polars(series):
    import polars as pl

    if isinstance(series, pl.DataFrame):
        shape = Shape("polars-frame", labels=list(series.columns))
        columns = [_polars_column(series.get_column(name), name) for name in series.columns]
        return _stack(columns, series.height), shape
    if isinstance(series, pl.Series):
        return _polars_column(series, None)[np.newaxis], Shape("polars-series",
                                                               labels=series.name)
    raise TypeError(f"series: a polars {type(series).__name__} is neither a Series nor a "
                    "DataFrame (collect a LazyFrame first)")


# ---- pyarrow ----

def _arrow_column(column, label):
    """A pyarrow Array or ChunkedArray as numpy, nulls as NaN; read in place when it is float32
    or float64 in one chunk without nulls."""
    import pyarrow as pa

    kind = column.type
    if not (pa.types.is_integer(kind) or pa.types.is_floating(kind)):
        where = "series" if label is None else f"series, column {label!r},"
        raise TypeError(f"{where} must hold real numbers, not the Arrow type {kind}")
    if isinstance(column, pa.ChunkedArray):
        column = (column.chunk(0) if column.num_chunks == 1
                  else column.combine_chunks() if column.num_chunks else pa.array([], kind))
    if column.null_count == 0 and pa.types.is_floating(kind) and kind != pa.float16():
        return column.to_numpy(zero_copy_only=True)
    values = column.to_numpy(zero_copy_only=False)
    if values.dtype.kind not in "fiu":
        values = values.astype(np.float64)
    if column.null_count:
        values = np.where(column.is_null().to_numpy(zero_copy_only=False), np.nan,
                          values.astype(np.float64))
    return values


def _arrow(series):
    import pyarrow as pa

    if isinstance(series, (pa.Table, pa.RecordBatch)):
        form = "arrow-table" if isinstance(series, pa.Table) else "arrow-batch"
        columns = [_arrow_column(series.column(k), name)
                   for k, name in enumerate(series.column_names)]
        return _stack(columns, series.num_rows), Shape(form, labels=list(series.column_names))
    if isinstance(series, pa.ChunkedArray):
        chunks = [len(chunk) for chunk in series.chunks]
        return _arrow_column(series, None)[np.newaxis], Shape("arrow-chunked", chunks=chunks)
    if isinstance(series, pa.Array):
        return _arrow_column(series, None)[np.newaxis], Shape("arrow-array")
    raise TypeError(f"series: a pyarrow {type(series).__name__} is neither an Array, a "
                    "ChunkedArray, a RecordBatch nor a Table")


def _stack(columns, length):
    if not columns:
        return np.empty((0, length), dtype=np.float32)
    dtypes = {column.dtype for column in columns}
    dtype = dtypes.pop() if len(dtypes) == 1 and dtypes <= {np.dtype(np.float64)} else np.float32
    return np.stack([np.asarray(column, dtype=dtype) for column in columns])


# ---- Any input ----

def table(series, contiguous: bool):
    """The input as a 2-D array of float32 or float64, one series per row, and its Shape.
    contiguous: each row's elements must be adjacent (the ctypes path needs that)."""
    library = _library(series)
    if library == "pandas":
        rows, shape = _pandas(series)
    elif library == "polars":
        rows, shape = _polars(series)
    elif library == "pyarrow":
        rows, shape = _arrow(series)
    else:
        rows = real_array(series)
        if rows.ndim == 1:
            rows, shape = rows[np.newaxis], Shape("vector")
        elif rows.ndim == 2:
            shape = Shape("array")
        else:
            raise ValueError(f"series must have one dimension (a series) or two (one series "
                             f"per row), not {rows.ndim}")
    if rows.dtype not in (np.float32, np.float64):
        rows = rows.astype(np.float32)
    # The compiled module reads series whose elements lie apart (a table's columns) where they
    # are; the ctypes path needs each series' elements together.
    step, row = (rows.strides[1] if rows.shape[1] > 1 else rows.itemsize), rows.strides[0]
    apart = step != rows.itemsize
    if (step < rows.itemsize or step % rows.itemsize or row < 0 or row % rows.itemsize
            or (apart and contiguous)):
        rows = np.ascontiguousarray(rows)
    if rows.shape[1] > INT32_MAX:
        raise ValueError("series: a series may hold at most 2**31 - 1 elements")
    return rows, shape


def one_series(series):
    """One series of any accepted kind as a 1-D numpy array of a real dtype, and its Shape (for
    the streams' update_many)."""
    rows, shape = table(series, contiguous=False)
    if shape.form not in ("vector", "pandas-series", "polars-series", "arrow-array",
                          "arrow-chunked"):
        raise ValueError("update_many takes one series (one dimension), not a table of "
                         "series")
    return rows[0], shape


def _memory_bytes() -> int | None:
    try:
        return os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    except (AttributeError, ValueError, OSError):
        return None


def check_size(grids, combinations, series_count, length):
    """Refuses a grid whose result would not fit in the machine's memory."""
    needed = combinations * series_count * length * 4
    memory = _memory_bytes() if grids else None
    if memory is not None and needed > memory:
        names = " and ".join(name for name, _ in grids)
        raise ValueError(
            f"{names}: {counted(combinations, 'parameter set')} on {series_count} series of "
            f"{counted(length, 'element')} need {needed / 2**30:.1f} GiB for the result, more "
            f"than the machine's {memory / 2**30:.1f} GiB")


def output(out, shape, grids, series_count, length, rows, block):
    """A new array for the lanes' results, one row per lane, or the caller's ``out`` checked and
    viewed so. block(size) gives pooled memory, or None."""
    lanes = series_count
    for _, items in grids:
        lanes *= len(items)
    if out is None:
        size = lanes * length * 4
        memory = block(size) if size >= POOLED_BYTES else None
        if memory is not None:  # memory the pages of an earlier result may still back
            return np.frombuffer(memory, dtype=np.float32,
                                 count=lanes * length).reshape(lanes, length)
        return np.empty((lanes, length), dtype=np.float32)
    if shape.form not in ("vector", "array"):
        raise TypeError("out: only for numpy or list input (a pandas, polars or Arrow result is "
                        "a new object)")
    wanted = tuple(len(items) for _, items in grids) + (
        (length,) if shape.form == "vector" else (series_count, length))
    if (type(out) is not np.ndarray or out.dtype != np.float32 or out.shape != wanted
            or not out.flags.c_contiguous or not out.flags.writeable):
        raise ValueError(f"out must be a writable C-contiguous float32 array of shape {wanted}")
    if np.may_share_memory(out, rows):
        raise ValueError("out must not overlap series")
    return out.reshape(lanes, length)


def _grid_labels(grids):
    """One label per parameter set, the last grid varying fastest: 'period=10', or
    'hp_period=30, lp_period=5'."""
    import itertools

    names = [name for name, _ in grids]
    return [", ".join(f"{name}={value}" for name, value in zip(names, combination))
            for combination in itertools.product(*(items for _, items in grids))]


def _flat_names(labels, grids):
    """Column names for polars and Arrow results: each series' name (None for one unnamed
    series), followed by its parameter set when there is a grid."""
    if not grids:
        return labels
    names = []
    for combination in _grid_labels(grids):
        for label in labels:
            names.append(combination if label in (None, "") else f"{label} {combination}")
    if len(set(names)) != len(names):
        raise ValueError(f"{' and '.join(name for name, _ in grids)}: a grid that repeats a "
                         "value would repeat a column name, which polars and Arrow refuse")
    return names


def result(out, shape, grids, series_count, length):
    """The lanes' results (one row per lane, parameter set major) in the input's kind."""
    grid_shape = tuple(len(items) for _, items in grids)
    form = shape.form
    if form in ("vector", "array"):
        inner = (length,) if form == "vector" else (series_count, length)
        return out.reshape(grid_shape + inner)
    if form.startswith("pandas"):
        return _pandas_result(out, shape, grids, series_count)
    if form.startswith("polars"):
        import polars as pl

        if form == "polars-series" and not grids:
            return pl.Series(shape.labels, out[0])
        labels = [shape.labels] if form == "polars-series" else shape.labels
        names = _flat_names(labels, grids)
        return pl.DataFrame([pl.Series(name, row) for name, row in zip(names, out)])
    import pyarrow as pa

    if form in ("arrow-array", "arrow-chunked") and not grids:
        values = pa.array(out[0], type=pa.float32())
        if form == "arrow-array":
            return values
        starts = np.cumsum([0] + shape.chunks[:-1]) if shape.chunks else []
        return pa.chunked_array([values.slice(int(start), length)
                                 for start, length in zip(starts, shape.chunks)],
                                type=pa.float32())
    labels = shape.labels if form in ("arrow-table", "arrow-batch") else [None]
    names = _flat_names(labels, grids)
    columns = [pa.array(row, type=pa.float32()) for row in out]
    if form == "arrow-batch":
        return pa.RecordBatch.from_arrays(columns, names=names)
    return pa.Table.from_arrays(columns, names=names)


def _pandas_result(out, shape, grids, series_count):
    import pandas as pd

    index, labels = shape.index, shape.labels
    if not grids:
        if shape.form == "pandas-series":
            return pd.Series(out[0], index=index, name=labels, copy=False)
        return pd.DataFrame(out.T, index=index, columns=labels, copy=False)
    names = [name for name, _ in grids]
    if shape.form == "pandas-series":
        columns = (pd.Index(grids[0][1], name=names[0]) if len(grids) == 1
                   else pd.MultiIndex.from_product([items for _, items in grids], names=names))
    elif labels.nlevels == 1:
        columns = pd.MultiIndex.from_product([items for _, items in grids] + [labels],
                                             names=names + [labels.name])
    else:
        combos = pd.MultiIndex.from_product([items for _, items in grids])
        columns = pd.MultiIndex.from_tuples(
            [(*combo, *label) for combo in combos for label in labels],
            names=names + list(labels.names))
    return pd.DataFrame(out.T, index=index, columns=columns, copy=False)
