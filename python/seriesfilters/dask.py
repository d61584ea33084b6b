"""The filters on a Dask cluster, with the bits of the in-process functions.

Two shapes of data:

* a Dask DataFrame in long form, one row per (symbol, time, value), partitioned or indexed by
  symbol: each symbol's rows are filtered as one series, in time order, and the result is the
  frame with the values as a new float32 column (``column="smooth"``), or a Dask Series of float32
  aligned with the frame's rows (see ``column`` for why the column form is safer). When
  the frame is indexed by symbol with known divisions (``set_index("symbol")``), or
  ``partitioned=True`` says that all rows of a symbol share a partition, the partitions are
  filtered where they are, with no shuffle; otherwise the rows are first shuffled by symbol.
* a Dask array of series, one per row (or one 1-D series), chunked over series: each block of
  rows is filtered by the in-process function. A recursive filter cannot be split in time, so an
  array chunked along time is first rechunked to whole rows.

Each function takes the in-process function's parameters (scalars; a grid of values is one call
per value here) and ``nan`` ("skip", the default: a NaN value is a gap in its symbol's series;
"propagate": the library's raw behaviour), plus ``workers``, threads within each task.

Example::

    import dask.dataframe as dd
    import seriesfilters.dask as sfd

    bars = dd.read_parquet("bars/").set_index("symbol")  # columns time, close
    bars = sfd.super_smoother(bars, 20, value="close", column="smooth")
"""

from __future__ import annotations

import numpy as np

from . import _arguments, _engine, _shaping
from ._catalogue import FILTERS
from ._functions import FUNCTIONS


def filter_long(frame, function_name, parameters, *, symbol="symbol", time="time",
                value="value", nan="skip", workers=None):
    """One pandas frame in long form, each symbol's rows filtered as one series in time order:
    a float32 pandas Series with the frame's index, named after ``value``. The work of each
    partition; also usable on a whole in-memory frame. Rows without a symbol or a time (NaN,
    None, NaT), and a symbol with two rows at one time, are refused with a ValueError."""
    import pandas as pd

    described = _filter_named(function_name)
    checked = _scalars(described, parameters)
    workers = _arguments.workers(workers)
    skip = _arguments.nan_policy(nan)
    keys, names = _symbol_codes(frame.index if symbol == frame.index.name else frame[symbol])
    times = None if time is None else frame[time].to_numpy()
    _refuse_missing(int((keys < 0).sum()) if names is not None else 0,
                    0 if times is None else int(pd.isna(times).sum()))
    values = _shaping.pandas_column(frame[value], value)
    if values.dtype not in (np.float32, np.float64):
        values = values.astype(np.float32)
    count = len(keys)
    # Rows already grouped by symbol (each symbol in one run) and in time order within each run
    # are filtered where they are; others are sorted by (symbol, time) first.
    order, grouped = None, True
    if count:
        change = keys[1:] != keys[:-1]
        starts = np.flatnonzero(np.concatenate(([True], change)))
        grouped = len(pd.unique(keys[starts])) == len(starts)
        if grouped and times is not None:
            grouped = bool(((times[1:] >= times[:-1]) | change).all())
    else:
        starts = np.zeros(0, dtype=np.int64)
    if grouped:
        ordered = np.ascontiguousarray(values)
    else:
        codes, _ = pd.factorize(keys)
        order = (np.argsort(codes, kind="stable") if times is None
                 else np.lexsort((times, codes)))
        ordered = np.ascontiguousarray(values[order])
        run_counts = np.bincount(codes)
        starts = np.concatenate(([0], np.cumsum(run_counts)[:-1]))
    starts = starts.astype(np.int64)
    counts = np.diff(np.append(starts, count)).astype(np.int32)
    if times is not None and count > 1:
        ordered_times = times if order is None else times[order]
        repeated = ordered_times[1:] == ordered_times[:-1]
        repeated[starts[1:] - 1] = False  # a new symbol's first row
        if repeated.any():
            first = int(np.argmax(repeated)) + 1
            row = first if order is None else int(order[first])
            count = int(repeated.sum())
            which = ("row repeats the time of the row before it in its symbol" if count == 1
                     else "rows repeat the time of the row before them in their symbol")
            name = keys[row] if names is None else names[keys[row]]
            raise ValueError(f"time: {count} {which} (first: symbol {name!r} at "
                             f"{ordered_times[first]!r}); drop or aggregate them first")
    out = np.empty(ordered.size, dtype=np.float32)
    if counts.size:
        per_lane = [np.full(counts.size, item, dtype=np.int32 if p.type is int else np.float32)
                    for p, item in zip(described.parameters, checked)]
        _engine.lanes(described, ordered, starts, counts, out, starts, per_lane, skip, workers)
    if order is None:
        result = out
    else:
        result = np.empty_like(out)
        result[order] = out
    return pd.Series(result, index=frame.index, name=value, copy=False)


def _symbol_codes(keys):
    """The symbols of the rows as integers that are equal where the symbols are (-1 where there
    is none), and the symbols they stand for (None: the integers are the symbols). Rows are then
    compared as integers: comparing strings as Python objects, or making them, costs 20 to 25
    times the filter (categorical codes as they are, others through pd.factorize)."""
    import pandas as pd

    if isinstance(keys.dtype, pd.CategoricalDtype):
        codes = keys.codes if isinstance(keys, pd.Index) else keys.cat.codes
        return np.asarray(codes), keys.dtype.categories
    if isinstance(keys.dtype, np.dtype) and keys.dtype.kind in "biu":
        return keys.to_numpy(), None
    codes, names = pd.factorize(keys)
    return codes, names


def _refuse_missing(symbols: int, times: int) -> None:
    """Refuses rows without a symbol or a time, counted over the whole frame."""
    if symbols:
        has = "row has" if symbols == 1 else "rows have"
        raise ValueError(f"symbol: {symbols} {has} no symbol (NaN or None); drop or name "
                         "them first")
    if times:
        has = "row has" if times == 1 else "rows have"
        raise ValueError(f"time: {times} {has} no time (NaN or NaT); drop them first, or "
                         "pass time=None to keep the rows' order")


def _filter_partition(frame, missing_symbols, missing_times, function_name, parameters,
                      column=None, **keywords):
    """filter_long on one partition, once the whole frame's rows without a symbol or a time
    have been counted (so that the error counts them all, not this partition's); with a
    column name, the partition with the result added as that column, row for row."""
    _refuse_missing(int(missing_symbols), int(missing_times))
    result = filter_long(frame, function_name, parameters, **keywords)
    if column is None:
        return result
    return frame.assign(**{column: result.to_numpy()})


def _filter_named(function_name):
    for described in FILTERS:
        if described.name == function_name:
            return described
    raise ValueError(f"no filter named {function_name!r}")


def _scalars(described, parameters):
    if len(parameters) != len(described.parameters):
        names = ", ".join(p.name for p in described.parameters)
        raise TypeError(f"{described.name} takes "
                        f"{_arguments.counted(len(described.parameters), 'parameter')}: "
                        f"{names}")
    checked = []
    for p, item in zip(described.parameters, parameters):
        if _arguments.is_grid(item):
            raise TypeError(f"{p.name}: a grid of values is one call per value here")
        checked.append(_arguments.checked(described.name, p, item))
    return checked


def _run(function_name, data, parameters, *, symbol, time, value, partitioned, column, nan,
         workers):
    import dask.array as da
    import dask.dataframe as dd

    described = _filter_named(function_name)
    _scalars(described, parameters)  # the errors before any task is made
    _arguments.nan_policy(nan)
    if column is not None and not isinstance(column, str):
        raise TypeError(f"column: a column name (str) or None, not {type(column).__name__}")
    if isinstance(data, da.Array):
        if column is not None:
            raise ValueError("column: only for a Dask DataFrame; an array's result is an array")
        if data.ndim not in (1, 2):
            raise ValueError(f"series must have one dimension or two, not {data.ndim}")
        if data.numblocks[-1] > 1:
            data = data.rechunk({data.ndim - 1: -1})  # whole in time
        function = FUNCTIONS[function_name]
        return data.map_blocks(lambda block: function(block, *parameters, workers=workers,
                                                      nan=nan),
                               dtype=np.float32)
    if isinstance(data, dd.DataFrame):
        import pandas as pd

        by_index = data.index.name == symbol
        if not by_index and symbol not in data.columns:
            raise ValueError(f"symbol: {symbol!r} is neither the index nor a column")
        if value not in data.columns:
            raise ValueError(f"value: no column {value!r}")
        if time is not None and time not in data.columns:
            raise ValueError(f"time: no column {time!r} (pass time=None to keep row order)")
        # Rows without a symbol or a time, counted before the shuffle scatters them.
        keys = data.index if by_index else data[symbol]
        missing_symbols = keys.isna().sum()
        missing_times = 0 if time is None else data[time].isna().sum()
        if not (partitioned or (by_index and data.known_divisions)):
            if by_index:
                data = data.reset_index()
            data = data.shuffle(on=symbol)
        if column is None:
            meta = pd.Series([], dtype=np.float32, name=value, index=data._meta.index)
        else:
            meta = data._meta.assign(**{column: np.zeros(0, dtype=np.float32)})
        return data.map_partitions(_filter_partition, missing_symbols, missing_times,
                                   function_name, tuple(parameters), column,
                                   symbol=symbol, time=time, value=value,
                                   nan=nan, workers=workers,
                                   meta=meta)
    raise TypeError(f"series: a Dask DataFrame or Dask array, not {type(data).__name__}")


def _make(described):
    filter_name = described.name
    names = [p.name for p in described.parameters]

    def function(data, *parameters, symbol="symbol", time="time", value="value",
                 partitioned=False, column=None, nan="skip", workers=None):
        return _run(filter_name, data, parameters, symbol=symbol, time=time, value=value,
                    partitioned=partitioned, column=column, nan=nan, workers=workers)

    function.__name__ = function.__qualname__ = filter_name
    function.__module__ = __name__
    function.__doc__ = f"""{filter_name}(data, {', '.join(names)}, *, symbol="symbol", time="time",
    value="value", partitioned=False, column=None, nan="skip", workers=None)

    seriesfilters.{filter_name} on a Dask DataFrame in long form or a Dask array of series.

    Parameters
    ----------
    data : dask.dataframe.DataFrame or dask.array.Array
        Long form: one row per bar, the symbol in the index or in column ``symbol``, the time in
        column ``time`` (None: the rows are in time order already), the value in ``value``.
        Array: one series per row, or one 1-D series; float32 or float64 is read directly.
    {', '.join(names)}
        As for seriesfilters.{filter_name} (scalars).
    partitioned : bool
        True when every symbol's rows already share one partition, so that no shuffle is needed
        (implied by an index of symbols with known divisions).
    column : str or None
        A name: the result is the frame (shuffled by symbol where it had to be) with the
        filter's values added as that column, computed with each partition's own rows. Prefer
        it to assigning the Series form: after a shuffle, each use of the frame may shuffle it
        anew, rows of one symbol in another order each time, and assigning aligns a symbol's
        repeated index labels by position, so a partial computation (``head()``) can pair a
        row with another row's value.
    nan, workers
        As for seriesfilters.{filter_name}: nan="skip" (the default) makes a NaN value a gap
        in its symbol's series, nan="propagate" gives the library's raw behaviour.

    Returns
    -------
    A Dask Series of float32 aligned with the frame's rows (with ``column``, the frame with the
    result added as a float32 column), or a Dask array of float32 of the
    array's shape, whose values are those of seriesfilters.{filter_name} on each series, bit for
    bit: NaN where it leaves elements NaN (with nan="skip", at each NaN value too). Rows without
    a symbol or a time (NaN, None, NaT), and a symbol's rows that repeat a time, raise a
    ValueError when computed, however the frame is partitioned.
    """
    return function


_FUNCTIONS = {described.name: _make(described) for described in FILTERS}
globals().update(_FUNCTIONS)

__all__ = ["filter_long", *sorted(_FUNCTIONS)]
